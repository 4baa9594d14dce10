import QtQuick
import QtTest
import Vellora

// The project chooser, its creation form and the status settings in a real scene: behaviour in light and dark at
// both breakpoints, and screenshots of it for review when VELLORA_SCREENSHOTS asks for them.
Item {
    id: root
    width: 1000
    height: 760

    Item {
        id: scene
        width: 420
        height: 760
        Item {
            id: pages
            anchors.fill: parent
            ProjectSelectionScreen { id: chooser; anchors.fill: parent }
        }
        AppModalHost { id: host; anchors.fill: parent; backdrop: pages }
    }

    Component { id: statusesComponent; StatusesSettingsScreen { anchors.fill: parent } }
    Component { id: viewsComponent; TodoViewsModal {} }

    TestCase {
        name: "ProjectScreens"
        when: windowShown

        function initTestCase() { ThemeProvider.animationDuration = 0 }

        // Saves the scene once whatever is opening has had `settleMs` to come in; without screenshots, nothing.
        function shoot(file, settleMs) {
            if (!screenshotFolder) return
            if (settleMs) wait(settleMs)
            waitForRendering(scene)
            grabImage(scene).save(screenshotFolder + "/" + file + ".png")
        }
        function setDark(dark) {
            if (ThemeProvider.dark !== dark) ThemeProvider.toggleTheme()
            tryCompare(ThemeProvider, "dark", dark)
        }
        function closeModals() {
            for (const route of host.openRoutes) route.dismiss()
            tryCompare(host.frames, "length", 0)
        }
        function cleanup() { closeModals() }

        function test_chooser_search() {
            tryCompare(chooser.model, "status", LoadStatus.Loaded)
            compare(chooser.model.totalCount, 5)
            const field = findChild(chooser, "projectSearchField")
            field.text = "GAR"
            compare(chooser.model.rows.count, 1)
            compare(chooser.model.rows.get(0).name, "garden plans")
            compare(chooser.model.rows.get(0).initials, "GP")
            field.text = "nothing like it"
            compare(chooser.model.rows.count, 0)
            compare(findChild(chooser, "projectListMessage").text, LocaleChanger.localizations.noProjectsYet)
            compare(findChild(chooser, "projectCount").text, "5 " + LocaleChanger.localizations.project.toLowerCase())
            field.text = ""
            compare(chooser.model.rows.count, 5)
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
            tryCompare(chooser.model, "status", LoadStatus.Loaded)
            shoot("project-selection-" + data.tag)

            // The creation form with the message of an empty name.
            const route = chooser.openCreateForm()
            tryVerify(() => host.frames.length === 1 && host.frames[0].content !== null)
            const form = host.frames[0].content
            form.model.submit()
            compare(form.model.errorText, LocaleChanger.localizations.cannot_be_empty)
            shoot("create-project-" + data.tag, 50)
            route.dismiss()

            const statuses = ModalPresenter.present(statusesComponent, {}, 400, 500)
            tryVerify(() => host.frames.length === 1 && host.frames[0].content !== null)
            const screen = host.frames[0].content
            tryCompare(screen.model, "status", NotifierStatus.Success)
            compare(screen.model.rows.count, 4)
            shoot("statuses-" + data.tag, 50)

            // Editing "In Progress", whose colour the palette lacks: its own colour leads, selected.
            const update = screen.openUpdateModal(screen.model.rows.get(1))
            tryVerify(() => host.frames.length === 2 && host.frames[1].content !== null)
            const editor = host.frames[1].content
            compare(editor.model.swatches.length, 11)
            compare(editor.model.selectedIndex, 0)
            shoot("status-edit-" + data.tag, 200)
            update.dismiss()
            statuses.dismiss()

            const views = ModalPresenter.present(viewsComponent, {}, 480, 0)
            tryVerify(() => host.frames.length === 1 && host.frames[0].content !== null)
            shoot("views-" + data.tag, 50)
            views.dismiss()
        }
    }
}
