pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The product's Telegram channel and the developers' site.
GroupedSettingsTile {
    id: section
    readonly property var texts: LocaleChanger.localizations
    title: texts.social_networks

    SettingsScreenModel { id: settings }

    SettingsTile {
        leading: SettingsIcon { glyph: "send"; color: "#FF2AABEE" }
        title: section.texts.telegram
        onTapped: settings.openLink("telegram", LocaleChanger.locale)
    }
    SettingDivider {}
    SettingsTile {
        leading: SettingsIcon { glyph: "code"; color: "#FF546E7A" }
        title: section.texts.developers
        onTapped: settings.openLink("developers", LocaleChanger.locale)
    }
}
