pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Theme, language and the enabled views.
GroupedSettingsTile {
    id: section
    readonly property var texts: LocaleChanger.localizations
    title: texts.appearance

    SettingsScreenModel {
        id: settings
        themeDark: ThemeProvider.dark
        onThemeToggleRequested: ThemeProvider.toggleTheme()
    }
    LanguageView { id: languageView }

    function changeLocale(): void {
        settings.openLanguageSelection()
        languageView.view()
    }
    function openViews(): void { Navigator.showModal("/settings/views") }

    SettingsTile {
        objectName: "themeRow"
        leading: SettingsIcon { glyph: "brightness_6"; color: ThemeProvider.foreground; iconColor: ThemeProvider.background }
        title: section.texts.theme
        trailing: AppText {
            role: TextRole.Content
            tone: TextTone.Secondary
            text: ThemeProvider.dark ? section.texts.dark : section.texts.light
        }
        onTapped: settings.toggleTheme()
    }
    SettingDivider {}
    SettingsTile {
        objectName: "languageRow"
        leading: SettingsIcon { glyph: "language"; color: "#FF3F7CE0" }
        title: section.texts.language
        onTapped: section.changeLocale()
    }
    SettingDivider {}
    SettingsTile {
        objectName: "viewsRow"
        leading: SettingsIcon { glyph: "view_quilt_outlined"; color: "#FF8E5BD9" }
        title: section.texts.views
        onTapped: section.openViews()
    }
}
