pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vellora

// The application's navigation stack: it carries out the page requests of Navigator, which resolves every name
// through the route table. Pages below the top keep their state while they are covered. Screens do not call it:
// they use Navigator, where the stack registers itself when it is created (the newest stack carries out the
// requests, so one on its way out takes none). It builds on the template rather than the styled control, so that
// start-up loads no control style; the slides are the ones the styled stack has.
T.StackView {
    id: stack

    // The route the stack opens with.
    property string initialRouteName: "/"
    // Full paths of the routes on the stack, bottom first; only the stack's own handlers change them.
    property var routeNames: []
    readonly property string currentRouteName: routeNames.length > 0 ? routeNames[routeNames.length - 1] : ""

    // Whether a Navigator transition skips the stack's own animation.
    function immediate(transition) { return transition === Navigator.Immediate || transition === Navigator.Fade }
    function arrive(page, transition) {
        if (page && transition === Navigator.Fade) (fadeIn.createObject(page, { target: page }) as NumberAnimation).start()
    }
    Component { id: fadeIn; NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 } }

    // Pages slide in from the end of the reading direction.
    readonly property int side: mirrored ? -1 : 1
    popEnter: Transition { XAnimator { from: -stack.side * stack.width; to: 0; duration: 400; easing.type: Easing.OutCubic } }
    popExit: Transition { XAnimator { from: 0; to: stack.side * stack.width; duration: 400; easing.type: Easing.OutCubic } }
    pushEnter: Transition { XAnimator { from: stack.side * stack.width; to: 0; duration: 400; easing.type: Easing.OutCubic } }
    pushExit: Transition { XAnimator { from: 0; to: -stack.side * stack.width; duration: 400; easing.type: Easing.OutCubic } }
    replaceEnter: Transition { XAnimator { from: stack.side * stack.width; to: 0; duration: 400; easing.type: Easing.OutCubic } }
    replaceExit: Transition { XAnimator { from: 0; to: -stack.side * stack.width; duration: 400; easing.type: Easing.OutCubic } }

    readonly property bool active: Navigator.stack === stack

    Connections {
        target: Navigator
        enabled: stack.active
        function onPushRequested(name, component, properties, transition) {
            const page = stack.immediate(transition) ? stack.push(component, properties, T.StackView.Immediate)
                                                     : stack.push(component, properties)
            stack.routeNames = stack.routeNames.concat([name])
            stack.arrive(page, transition)
        }
        function onReplaceAllRequested(name, component, properties, transition) {
            const page = stack.immediate(transition) ? stack.replace(null, component, properties, T.StackView.Immediate)
                                                     : stack.replace(null, component, properties)
            stack.routeNames = [name]
            stack.arrive(page, transition)
        }
        function onPopRequested(transition) {
            if (stack.depth <= 1)
                return
            stack.routeNames = stack.routeNames.slice(0, stack.routeNames.length - 1)
            if (stack.immediate(transition)) stack.pop(T.StackView.Immediate)
            else stack.pop()
        }
    }
    Binding {
        target: Navigator
        property: "currentRouteName"
        value: stack.currentRouteName
        when: stack.active
        restoreMode: Binding.RestoreNone
    }

    Component.onCompleted: {
        Navigator.stack = stack
        Navigator.push(initialRouteName)
    }
    Component.onDestruction: if (Navigator.stack === stack) Navigator.stack = null
}
