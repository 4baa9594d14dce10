import QtQuick
import QtTest
import Vellora

// The shell, settings and onboarding in a navigation stack under the window's overlay layer.
Item {
    id: root
    width: 1000
    height: 700

    readonly property var allViews: ["calendar", "list", "kanban", "graph", "goals", "timeline", "chat"]

    Item {
        id: scene
        width: 1000
        height: 700
        Loader { id: stackSlot; anchors.fill: parent }
        AppModalHost { id: host; anchors.fill: parent; backdrop: stackSlot }
    }

    TestCase {
        name: "ShellBehaviour"
        when: windowShown

        function initTestCase() { ThemeProvider.animationDuration = 0 }
        // Makes exactly `names` enabled, through the views state as the views settings do.
        function setViews(names) {
            for (const view of root.allViews) {
                if (names.indexOf(view) < 0) viewsState.removeViewNamed(view)
            }
            for (const view of names) viewsState.addViewNamed(view)
            tryVerify(() => viewsState.viewNames.length === names.length && names.every(v => viewsState.viewNames.indexOf(v) >= 0))
        }
        function init() {
            setViews(root.allViews)
            scene.width = 1000
        }
        function cleanup() {
            for (const route of host.openRoutes) route.pop(null)
            stackSlot.sourceComponent = undefined
        }
        function open(routeName) {
            stackSlot.sourceComponent = undefined
            stackSlot.setSource("qrc:/Vellora/AppNavigationStack.qml", { initialRouteName: routeName })
            wait(0)
            return stackSlot.item
        }

        function test_pagesFollowTheEnabledViews() {
            const shell = open("/").currentItem
            compare(shell.model.pages.length, 8)
            setViews(["list", "chat"])
            compare(shell.model.pages.map(p => p.id), ["todo", "chat", "settings"])
            setViews([])
            compare(shell.model.pages.map(p => p.id), ["settings"])
        }

        function test_layoutFollowsTheBreakpoint() {
            const shell = open("/").currentItem
            verify(shell.model.desktop)
            verify(findChild(shell, "rail").visible)
            compare(findChild(shell, "pillBar"), null)
            scene.width = 420
            verify(!shell.model.desktop)
            tryVerify(() => findChild(shell, "rail") === null)
            verify(findChild(shell, "pillBar").visible)
        }

        function test_aPillSwitchesThePage() {
            scene.width = 420
            const shell = open("/").currentItem
            wait(0)
            const pill = findChild(shell, "pill-kanban")
            mouseClick(pill)
            compare(shell.model.currentIndex, 2)
        }

        function test_clearingCannotBeDismissedWhileItRunsAndEndsOnTheProjectSelection() {
            const stack = open("/")
            const shell = stack.currentItem
            shell.model.onIndexChanged(shell.model.pages.length - 1)
            wait(50)
            const settings = findChild(shell, "settingsScreen")
            settings.flickable.contentY = settings.flickable.contentHeight - settings.flickable.height
            wait(50)
            mouseClick(findChild(shell, "clearDataRow"))
            compare(host.openRoutes.length, 1)
            const route = host.openRoutes[0]
            const modal = host.frames[0].content
            const started = clearGate.started

            modal.model.clear()
            tryCompare(clearGate, "started", started + 1)
            verify(modal.model.loading)
            route.dismiss()
            keyClick(Qt.Key_Escape)
            verify(route.open)
            const cancel = findChild(modal, "cancelButton")
            verify(!cancel.actionable)

            clearGate.release()
            tryCompare(route, "open", false)
            compare(stack.routeNames, ["/project-selection"])
            compare(preferences.text("locale"), "en")
            verify(!preferences.has("active_project_id"))
        }

        function test_finishingOnboardingOpensTheProjectSelection() {
            const stack = open("/onboarding")
            const screen = stack.currentItem
            for (let step = 0; step < 4; ++step) {
                wait(0)
                mouseClick(findChild(screen, "mainButton"))
            }
            tryCompare(stack, "routeNames", ["/project-selection"])
            tryVerify(() => preferences.flag("onboarding_completed"))
            verify(stack.currentItem.toString().indexOf("ProjectSelectionScreen") >= 0, stack.currentItem.toString())
        }

        function test_backIsAbsentOnWelcomeAndStepsBack() {
            const screen = open("/onboarding").currentItem
            const back = findChild(screen, "backButton")
            verify(!back.visible)
            screen.model.goToNextStep()
            tryCompare(back.parent, "width", back.implicitWidth)
            mouseClick(back)
            compare(screen.model.stepName, "welcome")
        }
    }
}
