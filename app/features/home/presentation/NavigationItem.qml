import QtQuick
import Vellora

// One entry of the desktop rail: the page's icon on a square button, primary when its page is shown.
AppButton {
    id: item
    property string label
    property bool selected: false
    signal tap()

    isSquare: true
    size: "medium"
    type: selected ? "primary" : "ghost"
    action: () => item.tap()
    content: Component {
        ShellIcon { name: item.icon; color: item.contentColor; size: 22 }
    }
    Accessible.name: label
}
