import QtQuick
import Vellora

// The one list of task cards, in the order of its model (a TodoRowsModel), 8 px apart, 16 px from the left and
// `rightInset` from the right, each card entering once per task id; after the last card 12 px and, with an `onCreateClicked` handler, a large
// "Create Todo" button. It scrolls on its own; a screen that places it inside its own scrolling content sets
// `interactive: false` and `height: contentHeight`. Its cards' taps and menu choices come out as its own signals;
// the page decides what they open.
//
//   TodoListSliver { model: page.todos; onTodoTapped: id => Navigator.showModal(Routes.todoDetail(id)) }
ListView {
    id: sliver
    objectName: "todoListSliver"
    // The "Create Todo" button after the last card was tapped.
    signal createClicked()
    property bool disableMenu: false
    // Room at the right of the cards: more than the usual 16 px where something floats over the list's side.
    property real rightInset: 16

    // A card was tapped.
    signal todoTapped(real todoId)
    // A card's menu asked to edit or to delete its task.
    signal editRequested(real todoId)
    signal deleteRequested(real todoId)

    spacing: 8
    boundsBehavior: Flickable.DragAndOvershootBounds
    // Cards far off screen are not kept; a card made again for a task it has shown appears without its entrance.
    cacheBuffer: 400

    delegate: TodoTile {
        x: 16
        width: sliver.width - 16 - sliver.rightInset
        entrance: true
        disableMenu: sliver.disableMenu
        onTapped: todoId => sliver.todoTapped(todoId)
        onEditRequested: todoId => sliver.editRequested(todoId)
        onDeleteRequested: todoId => sliver.deleteRequested(todoId)
    }
    footer: Item {
        width: sliver.width
        height: 12 + (createButton.visible ? createButton.height : 0)
        AppButton {
            id: createButton
            objectName: "sliverCreateButton"
            visible: KitSignals.hasHandler(sliver, "createClicked")
            x: 16
            y: 12
            width: parent.width - 16 - sliver.rightInset
            text: LocaleChanger.localizations.createTodo
            size: AppButtonModel.Large
            onClicked: sliver.createClicked()
        }
    }
}
