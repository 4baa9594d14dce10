pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Where the dictation button goes: the real one once the module has it, until then a round stand-in that names it
// and, tapped, says that no speech model is ready, in a bubble over the window for a few seconds.
AppSlot {
    id: slot
    property real size: 64
    property url source
    // The stand-in's message is showing.
    readonly property bool noticeShown: noticeTimer.running

    width: item ? (item as Item).width : size
    height: size
    fillHeight: true
    sourceComponent: String(slot.source) !== "" ? real : standIn

    function showNotice(): void { noticeTimer.restart() }
    Timer { id: noticeTimer; interval: 3000 }
    // Hidden with the button (the chat page), the message goes too.
    onVisibleChanged: if (!visible) noticeTimer.stop()

    Component {
        id: real
        Loader { Component.onCompleted: setSource(slot.source, { size: slot.size }) }
    }
    Component {
        id: standIn
        Rectangle {
            objectName: "voiceButton"
            width: slot.size
            height: slot.size
            radius: slot.size / 2
            color: ThemeProvider.foreground
            ShellIcon { anchors.centerIn: parent; name: "mic"; size: slot.size * 0.45; color: ThemeProvider.background }
            Accessible.role: Accessible.Button
            Accessible.name: "AiVoiceButton"
            Accessible.onPressAction: slot.showNotice()
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: slot.showNotice()
            }
        }
    }

    // Drawn in the overlay layer, so that no page or bar clips it; it lies above the button, its right edge
    // on the button's, and keeps inside the window.
    Item {
        id: notice
        readonly property Item overlayLayer: ModalPresenter.host || slot.Window.contentItem
        parent: overlayLayer
        anchors.fill: parent
        z: 1000
        visible: slot.noticeShown && link.attached
        enabled: false
        OverlayAnchor { id: link; target: slot; layer: notice.overlayLayer }
        Rectangle {
            objectName: "voiceNotice"
            x: Math.max(8, link.rect.x + link.rect.width - width)
            y: Math.max(8, link.rect.y - height - 8)
            width: Math.min(label.implicitWidth, 280) + 24
            height: label.implicitHeight + 16
            radius: 12
            color: ThemeProvider.foreground
            opacity: 0.92
            AppText {
                id: label
                objectName: "voiceNoticeText"
                role: TextRole.BodySmall
                tone: TextTone.Inverse
                x: 12
                y: 8
                width: Math.min(implicitWidth, 280)
                wrapMode: Text.Wrap
                text: LocaleChanger.localizations.aiNoSpeechModel
            }
        }
    }
}
