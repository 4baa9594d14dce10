pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The leading box of a settings row: the kit's icon container holding one of the shell's icons.
IconContainer {
    id: box
    property string glyph

    ShellIcon { anchors.centerIn: parent; name: box.glyph; size: 24; color: box.iconColor }
}
