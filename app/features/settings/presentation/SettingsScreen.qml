pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The settings page: its sections in their fixed order and the version line. The title bar scrolls away with
// the content and comes back as soon as the user scrolls up.
Item {
    id: screen
    objectName: "settingsScreen"
    readonly property var texts: LocaleChanger.localizations
    readonly property alias flickable: flick

    SettingsScreenModel { id: settings }

    function showProjectSelection(): void { Navigator.replaceAll("/project-selection") }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    SettingsScrollView {
        id: flick
        anchors.fill: parent
        topInset: titleBar.height
        spacing: 12
        minimumContentHeight: 0

        ProjectSettingsSection { width: flick.column.width }
        AppearanceSettingsSection { width: flick.column.width }
        AiSettingsSection { width: flick.column.width }
        GeneralSettingsSection { width: flick.column.width }
        OtherPlatformsSettings { width: flick.column.width }
        SocialSettingsSection { width: flick.column.width }
        DangerZoneSection { width: flick.column.width; onCleared: screen.showProjectSelection() }
        // 20 px above the version line: the column's spacing and these 8.
        AppText {
            objectName: "versionText"
            role: TextRole.Caption
            tone: TextTone.Secondary
            topPadding: 8
            width: flick.column.width
            horizontalAlignment: Text.AlignHCenter
            text: screen.texts.version(settings.appName, settings.version, settings.buildNumber)
        }
        // Room for the on-screen keyboard and, on the mobile layout, the floating page bar.
        Item { width: 1; height: Qt.inputMethod.keyboardRectangle.height + 88 }
    }
    AppPageTitleBar {
        id: titleBar
        flickable: flick
        title: screen.texts.settings
    }
}
