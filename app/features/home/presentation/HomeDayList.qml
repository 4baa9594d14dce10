pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The selected day's tasks beside or below the calendar: a spinner until the first window is loaded, the fetch's
// error text, the empty message with a create button, or the day's cards with a create button after them.
// Standing alone it fills its height and scrolls its cards; `embedded` in the page's scroll view it is as high as
// its cards (at least `minimumHeight`) and leaves the scrolling to the page.
Item {
    id: dayList
    objectName: "homeDayList"
    required property HomeScreenModel home
    property bool embedded: false
    property real minimumHeight: 0
    // Room below the last card for the shell's floating chrome.
    property real bottomRoom: 0
    // Room at the cards' right, for chrome that floats over the list's side.
    property real rightRoom: 16

    // A card was tapped, or its menu asked to edit it.
    signal todoTapped(real todoId)
    // A card's menu asked to delete its task.
    signal deleteRequested(real todoId)
    // A create button was tapped.
    signal createClicked()

    readonly property bool showsCards: home.status === LoadStatus.Loaded && home.dayTodos.count > 0
    readonly property real formHeight: spinner.visible ? spinner.height : error.visible ? error.implicitHeight
                                       : empty.visible ? empty.implicitHeight : 0

    implicitHeight: embedded ? Math.max(minimumHeight, showsCards ? cards.contentHeight + 16 : formHeight + 64)
                             : 0

    TodoListSliver {
        id: cards
        objectName: "homeDayTodos"
        y: 16
        width: dayList.width
        height: dayList.embedded ? contentHeight : dayList.height - y
        interactive: !dayList.embedded
        visible: dayList.showsCards
        model: dayList.home.dayTodos
        bottomMargin: dayList.bottomRoom
        rightInset: dayList.rightRoom
        onTodoTapped: todoId => dayList.todoTapped(todoId)
        onEditRequested: todoId => dayList.todoTapped(todoId)
        onDeleteRequested: todoId => dayList.deleteRequested(todoId)
        onCreateClicked: dayList.createClicked()
    }

    AppSpinner {
        id: spinner
        objectName: "homeDayLoading"
        x: (dayList.width - width) / 2
        y: (dayList.height - dayList.bottomRoom - height) / 2
        visible: dayList.home.status === LoadStatus.Loading
        size: 28
    }
    AppText {
        id: error
        objectName: "homeDayError"
        visible: dayList.home.status === LoadStatus.Error
        x: 16
        y: (dayList.height - dayList.bottomRoom - height) / 2
        width: dayList.width - 32
        role: TextRole.Content
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: dayList.home.errorText
    }
    Column {
        id: empty
        objectName: "homeDayEmpty"
        visible: dayList.home.status === LoadStatus.Loaded && dayList.home.dayTodos.count === 0
        x: (dayList.width - width) / 2
        y: (dayList.height - dayList.bottomRoom - height) / 2
        spacing: 12
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            role: TextRole.Content
            tone: TextTone.Secondary
            text: LocaleChanger.localizations.todoListEmpty
        }
        AppButton {
            objectName: "homeEmptyCreateButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: LocaleChanger.localizations.createTodoTitle
            onClicked: dayList.createClicked()
        }
    }
}
