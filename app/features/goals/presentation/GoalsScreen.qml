pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The goals page of the home shell: the active project's goals as cards. On the wide layout the list stands at
// 340 px beside the body of the shown goal (the one chosen, else the newest); on the narrow one a tap opens the
// goal on a page of its own. Empty while no project is active.
Item {
    id: screen
    objectName: "goalsScreen"
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: page
    readonly property bool wide: ThemeProvider.isDesktop(Window.width)
    readonly property bool split: wide && page.shownGoalId !== 0

    GoalsScreenModel {
        id: page
        fallbackColor: ThemeProvider.secondaryForeground
        onShownGoalIdChanged: goalBody.resetScroll()
    }

    function openRename(): void {
        Navigator.showModal(Routes.goalRename(page.body.goalId), { storedTitle: page.body.storedTitle })
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Item {
        anchors.fill: parent
        visible: page.hasProject

        GoalsList {
            id: list
            width: screen.split ? 340 : parent.width
            height: parent.height
            page: page
            wide: screen.wide
            topSpace: titleBar.height
            onGoalTapped: goalId => {
                if (screen.wide) page.select(goalId)
                else Navigator.showModal(Routes.goalDetail(goalId))
            }
            onEnterRequested: if (screen.split) goalBody.focusMap()
        }
        Rectangle {
            objectName: "goalsDivider"
            visible: screen.split
            x: 340
            y: titleBar.y + titleBar.height
            width: 1
            height: parent.height - y
            color: ThemeProvider.secondaryForeground
        }
        GoalBody {
            id: goalBody
            visible: screen.split
            x: 341
            y: titleBar.y + titleBar.height
            width: Math.max(0, parent.width - x)
            height: parent.height - y
            wide: true
            model: page.body
            onRenameRequested: screen.openRename()
            onTodoTapped: todoId => Navigator.showModal(Routes.todoDetail(todoId))
            onLeaveRequested: list.focusGoal(page.shownGoalId)
        }
        AppPageTitleBar {
            id: titleBar
            flickable: list
            title: screen.texts.goals
        }
    }
}
