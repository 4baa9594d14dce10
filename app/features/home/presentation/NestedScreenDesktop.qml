pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The desktop shell's chrome: the navigation rail on the left (the logo, then one button per visible page) and
// the voice button floating at the lower right, except on the chat page.
Item {
    id: root
    property NestedScreenModel model
    readonly property real railWidth: rail.width + 2 * 12

    AppCard {
        id: rail
        objectName: "rail"
        x: 12
        y: 12
        width: 40 + 2 * padding
        height: Math.max(0, root.height - 24)
        padding: 8
        Column {
            spacing: 12
            VelloraLogo { size: 40 }
            Repeater {
                model: root.model ? root.model.pageModel : null
                NavigationItem {
                    objectName: "rail-" + model.id
                    required property var model
                    required property int index
                    icon: model.icon
                    label: model.label
                    selected: index === root.model.currentIndex
                    onTap: root.model.onIndexChanged(index)
                }
            }
        }
    }
    VoiceButtonSlot {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        size: 64
        source: root.model ? root.model.voiceButtonSource : ""
        visible: root.model && root.model.showsVoiceButton
    }
}
