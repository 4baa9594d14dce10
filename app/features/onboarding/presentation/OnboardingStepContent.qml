pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The content of one introduction step: its illustration, title and description, centred, with room below for
// the button row.
Item {
    id: content
    // "welcome", "features", "permissions" or "getStarted".
    property string step
    // The screen has moved on to another step; this one plays its exit and goes.
    signal leaving()
    readonly property var texts: LocaleChanger.localizations
    readonly property var copy: ({
        welcome: [texts.onboarding_welcome_title, texts.onboarding_welcome_description],
        features: [texts.onboarding_features_title, texts.onboarding_features_description],
        permissions: [texts.onboarding_permissions_title, texts.onboarding_permissions_description],
        getStarted: [texts.onboarding_get_started_title, texts.onboarding_get_started_description]
    })

    component Disc: Rectangle {
        property real size: 160
        width: size
        height: size
        radius: size / 2
        color: ThemeProvider.surface
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -60
        width: Math.max(0, Math.min(content.width - 48, 520))
        spacing: 20

        Item {
            width: parent.width
            height: 200
            // welcome: the logo in a large circle.
            Disc {
                visible: content.step === "welcome"
                anchors.centerIn: parent
                VelloraLogo { anchors.centerIn: parent; size: 88 }
            }
            // features: four scattered circles, one icon each.
            Repeater {
                model: content.step === "features" ? [
                    { icon: "calendar_today", tint: "#FF3F7CE0", opacity: 1.0, x: -70, y: -50, size: 84 },
                    { icon: "task_alt", tint: "#FF2FA866", opacity: 0.8, x: 60, y: -60, size: 72 },
                    { icon: "insights", tint: "#FF8E5BD9", opacity: 0.7, x: -50, y: 55, size: 72 },
                    { icon: "show_chart", tint: "#FFFF9800", opacity: 0.6, x: 70, y: 45, size: 64 }
                ] : []
                Disc {
                    id: disc
                    required property var modelData
                    size: modelData.size
                    x: parent.width / 2 + modelData.x - size / 2
                    y: parent.height / 2 + modelData.y - size / 2
                    border.width: 2
                    border.color: Qt.rgba(Qt.color(modelData.tint).r, Qt.color(modelData.tint).g, Qt.color(modelData.tint).b, 0.3)
                    ShellIcon {
                        anchors.centerIn: parent
                        name: disc.modelData.icon
                        size: parent.size * 0.42
                        color: ThemeProvider.foreground
                        opacity: disc.modelData.opacity
                    }
                }
            }
            // permissions: a bell with a small red badge.
            Disc {
                visible: content.step === "permissions"
                anchors.centerIn: parent
                ShellIcon { anchors.centerIn: parent; name: "notifications_active"; size: 72; color: ThemeProvider.foreground }
                Rectangle {
                    x: parent.width * 0.68
                    y: parent.height * 0.14
                    width: 30
                    height: 30
                    radius: 15
                    color: "#FFF44336"
                    AppText {
                        role: TextRole.DotMark
                        anchors.centerIn: parent
                        text: "!"
                        color: "white"  // on the badge's fixed red
                    }
                }
            }
            // getStarted: a large check mark.
            Disc {
                visible: content.step === "getStarted"
                anchors.centerIn: parent
                ShellIcon { anchors.centerIn: parent; name: "check_circle"; size: 88; color: ThemeProvider.foreground }
            }
        }
        AppText {
            role: TextRole.HeroTitle
            width: parent.width
            text: (content.copy[content.step] || ["", ""])[0]
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        AppText {
            role: TextRole.BodyLarge
            tone: TextTone.Hint
            width: parent.width
            text: (content.copy[content.step] || ["", ""])[1]
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.5
        }
    }
}
