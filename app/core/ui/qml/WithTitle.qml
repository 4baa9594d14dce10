pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A small form label above its child; a required field's label ends in " *" in the scheme's error colour.
Column {
    id: root
    property string title
    property bool isRequired: false
    default property alias content: holder.data

    spacing: 8
    AppText {
        role: TextRole.LabelMedium
        text: root.title
        AppText {
            role: TextRole.LabelMedium
            tone: TextTone.Error
            anchors.left: parent.right
            visible: root.isRequired
            text: " *"
        }
    }
    Item {
        id: holder
        width: root.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
