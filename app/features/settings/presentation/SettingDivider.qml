pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The 1-pixel line between the rows of a settings section, inset 8 px on both sides.
Item {
    implicitWidth: 280
    implicitHeight: 1
    Rectangle {
        x: 8
        width: parent.width - 16
        height: 1
        color: ThemeProvider.surfaceVariant
    }
}
