pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Vellora

// The kit's controls report through signals and follow `enabled`; a control without a handler for its action
// signal does nothing (a button dims, a card is not pressable, a chip shows no cross).
Item {
    id: root
    width: 800
    height: 600

    property var log: []

    AppButton { id: handled; x: 20; y: 20; text: "Go"; onClicked: root.log.push("clicked") }
    AppButton { id: bare; x: 120; y: 20; text: "Off" }
    AppButton { id: switchedOff; x: 220; y: 20; text: "Later"; enabled: false; onClicked: root.log.push("later") }
    AppButton { id: connected; x: 320; y: 20; text: "Elsewhere" }
    Connections {
        target: connected
        function onClicked() { root.log.push("connected") }
    }
    AppButton { id: emptyHandler; x: 460; y: 20; text: "Nothing"; onClicked: {} }

    AppCard { id: plainCard; x: 20; y: 100; width: 120; height: 60 }
    AppCard { id: holdCard; x: 160; y: 100; width: 120; height: 60; onLongPressed: root.log.push("long") }
    AppCard { id: tapCard; x: 300; y: 100; width: 120; height: 60; onTapped: root.log.push("card") }

    AppChip { id: plainChip; x: 20; y: 200; label: "Plain"; selected: true; onTapped: root.log.push("chip") }
    AppChip {
        id: deletableChip
        x: 160; y: 200
        label: "Deletable"
        selected: true
        onTapped: root.log.push("chip")
        onDeleteClicked: root.log.push("delete")
    }

    AppTextField {
        id: picker
        x: 20; y: 280; width: 300
        readOnly: true
        onTapped: root.log.push("field")
        onTappedOutside: root.log.push("outside")
    }

    Component {
        id: alertComponent
        AppAlert { title: "Sure?"; onEscapePressed: root.log.push("escape") }
    }

    TestCase {
        name: "KitControlSignals"
        when: windowShown

        function init() {
            ThemeProvider.animationDuration = 0
            root.log = []
            switchedOff.enabled = false
        }

        function test_aHandlerIsSeenWhereverItIsGiven_data() {
            return [
                { tag: "onClicked where the button is used", item: handled, signal: "clicked", expected: true },
                { tag: "no handler", item: bare, signal: "clicked", expected: false },
                { tag: "a Connections", item: connected, signal: "clicked", expected: true },
                { tag: "an empty handler", item: emptyHandler, signal: "clicked", expected: true },
                { tag: "a name that is no signal", item: handled, signal: "text", expected: false },
                { tag: "no object", item: null, signal: "clicked", expected: false },
            ]
        }
        function test_aHandlerIsSeenWhereverItIsGiven(data) {
            compare(KitSignals.hasHandler(data.item, data.signal), data.expected)
        }

        function test_aButtonActsOnlyWithAHandlerWhileEnabled() {
            for (const button of [handled, bare, switchedOff, connected]) mouseClick(button, 10, 10)
            compare(root.log, ["clicked", "connected"])
            compare(bare.opacity, 0.45)
            compare(switchedOff.opacity, 0.45)
            verify(!switchedOff.actionable)

            switchedOff.enabled = true
            compare(switchedOff.opacity, 1)
            mouseClick(switchedOff, 10, 10)
            compare(root.log, ["clicked", "connected", "later"])
        }

        function test_aDisabledButtonStillShowsItsHover() {
            mouseMove(switchedOff, 10, 10)
            tryVerify(() => switchedOff.hovered)
            mouseMove(root, 780, 580)
            tryVerify(() => !switchedOff.hovered)
        }

        function test_aCardIsPressableWithEitherHandler() {
            verify(!plainCard.interactive)
            verify(holdCard.interactive)
            verify(tapCard.interactive)
            mousePress(plainCard, 10, 10)
            verify(!plainCard.pressed)
            mouseRelease(plainCard, 10, 10)

            mouseClick(tapCard, 10, 10)
            mousePress(holdCard, 10, 10)
            tryCompare(root, "log", ["card", "long"])
            verify(!holdCard.pressed)          // the long press cancels the press
            mouseRelease(holdCard, 10, 10)
            compare(root.log, ["card", "long"])
        }

        function test_onlyAChipWithADeleteHandlerShowsTheCrossAndItsTapDeletesOnly() {
            verify(!plainChip.showsDelete)
            verify(deletableChip.showsDelete)
            mouseClick(deletableChip, deletableChip.width - 14, deletableChip.height / 2)   // the cross
            mouseClick(deletableChip, 14, deletableChip.height / 2)                          // the label
            compare(root.log, ["delete", "chip"])
        }

        function test_aReadOnlyFieldReportsTapsOnItAndOutsideIt() {
            mouseClick(picker, 20, 20)
            mouseClick(root, 600, 500)
            compare(root.log, ["field", "outside"])
            verify(!picker.fieldFocused)
        }

        function test_escapeOnAnAlertEmitsEscapePressed() {
            const alert = createTemporaryObject(alertComponent, root)
            tryVerify(() => alert.activeFocus)
            keyClick(Qt.Key_Escape)
            compare(root.log, ["escape"])
        }
    }
}
