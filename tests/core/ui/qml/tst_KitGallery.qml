import QtQuick
import QtTest
import Vellora

// Renders the whole kit in light and dark at both breakpoints and saves each picture for review. It checks
// nothing the behaviour tests do not, so it runs only when VELLORA_SCREENSHOTS asks for the pictures.
Item {
    id: root
    width: 1000
    height: 1300

    KitGalleryScene { id: scene; width: 420; height: 1300 }

    TestCase {
        name: "KitGallery"
        when: windowShown

        function initTestCase() { ThemeProvider.animationDuration = 0 }
        function init() {
            if (!screenshotFolder) skip("screenshots only: set VELLORA_SCREENSHOTS=1 to take them")
        }

        function shoot(file) {
            waitForRendering(scene)
            const image = grabImage(scene)
            image.save(screenshotFolder + "/" + file + ".png")
        }
        function setDark(dark) {
            if (ThemeProvider.dark !== dark) ThemeProvider.toggleTheme()
            tryCompare(ThemeProvider, "dark", dark)
        }

        function test_gallery_data() {
            return [
                { tag: "light-mobile", dark: false, width: 420 },
                { tag: "light-desktop", dark: false, width: 1000 },
                { tag: "dark-mobile", dark: true, width: 420 },
                { tag: "dark-desktop", dark: true, width: 1000 },
            ]
        }
        function test_gallery(data) {
            setDark(data.dark)
            scene.width = data.width
            wait(900)  // the staggered entrances play once
            shoot("components-" + data.tag)

            // Pressed looks: a button held down, the hold button a quarter filled.
            mousePress(scene.primaryButton(), 10, 10)
            mousePress(scene.holdButton, 10, 10)
            wait(500)
            shoot("pressed-" + data.tag)
            mouseRelease(scene.primaryButton(), 10, 10)
            mouseRelease(scene.holdButton, 10, 10)

            const date = scene.openDatePicker()
            wait(200)
            shoot("date-picker-" + data.tag)
            date.dismiss()
            const time = scene.openTimePicker()
            wait(200)
            shoot("time-picker-" + data.tag)
            time.dismiss()

            scene.dropdown.show()
            scene.menu.show(scene.menuItems)
            shoot("menus-" + data.tag)
            scene.dropdown.hide()
            scene.menu.hide()

            const confirm = scene.openConfirm()
            compare(confirm.form, data.width >= 900 ? "dialog" : "bottomSheet")
            wait(200)
            shoot("modal-" + data.tag)
            confirm.dismiss()

            const editor = scene.openEditor()
            wait(200)
            shoot("sheet-editor-" + data.tag)
            editor.dismiss()

            const language = scene.languageView.view()
            compare(language.form, data.width >= 900 ? "dialog" : "bottomSheet")
            wait(250)
            shoot("language-" + data.tag)
            language.dismiss()

            // Hovering a button with a tooltip.
            const square = scene.squareButton
            mouseMove(square, 10, 10)
            tryVerify(() => square.tooltipShown, 2000)
            wait(200)  // it fades in
            shoot("tooltip-" + data.tag)
            mouseMove(scene, 1, 1)

            scene.preview.show(scene.previewItems, 8)
            wait(350)
            shoot("preview-menu-" + data.tag)
            scene.preview.hide()
        }
    }
}
