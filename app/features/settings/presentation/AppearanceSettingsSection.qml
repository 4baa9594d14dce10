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
    Component { id: languageView; LanguageView {} }

    function changeLocale() {
        settings.openLanguageSelection()
        const picker = languageView.createObject(section, { desktop: ThemeProvider.isDesktop(section.Window.width) })
        picker.closed.connect(() => picker.destroy())
        picker.open()
    }
    function openViews() {
        const source = settings.componentSource("TodoViewsModal")
        if (source.toString() === "") {
            ModalPresenter.host.showAppModal(Qt.createComponent("qrc:/Vellora/SettingsModalPlaceholder.qml"), { modalName: "TodoViewsModal" })
            return
        }
        ModalPresenter.host.present(Qt.createComponent(source), {}, 480, 0)
    }

    SettingsTile {
        objectName: "themeRow"
        leading: SettingsIcon { glyph: "brightness_6"; color: ThemeProvider.foreground; iconColor: ThemeProvider.background }
        title: section.texts.theme
        trailing: Text {
            text: ThemeProvider.dark ? section.texts.dark : section.texts.light
            textFormat: Text.PlainText
            color: ThemeProvider.secondaryForeground
            font.family: ThemeProvider.fontFamily
            font.pixelSize: 15
        }
        tapAction: () => settings.toggleTheme()
    }
    SettingDivider {}
    SettingsTile {
        leading: SettingsIcon { glyph: "language"; color: "#FF3F7CE0" }
        title: section.texts.language
        tapAction: () => section.changeLocale()
    }
    SettingDivider {}
    SettingsTile {
        leading: SettingsIcon { glyph: "view_quilt_outlined"; color: "#FF8E5BD9" }
        title: section.texts.views
        tapAction: () => section.openViews()
    }
}
