pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The application's overlay layer: place one above the pages at the window's root. It draws every route that
// ModalPresenter opens, in the form the route was given (a centred dialog or a bottom sheet, a draggable sheet, an
// alert, a full page, or a full page that slides in from the left), until the route closes, and hosts the dropdown
// lists and menus of the kit. It registers itself as ModalPresenter.host. Screens never call it: they open routes (Navigator.showModal("/todos/7")) and
// close them through the route (`modalRoute.pop(value)`, `modalRoute.dismiss()`).
//
//   Item { id: pages; anchors.fill: parent }
//   AppModalHost { anchors.fill: parent; backdrop: pages }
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

    Connections {
        target: ModalPresenter
        function onModalRequested(route) { host.attach(route) }
    }

    function frameFor(route) {
        if (route.form === "draggableSheet") return draggableSheetComponent
        if (route.form === "alert" || route.form === "page" || route.form === "slidingPage") return coverComponent
        return frameComponent
    }

    function attach(route) {
        const kind = frameFor(route)
        // A screen of the module loads here, in the layer's context, and goes with its frame.
        const loaded = route.component ? null : Qt.createComponent(route.source, Component.PreferSynchronous, host)
        const frameProperties = { route: route, contentComponent: route.component || loaded,
                                  contentProperties: route.properties }
        if (kind === frameComponent) frameProperties.dialogRadius = route.dialogRadius || ThemeProvider.dialogRadius
        // A sliding page slides out before it goes, and then takes down itself and the screen it loaded.
        const slides = route.form === "slidingPage"
        if (slides) {
            frameProperties.slides = true
            frameProperties.loadedComponent = loaded
        }
        const frame = kind.createObject(host, frameProperties)
        frames = frames.concat([frame])
        route.popRequested.connect(() => {
            const wasTop = frames[frames.length - 1] === frame
            frames = frames.filter(f => f !== frame)
            if (!slides) {
                frame.destroy()
                if (loaded) loaded.destroy()
            }
            // The keyboard goes back to the modal below, so Escape closes it next.
            if (wasTop && frames.length > 0) frames[frames.length - 1].forceActiveFocus()
        })
    }

    Component {
        id: frameComponent
        AppModalFrame { anchors.fill: parent }
    }
    Component {
        id: draggableSheetComponent
        AppDraggableSheet { anchors.fill: parent }
    }
    // An alert or a full page: the content covers the whole layer and draws its own backdrop. A sliding page comes
    // in from the left edge (from one width to the left to its place) over 300 ms on an ease-in-out curve, and goes
    // back out the same way once its route closes, taking no input while it leaves.
    Component {
        id: coverComponent
        FocusScope {
            id: cover
            property ModalRoute route
            property Component contentComponent
            property var contentProperties: ({})
            property bool slides: false
            // The screen's component that the layer loaded for a sliding page, which goes with it.
            property Component loadedComponent: null
            property Item content: null
            x: slides ? -width : 0
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            focus: true
            RouteScope.route: cover.route
            FocusTrap { target: cover; restoresFocus: true }
            // Escape leaves a full page as its back button does; an alert answers Escape itself.
            Keys.onEscapePressed: event => {
                event.accepted = cover.route.form !== "alert"
                if (event.accepted) cover.route.maybePop()
            }
            Component.onCompleted: {
                content = contentComponent.createObject(cover, contentProperties)
                if (content) {
                    if ("modalRoute" in content) content.modalRoute = route
                    // An alert fills its parent by itself.
                    if (!content.anchors.fill) {
                        content.width = Qt.binding(() => cover.width)
                        content.height = Qt.binding(() => cover.height)
                    }
                }
                forceActiveFocus()
                if (slides) {
                    slide.to = 0
                    slide.start()
                }
            }
            Connections {
                target: cover.route
                enabled: cover.slides
                function onPopRequested() {
                    cover.enabled = false
                    slide.to = -cover.width
                    slide.restart()
                }
            }
            NumberAnimation {
                id: slide
                target: cover
                property: "x"
                duration: 300
                // Ease in and out: the cubic curve through (0.42, 0) and (0.58, 1).
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                onFinished: {
                    if (cover.route.open) return
                    if (cover.loadedComponent) cover.loadedComponent.destroy()
                    cover.destroy()
                }
            }
        }
    }
}
