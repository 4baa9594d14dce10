pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The application's overlay layer: place one above the pages at the window's root. It presents modals (a centred
// dialog on the desktop breakpoint, a bottom sheet on mobile, chosen when each opens; or a draggable sheet on
// every layout) and hosts the dropdown lists and menus of the kit. It registers itself as ModalPresenter.host.
//
//   Item { id: pages; anchors.fill: parent }
//   AppModalHost { anchors.fill: parent; backdrop: pages }
//   ...
//   const route = ModalPresenter.host.showAppModal(confirmComponent, { todoId: 7 })
//   route.closed.connect(result => { if (result) remove(7) })
Item {
    id: host
    // What lies below the layer, for the preview menu's blur.
    property Item backdrop: null
    // Modals open now, oldest first.
    readonly property var openRoutes: frames.map(f => f.route)
    property var frames: []

    z: 1000

    Component.onCompleted: ModalPresenter.host = host
    Component.onDestruction: if (ModalPresenter.host === host) ModalPresenter.host = null

    // Presents `component` (created with `properties`) in a dialog at most 420 px wide or a bottom sheet.
    function showAppModal(component, properties) { return open(component, properties, false) }
    // The same for a modal that presents itself; its dialog may be 600 px wide. `name` names its route
    // (ModalRoute.name: "/todos/create").
    function view(component, properties, name) { return open(component, properties, true, name) }

    // The same for a modal with a dialog size of its own (a height of 0: as high as its content) and, optionally,
    // a corner radius of its own; on the mobile breakpoint it is a bottom sheet all the same.
    function present(component, properties, dialogWidth, dialogHeight, dialogRadius) {
        return attach(ModalPresenter.openSized(host, host.width, dialogWidth, dialogHeight || 0), component, properties,
                      dialogRadius)
    }

    // Presents `component` in a sheet at the bottom on every layout that the user drags taller or shorter
    // (AppDraggableSheet); a `sheetList` of the component is scrolled by that drag. It closes with the value it is
    // popped with, or with none when dismissed or dragged away.
    function showDraggableSheet(component, properties) {
        return attach(ModalPresenter.openSheet(host), component, properties, 0, draggableSheetComponent)
    }

    function open(component, properties, selfPresenting, name) {
        return attach(ModalPresenter.open(host, host.width, selfPresenting, name || ""), component, properties)
    }

    function attach(route, component, properties, dialogRadius, frameKind) {
        const kind = frameKind || frameComponent
        const frameProperties = { route: route, contentComponent: component, contentProperties: properties || {} }
        if (kind === frameComponent) frameProperties.dialogRadius = dialogRadius || ThemeProvider.dialogRadius
        const frame = kind.createObject(host, frameProperties)
        frames = frames.concat([frame])
        route.popRequested.connect(() => {
            frames = frames.filter(f => f !== frame)
            frame.destroy()
            // The keyboard goes back to the modal below, so Escape closes it next.
            if (frames.length > 0) frames[frames.length - 1].forceActiveFocus()
        })
        return route
    }

    Component {
        id: frameComponent
        AppModalFrame { anchors.fill: parent }
    }
    Component {
        id: draggableSheetComponent
        AppDraggableSheet { anchors.fill: parent }
    }
}
