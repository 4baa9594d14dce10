pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Where the dictation button goes: the real one once the module has it, until then a round stand-in that names it
// and, tapped, says that no speech model is ready, in a bubble over the window for a few seconds.
AppSlot {
    id: slot
    property real size: 64
    property url source

    width: item ? (item as Item).width : size
    height: size
    fillHeight: true
    sourceComponent: String(slot.source) !== "" ? real : standIn

    function showNotice(): void { notice.showFor(3000) }
    // Hidden with the button (the chat page), the message goes too.
    onVisibleChanged: if (!visible) notice.hide()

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

    // The kit's tooltip bubble, above the button near the window's bottom.
    AppTooltipModel { id: notice; text: LocaleChanger.localizations.aiNoSpeechModel }
    AppTooltip { objectName: "voiceNotice"; model: notice; anchor: slot }
}
