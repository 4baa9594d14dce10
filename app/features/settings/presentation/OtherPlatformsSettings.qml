pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Links to the product on the web and in the store.
GroupedSettingsTile {
    id: section
    readonly property var texts: LocaleChanger.localizations
    title: texts.other_platforms

    SettingsScreenModel { id: settings }

    SettingsTile {
        leading: SettingsIcon { glyph: "web"; color: "#FF00897B" }
        title: section.texts.web
        onTapped: settings.openLink("web", LocaleChanger.locale)
    }
    SettingDivider {}
    SettingsTile {
        leading: SettingsIcon { glyph: "apple"; color: ThemeProvider.foreground; iconColor: ThemeProvider.background }
        title: section.texts.apple
        onTapped: settings.openLink("apple", LocaleChanger.locale)
    }
    SettingDivider {}
    SettingsTile {
        leading: SettingsIcon { glyph: "computer"; color: ThemeProvider.foreground; iconColor: ThemeProvider.background }
        title: section.texts.macos
        onTapped: settings.openLink("macos", LocaleChanger.locale)
    }
}
