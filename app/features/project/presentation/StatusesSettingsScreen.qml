pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The statuses of the active project, where they are added and edited (not deleted or reordered).
// The route "/settings/statuses": a 400 x 500 dialog on the desktop breakpoint, a full page on mobile.
Rectangle {
    id: screen
    objectName: "statusesSettingsScreen"
    property ModalRoute modalRoute: null
    readonly property var texts: LocaleChanger.localizations
    property alias model: statuses

    implicitHeight: 500
    color: ThemeProvider.surface
    clip: true

    StatusesSettingsModel { id: statuses }

    // The status forms are dialogs of their own shape: at most 480 px wide, corners rounded 24.
    function openAddModal() { return Navigator.showModal("/settings/statuses/add") }
    function openUpdateModal(status) { return Navigator.showModal("/settings/statuses/edit", { status: status }) }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentHeight: Math.max(body.implicitHeight, height + 1)
        boundsBehavior: Flickable.DragOverBounds

        AppSlot {
            id: body
            width: flick.width
            fillWidth: true
            sourceComponent: statuses.status === NotifierStatus.Initial ? null
                           : statuses.status === NotifierStatus.Loading ? loading
                           : statuses.status === NotifierStatus.Exception ? message
                           : statuses.rows.count === 0 ? message : list
        }
    }

    // The list scrolls in its own view under the bar, so the bar never moves.
    AppModalAppBar {
        id: bar
        width: screen.width
        title: screen.texts.status
        AppButton {
            objectName: "addStatusButton"
            icon: "add"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            tooltip: screen.texts.add
            onClicked: screen.openAddModal()
        }
    }

    Component {
        id: loading
        Item { height: 160; AppSpinner { anchors.centerIn: parent; size: 28 } }
    }
    Component {
        id: message
        Item {
            height: 160
            AppText {
                objectName: "statusesMessage"
                role: TextRole.Content
                tone: TextTone.Hint
                anchors.centerIn: parent
                text: statuses.status === NotifierStatus.Exception ? screen.texts.unknown : screen.texts.noTodosAvailable
            }
        }
    }
    Component {
        id: list
        Column {
            Repeater {
                model: statuses.rows
                delegate: AppListRow {
                    id: tile
                    required property int index
                    required property var model
                    readonly property string name: model.name
                    readonly property color color: model.color
                    objectName: "statusTile" + index
                    width: flick.width
                    height: 56
                    accessibleName: name
                    onTapped: screen.openUpdateModal({ id: tile.model.id, name: tile.model.name, argb: tile.model.argb })
                    Row {
                        x: 16
                        width: parent.width - 32
                        height: parent.height
                        spacing: 16
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            radius: 12
                            color: tile.color
                            border.width: 1
                            border.color: Qt.alpha(ThemeProvider.colorScheme.outline, 0.3)
                        }
                        AppText {
                            role: TextRole.TitleMedium
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 24 - 24 - 2 * parent.spacing
                            text: tile.name
                            elide: Text.ElideRight
                        }
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron_right"
                            color: ThemeProvider.hint
                        }
                    }
                    Rectangle {
                        visible: tile.index < statuses.rows.count - 1
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: ThemeProvider.surfaceVariant
                    }
                }
            }
        }
    }
}
