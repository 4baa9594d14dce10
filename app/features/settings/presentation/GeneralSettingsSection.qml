pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Support, privacy policy, and the notification and rate rows while they apply. Each conditional row brings
// its own divider, so nothing is left over when it is hidden.
GroupedSettingsTile {
    id: section
    readonly property var texts: LocaleChanger.localizations
    readonly property GeneralSettingsModel model: general
    title: texts.general

    SettingsScreenModel { id: settings }
    GeneralSettingsModel { id: general }

    SettingsTile {
        leading: SettingsIcon { glyph: "support_agent"; color: "#FF2FA866" }
        title: section.texts.support
        onTapped: settings.openLink("support", LocaleChanger.locale)
    }
    SettingDivider {}
    SettingsTile {
        leading: SettingsIcon { glyph: "privacy_tip"; color: "#FF5C6BC0" }
        title: section.texts.privacyPolicy
        onTapped: settings.openLink("privacyPolicy", LocaleChanger.locale)
    }
    SettingDivider { visible: general.showNotificationRow }
    SettingsTile {
        objectName: "notificationRow"
        visible: general.showNotificationRow
        leading: SettingsIcon { glyph: "notifications_outlined"; color: "#FFFF9800" }
        title: section.texts.notification
        onTapped: general.permissionNotification()
    }
    SettingDivider { visible: general.showRateRow }
    SettingsTile {
        objectName: "rateRow"
        visible: general.showRateRow
        leading: SettingsIcon { glyph: "star_rounded"; color: "#FFFFB300" }
        title: section.texts.rateThisApp
        onTapped: general.rateApp()
    }
}
