import QtQuick
import QtTest
import Vellora

// The kit's components in a real scene: presses, modal forms, overlay placement near the edges, focus rules.
Item {
    id: root
    width: 1000
    height: 800

    property int taps: 0
    property var log: []

    Item {
        id: stage
        width: 900
        height: 800

        AppButton { id: primary; x: 20; y: 20; text: "Go"; onClicked: root.taps++ }
        AppButton { id: disabled; x: 120; y: 20; text: "Off" }
        AppButton { id: ghost; x: 220; y: 20; text: "Ghost"; type: AppButtonModel.Ghost; onClicked: root.taps++ }
        AppButton { id: plainText; x: 320; y: 20; text: "<b>bold</b>"; onClicked: {} }
        AppButton { id: tipped; x: 600; y: 20; icon: "add"; isSquare: true; tooltip: "Add a task"; onClicked: root.taps++ }
        AppBackButton { id: rootBack; x: 500; y: 20 }
        AppSwitchTile { id: toggle; x: 20; y: 100; width: 300; label: "Reminders"; value: true; onChanged: v => root.log.push(v) }
        AppTextField { id: field; x: 20; y: 170; width: 300; hint: "Title"; maxLines: 1 }
        AppTextField { id: keeper; x: 20; y: 240; width: 300; hint: "Keeps focus"; maxLines: 1; keepsFocusOnTapOutside: true }
        AppSegmentedControl {
            id: segments
            x: 20; y: 320; width: 300
            value: "a"
            segments: [{ value: "a", label: "A" }, { value: null, label: "None" }, { value: "c", label: "C" }]
            onValuePicked: v => root.log.push(v)
        }
        ObservableValue { id: shared; value: 5 }
        AppDropdown {
            id: lowDropdown
            x: 400; y: 740; width: 150; height: 48
            valueNotifier: shared
            items: [{ value: null, label: "None" }, { value: 5, label: "5" }, { value: 15, label: "15" }]
        }
        AppButton { id: leftMore; x: 20; y: 400; icon: "more_vert"; isSquare: true; onClicked: {} }
        AppButton { id: lowMore; x: 700; y: 760; icon: "more_vert"; isSquare: true; onClicked: {} }
        ContextMenuOverlay { id: leftMenu; anchor: leftMore }
        ContextMenuOverlay { id: lowMenu; anchor: lowMore }
    }
    AppModalHost { id: host; width: stage.width; height: stage.height }

    Component {
        id: pageScroller
        Flickable {
            readonly property alias hovered: pointer.containsMouse
            width: 900; height: 800; contentHeight: 4000
            MouseArea { id: pointer; width: 900; height: 800; hoverEnabled: true }
        }
    }

    Component {
        id: freshTipped
        AppButton { icon: "add"; isSquare: true; tooltip: "Add a task"; onClicked: {} }
    }

    Component {
        id: transientDropdown
        AppDropdown { width: 150; height: 48; items: [{ value: 1, label: "One" }] }
    }

    Component {
        id: sheetContent
        AppModalBody {
            property ModalRoute modalRoute
            title: "Confirm"
            AppBackButton { objectName: "modalBack" }
            AppButton { objectName: "okButton"; text: "OK"; onClicked: modalRoute.pop("ok") }
        }
    }

    // A draggable sheet's content: a 60 px header over a list of 100 rows of 40 px that the sheet's drag scrolls.
    Component {
        id: listSheetContent
        Item {
            property ModalRoute modalRoute
            readonly property Flickable sheetList: rows
            ListView {
                id: rows
                objectName: "sheetRows"
                y: 60
                width: parent.width
                height: parent.height - 60
                interactive: false
                model: 100
                delegate: Rectangle {
                    required property int index
                    width: ListView.view.width
                    height: 40
                    color: index % 2 ? "#eeeeee" : "#cccccc"
                }
            }
        }
    }

    TestCase {
        name: "KitBehaviour"
        when: windowShown

        function init() {
            ThemeProvider.animationDuration = 0
            root.taps = 0
            root.log = []
            host.width = stage.width
            host.height = stage.height
        }

        // A failed check must not leave a modal over the stage for the next test.
        function cleanup() {
            while (host.frames.length > 0) host.frames[0].route.dismiss()
        }

        function bodyOf(button) { return findChild(button, "body") }

        function test_pressMovesTheBodyAndTapRunsTheAction() {
            mousePress(primary, 10, 10)
            tryCompare(bodyOf(primary), "y", 4)
            verify(primary.pressed)
            mouseRelease(primary, 10, 10)
            tryCompare(bodyOf(primary), "y", 0)
            compare(root.taps, 1)
        }

        function test_disabledButtonIgnoresPressesAndDims() {
            compare(disabled.opacity, 0.45)
            mousePress(disabled, 10, 10)
            verify(!disabled.pressed)
            mouseRelease(disabled, 10, 10)
            compare(bodyOf(disabled).y, 0)
            compare(root.taps, 0)
        }

        function test_ghostNeverMoves() {
            mousePress(ghost, 10, 10)
            verify(ghost.pressed)
            wait(120)
            compare(bodyOf(ghost).y, 0)
            mouseRelease(ghost, 10, 10)
            compare(root.taps, 1)
        }

        function test_labelsArePlainText() {
            const labels = findChildren(plainText, Text)
            verify(labels.some(t => t.text === "<b>bold</b>" && t.textFormat === Text.PlainText))
        }

        function findChildren(item, type) {
            let found = []
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (c instanceof Text) found.push(c)
                found = found.concat(findChildren(c, type))
            }
            return found
        }

        function test_modalFormIsChosenWhenItOpens_data() {
            return [
                { tag: "899", width: 899, form: "bottomSheet", selfPresenting: false, maxWidth: 0 },
                { tag: "900", width: 900, form: "dialog", selfPresenting: false, maxWidth: 420 },
                { tag: "900-self", width: 900, form: "dialog", selfPresenting: true, maxWidth: 600 },
            ]
        }
        function test_modalFormIsChosenWhenItOpens(data) {
            host.width = data.width
            const route = data.selfPresenting ? ModalPresenter.view(sheetContent, {}) : ModalPresenter.showAppModal(sheetContent, {})
            compare(route.form, data.form)
            compare(route.maxWidth, data.maxWidth)
            // Widening or narrowing the window keeps the form of an open modal.
            host.width = data.width >= 900 ? 600 : 1200
            compare(route.form, data.form)
            route.dismiss()
        }

        function test_dismissingGivesNoResultAndPoppingGivesTheValue() {
            let results = []
            const dismissed = ModalPresenter.showAppModal(sheetContent, {})
            dismissed.closed.connect(r => results.push(r))
            mouseClick(host, 5, 5)  // the barrier
            compare(dismissed.open, false)
            compare(results.length, 1)
            verify(results[0] === undefined || results[0] === null)

            const confirmed = ModalPresenter.showAppModal(sheetContent, {})
            confirmed.closed.connect(r => results.push(r))
            waitForRendering(host)
            const ok = findChild(host.frames[0], "okButton")
            verify(ok)
            mouseClick(ok, 10, 10)
            compare(results[1], "ok")
            compare(host.frames.length, 0)
        }

        function test_tabStaysInTheNewestModalAndTheFocusGoesBackWhenItCloses() {
            field.forceActiveFocus()
            const lower = ModalPresenter.showAppModal(sheetContent, {})
            const upper = ModalPresenter.showAppModal(sheetContent, {})
            waitForRendering(host)
            const top = host.frames[1]
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab, i % 2 ? Qt.ShiftModifier : Qt.NoModifier)
                verify(top.activeFocus, "press " + (i + 1) + " left the upper modal")
            }
            // Two controls (the close cross and OK): Tab goes from one to the other and wraps round.
            keyClick(Qt.Key_Tab)
            const first = root.Window.activeFocusItem
            keyClick(Qt.Key_Tab)
            const second = root.Window.activeFocusItem
            keyClick(Qt.Key_Tab)
            verify(first !== second)
            compare(root.Window.activeFocusItem, first)
            verify([first, second].indexOf(findChild(top, "okButton")) >= 0)
            upper.dismiss()
            verify(host.frames[0].activeFocus)                                // the lower modal has the keys
            keyClick(Qt.Key_Escape)
            verify(!lower.open)
            tryVerify(() => field.fieldFocused)                               // back where it was before both
        }

        function test_neitherTheWheelNorHoveringReachesThePageBehindAModal() {
            const page = createTemporaryObject(pageScroller, stage)
            const route = ModalPresenter.showAppModal(sheetContent, {})
            waitForRendering(host)
            mouseMove(host, 5, 400)
            mouseMove(host, 8, 420)
            verify(!page.hovered)                                         // no tooltip of the page shows
            mouseWheel(host, 5, 400, 0, -360)                             // over the barrier
            mouseWheel(host, host.width / 2, host.height - 20, 0, -360)   // over the panel, already at its end
            wait(300)
            compare(page.contentY, 0)
            route.dismiss()
            tryVerify(() => findChild(host, "modalPanel") === null)
            mouseWheel(host, 5, 400, 0, -360)
            tryVerify(() => page.contentY > 0)                            // without the modal the page scrolls
        }

        function test_backButtonShowsNothingAtTheRootAndACrossInAModal() {
            compare(rootBack.implicitWidth, 0)
            const route = ModalPresenter.showAppModal(sheetContent, {})
            waitForRendering(host)
            const back = findChild(host.frames[0], "modalBack")
            verify(back.shown)
            compare(back.route, route)
            verify(back.implicitWidth > 0)
            mouseClick(back, back.width / 2, back.height / 2)
            compare(route.open, false)
        }

        function test_switchRowTogglesFromAnywhere() {
            mouseClick(toggle, 5, toggle.height / 2)          // the label
            mouseClick(toggle, toggle.width - 5, toggle.height / 2)  // the switch
            compare(root.log, [false, false])
        }

        function test_tapOutsideDropsTheFocusUnlessTheCallerKeepsIt() {
            mouseClick(field, 20, 20)
            verify(field.fieldFocused)
            mouseClick(stage, 600, 300)
            verify(!field.fieldFocused)
            mouseClick(keeper, 20, 20)
            verify(keeper.fieldFocused)
            mouseClick(stage, 600, 300)
            verify(keeper.fieldFocused)
        }

        function test_segmentWithoutValueIsIgnored() {
            mouseClick(segments, segments.width / 2, segments.height / 2)
            mouseClick(segments, segments.width - 10, segments.height / 2)
            compare(root.log, ["c"])
        }

        function test_dropdownNearTheBottomOpensUpwardAndATapOutsideChangesNothing() {
            lowDropdown.show()
            verify(lowDropdown.open)
            const list = lowDropdown.entry.children[1]
            compare(list.y + list.height, lowDropdown.y + lowDropdown.height)
            compare(list.width, 200)
            compare(list.height, 135)
            mouseClick(host, 800, 100)
            verify(!lowDropdown.open)
            compare(shared.value, 5)
            // Picking "none" writes none into the shared value.
            lowDropdown.show()
            mouseClick(lowDropdown.entry.children[1], 20, 20)
            verify(!lowDropdown.open)
            verify(shared.value === null || shared.value === undefined)
        }

        function test_escapeClosesAnOpenListFirstAndTheListGoesWithItsField() {
            field.forceActiveFocus()
            lowDropdown.show()
            keyClick(Qt.Key_Escape)
            verify(!lowDropdown.open)
            verify(field.fieldFocused)                                    // the keyboard is back where it was
            const dropdown = createTemporaryObject(transientDropdown, stage, { x: 400, y: 100 })
            dropdown.show()
            verify(findChild(host, "dropdownList") !== null)
            dropdown.destroy()                                            // the form goes while its list is open
            tryVerify(() => findChild(host, "dropdownList") === null)
        }

        function test_menusFlipNearTheLeftAndBottomEdges() {
            leftMenu.show([{ icon: "edit", label: "Edit", action: () => root.log.push(leftMenu.open) }])
            const panel = leftMenu.entry.children[1]
            compare(panel.x, leftMore.x)                        // left edges aligned
            compare(panel.y, leftMore.y + leftMore.height)      // below the button
            mouseClick(panel, 20, 20)
            compare(root.log, [false])                          // closed before the action ran

            lowMenu.show([{ icon: "edit", label: "Edit" }])
            const low = lowMenu.entry.children[1]
            compare(low.y, lowMore.y - 48)                      // above the button
            compare(low.x + low.width, lowMore.x + lowMore.width)
            mouseClick(host, 100, 100)
            verify(!lowMenu.open)
        }

        function test_openDropdownFollowsItsFieldAndKeepsTheEdgeRule() {
            lowDropdown.show()
            const list = findChild(lowDropdown.entry, "dropdownList")
            compare(list.y + list.height, lowDropdown.y + lowDropdown.height)  // near the bottom: upward
            lowDropdown.y = 100                                                  // the page scrolls it up
            compare(list.y, 100)                                                 // now downward, top edges aligned
            compare(list.x, lowDropdown.x)
            host.height = 250                                                    // the window gets shorter
            compare(list.y + list.height, 148)                                   // upward again
            lowDropdown.visible = false                                          // no field, no list
            verify(!list.visible)
            lowDropdown.visible = true
            lowDropdown.hide()
            lowDropdown.y = 740
        }

        function test_openMenuFollowsItsButton() {
            leftMenu.show([{ icon: "edit", label: "Edit" }])
            const panel = findChild(leftMenu.entry, "contextMenuPanel")
            compare(panel.x, leftMore.x)                                  // left edges near the left edge
            leftMore.x = 400
            compare(panel.x + panel.width, leftMore.x + leftMore.width)   // right edges once there is room
            leftMore.y = 760
            compare(panel.y, leftMore.y - 48)                             // above near the bottom
            leftMenu.hide()
            leftMore.x = 20
            leftMore.y = 400
        }

        function test_aTooltipBubbleIsMadeOnlyOnceItShows() {
            const button = createTemporaryObject(freshTipped, stage, { x: 700, y: 20 })
            compare(button.tooltipBubble, null)                           // a window of buttons makes no bubbles
            mousePress(button, 10, 10)
            tryVerify(() => button.tooltipShown, 2000)
            verify(button.tooltipBubble !== null)
            tryCompare(button.tooltipBubble, "opacity", 0.92)              // it fades in, the first time too
            mouseRelease(button, 10, 10)
        }

        function test_longPressShowsTheTooltipInsteadOfTapping() {
            mousePress(tipped, 10, 10)
            tryVerify(() => tipped.tooltipShown, 2000)
            const bubble = tipped.tooltipBubble
            compare(bubble.y, tipped.y + tipped.height + 8)               // below the button
            compare(bubble.x + bubble.width / 2, tipped.x + tipped.width / 2)
            mouseRelease(tipped, 10, 10)
            compare(root.taps, 0)
            verify(tipped.tooltipShown)                                   // it stays a moment after the release
            mouseClick(tipped, 10, 10)                                    // a short press taps as usual
            compare(root.taps, 1)
            verify(!tipped.tooltipShown)
        }

        function dragSheet(panel, steps) {
            const x = panel.width / 2
            let y = 30
            mousePress(panel, x, y)
            for (const dy of steps) {
                y += dy
                mouseMove(panel, x, y, -1, Qt.LeftButton)
            }
            mouseRelease(panel, x, y)
        }

        function test_sheetClosesWhenDraggedPastHalfAndSettlesOtherwise() {
            host.width = 899
            const route = ModalPresenter.showAppModal(sheetContent, {})
            waitForRendering(host)
            const panel = findChild(host.frames[0], "modalPanel")
            // The sheet slides in; its top corners show and the rest of its rounding lies below the window.
            const restingY = host.height - panel.height + ThemeProvider.bottomSheetRadius
            tryCompare(panel, "y", restingY)
            // The sheet follows the pointer down, not up; brought back and let go, it stays.
            const x = panel.width / 2
            mousePress(panel, x, 30)
            mouseMove(panel, x, 45, -1, Qt.LeftButton)
            mouseMove(panel, x, 30 + 40 - 15, -1, Qt.LeftButton)  // in the panel's coordinates, which moved 15 px
            compare(panel.y, restingY + 40)
            mouseMove(panel, x, -70, -1, Qt.LeftButton)  // above the press point: the sheet stays at rest
            compare(panel.y, restingY)
            mouseMove(panel, x, 30, -1, Qt.LeftButton)
            mouseRelease(panel, x, 30)
            verify(route.open)
            tryCompare(panel, "y", restingY)
            // Well past half of its height: it closes without a result.
            dragSheet(panel, [10, 10, 10, panel.height / 2, panel.height / 2])
            compare(route.open, false)
            verify(route.result === undefined || route.result === null)

            // A dialog does not move when dragged.
            host.width = 900
            const dialog = ModalPresenter.showAppModal(sheetContent, {})
            waitForRendering(host)
            const dialogPanel = findChild(host.frames[0], "modalPanel")
            const dialogY = dialogPanel.y
            dragSheet(dialogPanel, [10, 10, 10, 200])
            verify(dialog.open)
            compare(dialogPanel.y, dialogY)
            dialog.dismiss()
        }

        // Drags on the host (which does not move with the sheet) through the window ys `path`, rests, lets go.
        function dragHost(x, path) {
            mousePress(host, x, path[0])
            for (const y of path.slice(1)) mouseMove(host, x, y, -1, Qt.LeftButton)
            wait(60)  // at rest: the release is no fling
            mouseRelease(host, x, path[path.length - 1])
        }

        function test_draggableSheetStandsAtTheBottomOnEveryLayoutAndClosesLikeAModal() {
            host.width = 900
            const route = ModalPresenter.showDraggableSheet(listSheetContent, {})
            compare(route.form, "draggableSheet")
            const sheet = findChild(host.frames[0], "draggableSheet")
            tryCompare(sheet, "height", 0.9 * 800)
            compare(sheet.y, 800 - sheet.height)
            compare(sheet.width, 640)
            compare(sheet.x, (900 - 640) / 2)
            keyClick(Qt.Key_Escape)
            compare(route.open, false)

            const tapped = ModalPresenter.showDraggableSheet(listSheetContent, {})
            mouseClick(host, 5, 5)  // above the sheet: the barrier
            compare(tapped.open, false)
            verify(tapped.result === undefined || tapped.result === null)
        }

        function test_draggableSheetGrowsBeforeItsListScrollsAndShrinksAfter() {
            const route = ModalPresenter.showDraggableSheet(listSheetContent, {})
            const sheet = findChild(host.frames[0], "draggableSheet")
            const rows = findChild(host.frames[0], "sheetRows")
            tryCompare(sheet, "height", 720)
            // Up 80 px on the list: 40 grow the sheet to 0.95 of the 800 px, the other 40 scroll the list.
            dragHost(450, [500, 480, 460, 420])
            compare(sheet.height, 760)
            compare(rows.contentY, 40)
            // Down 100 px: the list goes back to its start, then the sheet shrinks by the rest and stays there.
            dragHost(450, [500, 520, 560, 600])
            compare(rows.contentY, 0)
            compare(sheet.height, 700)
            verify(route.open)
            // Flung up at its maximum, the sheet stays and the list carries on scrolling.
            dragHost(450, [500, 480, 460, 420])
            mousePress(host, 450, 500)
            for (const y of [480, 440, 400]) mouseMove(host, 450, y, -1, Qt.LeftButton)
            mouseRelease(host, 450, 400)
            tryVerify(() => rows.contentY > 200)
            compare(sheet.height, 760)
            // Down on the header (whatever the list's scroll), below half of the window: it closes without a result.
            dragHost(450, [70, 100, 240, 440])
            compare(route.open, false)
            verify(route.result === undefined || route.result === null)
        }
    }
}
