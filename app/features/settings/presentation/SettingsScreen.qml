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

    // The root navigation stack: the nearest ancestor that opens named routes.
    function rootNavigator() {
        let item = screen.parent
        let found = null
        for (; item; item = item.parent)
            if (typeof item.pushNamedAndRemoveAll === "function") found = item
        return found
    }
    function showProjectSelection() {
        const navigator = rootNavigator()
        if (navigator) navigator.pushNamedAndRemoveAll("/project-selection")
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        // The bar's offset: it follows the content down and comes back on the first scroll up.
        property real barOffset: 0
        property real lastY: 0
        onContentYChanged: {
            const delta = contentY - lastY
            lastY = contentY
            barOffset = Math.max(0, Math.min(titleBar.height, contentY <= 0 ? 0 : barOffset + delta))
        }

        Column {
            id: content
            x: 16
            width: Math.max(0, flick.width - 32)
            topPadding: titleBar.height
            spacing: 12

            Loader {
                width: content.width
                readonly property url real: settings.componentSource("ProjectSettingsSection")
                sourceComponent: real.toString() !== "" ? projectSection : projectStandIn
                Component { id: projectSection; Loader { source: parent ? parent.real : "" } }
                Component {
                    id: projectStandIn
                    GroupedSettingsTile {
                        title: "ProjectSettingsSection"
                        SettingsTile {
                            leading: SettingsIcon { glyph: "folder_outlined"; color: "#FF2FA866" }
                            title: "ProjectSettingsSection"
                        }
                    }
                }
            }
            AppearanceSettingsSection { width: content.width }
            AiSettingsSection { width: content.width }
            GeneralSettingsSection { width: content.width }
            OtherPlatformsSettings { width: content.width }
            SocialSettingsSection { width: content.width }
            DangerZoneSection { width: content.width; clearedAction: () => screen.showProjectSelection() }
            Item { width: 1; height: 8 }
            Text {
                objectName: "versionText"
                width: content.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.texts.version(settings.appName, settings.version, settings.buildNumber)
                textFormat: Text.PlainText
                color: ThemeProvider.secondaryForeground
                font.family: ThemeProvider.fontFamily
                font.pixelSize: 13
            }
            // Room for the on-screen keyboard and, on the mobile layout, the floating page bar.
            Item { width: 1; height: Qt.inputMethod.keyboardRectangle.height + 88 }
        }
    }
    Rectangle {
        id: titleBar
        width: screen.width
        height: 56
        y: -flick.barOffset
        color: ThemeProvider.appBarBackground
        Text {
            anchors.centerIn: parent
            text: screen.texts.settings
            textFormat: Text.PlainText
            color: ThemeProvider.appBarForeground
            font.family: ThemeProvider.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }
}
