import QtQuick
import Vellora

// The statuses of the active project, where they are added and edited (not deleted or reordered).
// ProjectSettingsSection.showStatuses opens it: a 400 x 500 dialog on the desktop breakpoint, a full page on mobile.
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

    Component { id: addForm; AddStatusModal {} }
    Component { id: updateForm; UpdateStatusModal {} }
    // The status forms are dialogs of their own shape: at most 480 px wide, corners rounded 24.
    function openAddModal() { return ModalPresenter.host.present(addForm, {}, 480, 0, 24) }
    function openUpdateModal(status) { return ModalPresenter.host.present(updateForm, { status: status }, 480, 0, 24) }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentHeight: Math.max(body.implicitHeight, height + 1)
        boundsBehavior: Flickable.DragOverBounds

        Loader {
            id: body
            width: flick.width
            sourceComponent: statuses.status === NotifierStatus.Initial ? null
                           : statuses.status === NotifierStatus.Loading ? loading
                           : statuses.status === NotifierStatus.Exception ? message
                           : statuses.rows.count === 0 ? message : list
        }
    }

    Rectangle {
        id: bar
        width: screen.width
        height: 57
        color: ThemeProvider.surface
        Item {
            width: 72
            height: 56
            AppBackButton { anchors.centerIn: parent }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: (56 - height) / 2
            text: screen.texts.status
            textFormat: Text.PlainText
            color: ThemeProvider.appBarForeground
            font.family: ThemeProvider.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        AppButton {
            objectName: "addStatusButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: (56 - height) / 2
            icon: "add"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            tooltip: screen.texts.add
            action: () => screen.openAddModal()
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ThemeProvider.surfaceVariant }
    }

    Component {
        id: loading
        Item { height: 160; AppSpinner { anchors.centerIn: parent; size: 28 } }
    }
    Component {
        id: message
        Item {
            height: 160
            Text {
                objectName: "statusesMessage"
                anchors.centerIn: parent
                text: statuses.status === NotifierStatus.Exception ? screen.texts.unknown : screen.texts.noTodosAvailable
                textFormat: Text.PlainText
                color: ThemeProvider.hint
                font.family: ThemeProvider.fontFamily
                font.pixelSize: 15
            }
        }
    }
    Component {
        id: list
        Column {
            Repeater {
                model: statuses.rows
                delegate: Item {
                    id: tile
                    required property int index
                    required property var model
                    readonly property string name: model.name
                    readonly property color color: model.color
                    objectName: "statusTile" + index
                    width: flick.width
                    height: 56
                    Rectangle {
                        anchors.fill: parent
                        color: ThemeProvider.surfaceVariant
                        opacity: tap.pressed ? 0.6 : (tap.containsMouse ? 0.3 : 0)
                    }
                    MouseArea {
                        id: tap
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: screen.openUpdateModal({ id: tile.model.id, name: tile.model.name, argb: tile.model.argb })
                    }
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
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 24 - 24 - 2 * parent.spacing
                            text: tile.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: ThemeProvider.textColor
                            font.family: ThemeProvider.fontFamily
                            font.pixelSize: 16
                            font.weight: Font.Medium
                        }
                        ProjectGlyph {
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
