pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Where the dictation button goes: the module's `AiVoiceButton` (resolved by name through the route table, at
// `source`), built with the shell's size for it. The slot is as wide as the button, which grows while it records.
AppSlot {
    id: slot
    property real size: 64
    property url source

    width: item ? (item as Item).width : size
    height: size
    fillHeight: true
    sourceComponent: String(slot.source) !== "" ? real : null

    Component {
        id: real
        Loader { Component.onCompleted: setSource(slot.source, { size: slot.size }) }
    }
}
