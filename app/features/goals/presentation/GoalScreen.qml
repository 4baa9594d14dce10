pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The page of one goal on the narrow layout (the route "/goals/<id>"): the back button, the goal's
// title and its rename button over its body with the vertical map. Once the goal has gone (merged into another)
// the title is empty and the body and the rename button disappear; the page stays until the user leaves it.
Item {
    id: screen
    objectName: "goalScreen"
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: page
    property real goalId: 0

    GoalScreenModel {
        id: page
        goalId: screen.goalId
        fallbackColor: ThemeProvider.secondaryForeground
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    GoalBody {
        id: goalBody
        anchors.fill: parent
        topMargin: titleBar.height
        visible: page.hasProject && page.body.exists
        wide: false
        model: page.body
        onTodoTapped: todoId => Navigator.showModal(Routes.todoDetail(todoId))
    }
    AppPageTitleBar {
        id: titleBar
        objectName: "goalTitleBar"
        flickable: goalBody
        title: page.hasProject ? page.body.title : ""
        AppBackButton {
            objectName: "goalBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
        }
        AppButton {
            objectName: "goalRenameButton"
            visible: page.hasProject && page.body.exists
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            icon: "edit"
            tooltip: screen.texts.goalRename
            onClicked: Navigator.showModal(Routes.goalRename(page.body.goalId),
                                           { storedTitle: page.body.storedTitle })
        }
    }
}
