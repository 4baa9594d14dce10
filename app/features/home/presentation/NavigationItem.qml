pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One entry of the desktop rail: the page's icon on a square button, primary when its page is shown.
AppButton {
    id: navItem
    property string label
    property bool selected: false
    signal tap()

    isSquare: true
    size: AppButtonModel.Medium
    type: selected ? AppButtonModel.Primary : AppButtonModel.Ghost
    onClicked: navItem.tap()
    content: Component {
        ShellIcon { name: navItem.icon; color: navItem.contentColor; size: 18 }
    }
    tooltip: label
}
