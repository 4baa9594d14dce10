pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The goals page's list of goal cards, newest first; the empty sentence once a result with no goal has come.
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
        x: 16
        width: list.width - 32
        selected: list.wide && list.page !== null && goalId === list.page.shownGoalId
        onTapped: list.goalTapped(goalId)
    }
}
