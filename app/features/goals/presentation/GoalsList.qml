pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The goals page's list of goal cards, newest first; the empty sentence once a result with no goal has come. The
// arrows move the keyboard focus from card to card; Right (on the wide layout) goes on into the goal's map.
ListView {
    id: list
    objectName: "goalsList"
    readonly property var texts: LocaleChanger.localizations
    property GoalsScreenModel page: null
    // Wide: the shown goal's card is marked selected.
    property bool wide: false
    // Room kept above the first card (the title bar's).
    property real topSpace: 0

    signal goalTapped(real goalId)
    // Right on a card of the wide layout.
    signal enterRequested()

    // Gives the card at `row` the keyboard focus, scrolling it into view; false when there is none.
    function focusCard(row: int): bool {
        if (row < 0 || row >= count) return false
        positionViewAtIndex(row, ListView.Contain)
        const card = itemAtIndex(row)
        if (card === null) return false
        card.forceActiveFocus()
        return true
    }
    // The same for the card of the goal `goalId`.
    function focusGoal(goalId: real): bool {
        for (let row = 0; row < count; ++row)
            if (page.goals.get(row).goalId === goalId) return focusCard(row)
        return false
    }

    model: page ? page.goals : null
    spacing: 10
    topMargin: topSpace + 8
    bottomMargin: wide ? 16 : 90
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    // Over the list rather than in its header: a header whose height follows its own content's visibility does
    // not show in Qt 6.4.
    AppText {
        objectName: "goalsEmpty"
        parent: list
        visible: list.page !== null && list.page.loaded && list.count === 0
        x: 32
        y: list.topSpace + 8 + 32
        width: list.width - 64
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        tone: TextTone.Secondary
        text: list.texts.goalsEmpty
    }
    delegate: GoalCard {
        id: card
        required property int index
        x: 16
        width: list.width - 32
        selected: list.wide && list.page !== null && goalId === list.page.shownGoalId
        onTapped: list.goalTapped(goalId)
        Keys.onUpPressed: event => event.accepted = list.focusCard(card.index - 1)
        Keys.onDownPressed: event => event.accepted = list.focusCard(card.index + 1)
        Keys.onRightPressed: event => {
            event.accepted = list.wide
            if (list.wide) list.enterRequested()
        }
    }
}
