pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The tasks the assistant proposed under its reply: a header ("Suggested tasks", or "✓ Tasks created" once they
// are, with "Linked in order" for a chain), one task card per proposed task, and until creation the create button
// with the number of selected tasks and the dismiss button. Before creation a tap selects or unselects a task
// (an unselected one is dimmed); a task already made (by a run that failed part-way, or after creation) opens in
// the editor, and one deleted since is dimmed, says so and opens nothing. The tiles and the buttons enter once per
// proposal in the run of the application.
AppCard {
    id: card
    objectName: "proposalCard"
    // Null while the message carries none: the card then shows nothing.
    property ChatProposalModel proposal: null
    property ActiveStatuses statuses: null
    readonly property bool created: proposal !== null && proposal.created
    readonly property int selectedCount: proposal !== null ? proposal.selectedCount : 0
    readonly property int pendingCount: proposal !== null ? proposal.pendingCount : 0
    readonly property bool creating: proposal !== null && proposal.creating
    readonly property string keyPrefix: "proposal-" + (proposal !== null ? proposal.messageId : 0) + "-"
    readonly property var texts: LocaleChanger.localizations
    // A created task was tapped, or its menu asked to edit it.
    signal taskOpened(real todoId)
    signal taskDeleteRequested(real todoId)

    padding: 12

    Column {
        width: parent.width
        spacing: 4

        Item {
            width: parent.width
            height: 28
            AppText {
                objectName: "proposalHeader"
                anchors.verticalCenter: parent.verticalCenter
                role: TextRole.SectionTitle
                text: card.created ? "\u2713 " + card.texts.aiChatTasksCreated : card.texts.aiChatProposedTasks
            }
            Row {
                visible: card.proposal !== null && card.proposal.linked
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AppIcon { name: "link"; size: 16; color: ThemeProvider.secondaryForeground; anchors.verticalCenter: parent.verticalCenter }
                AppText {
                    objectName: "proposalLinked"
                    role: TextRole.Caption
                    tone: TextTone.Secondary
                    text: card.texts.aiChatLinked
                }
            }
        }

        Repeater {
            model: card.proposal !== null ? card.proposal.tiles : null
            Item {
                id: tileEntry
                required property int index
                required property var todoId
                required property string title
                required property string priority
                required property string startTime
                required property string endTime
                required property string statusName
                required property color statusColor
                required property bool isUrgent
                // A made task that is still there: its tile carries its real id.
                readonly property bool isCreated: tileEntry.todoId > 0
                readonly property bool isGone: card.proposal !== null && card.proposal.gone.indexOf(tileEntry.index) >= 0
                width: card.width - 2 * card.padding
                height: entering.height + (isGone ? goneNote.height : 0)
                AppStaggeredIn {
                    id: entering
                    key: card.keyPrefix + tileEntry.index
                    index: tileEntry.index
                    width: tileEntry.width
                    TodoTile {
                        width: tileEntry.width
                        opacity: !tileEntry.isGone && card.proposal !== null
                                 && card.proposal.selection.indexOf(tileEntry.index) >= 0 ? 1 : 0.4
                        Behavior on opacity { NumberAnimation { duration: 150 } }
                        index: tileEntry.index
                        todoId: tileEntry.todoId
                        title: tileEntry.title
                        priority: tileEntry.priority
                        startTime: tileEntry.startTime
                        endTime: tileEntry.endTime
                        statusName: tileEntry.statusName
                        statusColor: tileEntry.statusColor
                        isUrgent: tileEntry.isUrgent
                        disableMenu: !tileEntry.isCreated
                        onTapped: todoId => {
                            if (tileEntry.isCreated) card.taskOpened(todoId)
                            else if (!card.created && !tileEntry.isGone) card.proposal.toggle(tileEntry.index)
                        }
                        onEditRequested: todoId => card.taskOpened(todoId)
                        onDeleteRequested: todoId => card.taskDeleteRequested(todoId)
                    }
                }
                AppText {
                    id: goneNote
                    objectName: "proposalTaskGone"
                    visible: tileEntry.isGone
                    y: entering.height
                    x: 12
                    role: TextRole.Caption
                    tone: TextTone.Secondary
                    text: card.texts.aiChatTaskGone
                }
            }
        }

        AppStaggeredIn {
            visible: !card.created
            key: card.keyPrefix + "actions"
            index: card.proposal !== null ? card.proposal.tiles.count : 0
            width: parent.width
            Row {
                width: card.width - 2 * card.padding
                spacing: 8
                topPadding: 4
                AppButton {
                    objectName: "createTasksButton"
                    width: parent.width - dismiss.width - 8
                    text: card.texts.aiChatCreateTasks + " (" + card.pendingCount + ")"
                    enabled: card.selectedCount > 0 && !card.creating
                    isLoading: card.creating
                    onClicked: card.proposal.create()
                }
                AppButton {
                    id: dismiss
                    objectName: "dismissProposalButton"
                    type: AppButtonModel.Ghost
                    text: card.texts.aiChatDismiss
                    enabled: !card.creating
                    onClicked: card.proposal.dismiss()
                }
            }
        }
    }
}
