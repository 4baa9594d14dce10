import QtQuick
import QtTest
import Vellora

// Renders onboarding, the shell and the settings screen in light and dark at both breakpoints and saves each
// picture for review. It checks nothing the behaviour tests do not, so it runs only when VELLORA_SCREENSHOTS
// asks for the pictures.
Item {
    id: root
    width: 1280
    height: 800

    Item {
        id: scene
        width: 1280
        height: 800
        Loader { id: screenSlot; anchors.fill: parent }
        AppModalHost { id: host; anchors.fill: parent; backdrop: screenSlot }
    }
    Component { id: onboarding; OnboardingScreen {} }
    Component { id: shell; NestedScreen {} }

    TestCase {
        name: "ShellGallery"
        when: windowShown

        function initTestCase() { ThemeProvider.animationDuration = 0 }
        function init() {
            if (!screenshotFolder) skip("screenshots only: set VELLORA_SCREENSHOTS=1 to take them")
            for (const view of ["calendar", "list", "kanban", "graph", "goals", "timeline", "chat"]) viewsState.addViewNamed(view)
            tryCompare(viewsState.viewNames, "length", 7)
        }

        function shoot(file) {
            // grabImage draws the scene afresh; waiting for a frame of a still scene would only time out.
            grabImage(scene).save(screenshotFolder + "/" + file + ".png")
        }
        function setDark(dark) {
            if (ThemeProvider.dark !== dark) ThemeProvider.toggleTheme()
            tryCompare(ThemeProvider, "dark", dark)
        }

        function test_gallery_data() {
            return [
                { tag: "light-mobile", dark: false, width: 420, height: 800 },
                { tag: "light-desktop", dark: false, width: 1280, height: 800 },
                { tag: "dark-mobile", dark: true, width: 420, height: 800 },
                { tag: "dark-desktop", dark: true, width: 1280, height: 800 },
            ]
        }
        function test_gallery(data) {
            setDark(data.dark)
            scene.width = data.width
            scene.height = data.height

            screenSlot.sourceComponent = onboarding
            const intro = screenSlot.item
            for (const step of ["welcome", "features", "permissions", "getStarted"]) {
                tryCompare(intro.model, "stepName", step)
                wait(450)  // the step's entrance
                shoot("onboarding-" + step + "-" + data.tag)
                if (step !== "getStarted") intro.model.goToNextStep()
            }

            screenSlot.sourceComponent = shell
            const home = screenSlot.item
            shoot("shell-" + data.tag)
            home.model.onIndexChanged(home.model.pages.length - 1)
            wait(350)  // the pills' colours blend
            shoot("settings-" + data.tag)
            const settings = findChild(home, "settingsScreen")
            settings.flickable.contentY = settings.flickable.contentHeight - settings.flickable.height
            wait(100)
            shoot("settings-end-" + data.tag)

            mouseClick(findChild(home, "clearDataRow"))
            wait(200)
            shoot("clear-data-" + data.tag)
            host.openRoutes[0].dismiss()
            screenSlot.sourceComponent = undefined
        }
    }
}
