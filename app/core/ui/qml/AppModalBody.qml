pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The body of a small modal: a centred one-line title, then the children stretched to the full width with 10 px
// between them; the bottom space grows with the on-screen keyboard so the content stays above it.
Item {
    id: root
    property string title
    default property alias children_: column.data

    implicitHeight: column.implicitHeight + 20 + 16 + Qt.inputMethod.keyboardRectangle.height

    Column {
        id: column
        x: 16
        y: 20
        width: root.width - 32
        spacing: 10
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => column.width)
        }
        AppText {
            role: TextRole.DialogTitle
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item { height: 4 }
    }
}
