pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The views settings: a switch per task view. A switch flips once the new set of views is stored, and the home
// shell adds or removes the page at the same moment. Opened as a dialog 480 px wide.
Column {
    id: modal
    property ModalRoute modalRoute: null
    readonly property var texts: LocaleChanger.localizations
    property alias model: views

    TodoViewsModel { id: views }

    AppModalAppBar { objectName: "viewsTitleBar"; width: modal.width; title: modal.texts.views }
    Item { width: 1; height: 8 }
    Repeater {
        model: views.views
        delegate: AppSwitchTile {
            id: tile
            required property var modelData
            objectName: "viewSwitch_" + modelData.view
            x: 16
            width: modal.width - 32
            label: modelData.label
            value: views.enabledViews.indexOf(tile.modelData.view) >= 0
            icon: Component { ShellIcon { name: tile.modelData.icon; size: 24 } }
            onChanged: on => views.setViewEnabled(tile.modelData.view, on)
        }
    }
    // Room for an on-screen keyboard.
    Item { width: 1; height: 16 + Qt.inputMethod.keyboardRectangle.height }
}
