pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One goal of the goals list: its ring, title, due date and count, then its next task or the reached mark. It takes Tab;
// Enter and Space choose it like a tap.
AppCard {
    id: card
    objectName: "goalCard"
    readonly property var texts: LocaleChanger.localizations
    required property real goalId
    required property string title
    required property string dueDate
    required property int done
    required property int total
    required property bool reached
    required property string nextTitle
    required property bool nextHasStatus
    required property string nextStatusName
    required property color nextStatusColor
    property bool selected: false

    padding: 0
    focusRingShown: card.activeFocus
    color: selected ? ThemeProvider.surfaceVariant : undefined
    Accessible.role: Accessible.Button
    Accessible.name: title
    activeFocusOnTab: true
    Keys.onReturnPressed: card.tapped()
    Keys.onEnterPressed: card.tapped()
    Keys.onSpacePressed: card.tapped()
    implicitHeight: body.implicitHeight + 24 + 4

    Column {
        id: body
        x: 14
        y: 12
        width: card.width - 28
        spacing: 8
        Row {
            width: parent.width
            spacing: 12
            GoalRing {
                done: card.done
                total: card.total
                // The selected card is filled with the usual track colour: its track takes the card's usual fill.
                trackColor: card.selected ? ThemeProvider.surface : ThemeProvider.surfaceVariant
            }
            Column {
                width: parent.width - 46 - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                AppText {
                    objectName: "goalCardTitle"
                    width: parent.width
                    font.family: ThemeProvider.semiBoldFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: card.title
                }
                AppText {
                    objectName: "goalCardDue"
                    width: parent.width
                    tone: TextTone.Secondary
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    text: card.texts.goalDue(card.dueDate)
                }
                // The ring's count, at the due line's size: a goal of thousands of tasks does not fit in the
                // ring's hole. A card too narrow for it wraps it rather than cut it.
                AppText {
                    objectName: "goalCardCount"
                    width: parent.width
                    tone: TextTone.Secondary
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    text: card.texts.goalProgress(card.done, card.total)
                }
            }
        }
        AppText {
            objectName: "goalReached"
            visible: card.reached
            font.pixelSize: 13
            color: ThemeProvider.colorScheme.primary
            text: "✓ " + card.texts.goalReached
        }
        Row {
            visible: !card.reached
            width: parent.width
            spacing: 6
            AppText {
                id: nextLabel
                anchors.verticalCenter: parent.verticalCenter
                tone: TextTone.Secondary
                font.pixelSize: 13
                text: card.texts.goalNext + ":"
            }
            AppText {
                objectName: "goalCardNext"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - nextLabel.width - (card.nextHasStatus ? badge.width + 6 : 0) - 6)
                font.pixelSize: 13
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
                text: card.nextTitle
            }
            AppBadge {
                id: badge
                objectName: "goalCardNextStatus"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.nextHasStatus
                label: card.nextStatusName
                color: card.nextStatusColor
                maximumWidth: 120
            }
        }
    }
}
