pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vellora

// The application's navigation stack: every named route goes through the route table. Pages below the top keep
// their state while they are covered. Screens do not call it: they use Navigator, where the stack registers
// itself when it is created.
StackView {
    id: stack

    // The route the stack opens with.
    property string initialRouteName: "/"
    // Full paths of the routes on the stack, bottom first; only the stack's own functions change them.
    property var routeNames: []
    readonly property string currentRouteName: routeNames.length > 0 ? routeNames[routeNames.length - 1] : ""

    // A name that the route table does not know; nothing was pushed.
    signal routeFailed(string message)

    function routeFor(name, routeArguments) {
        try {
            return RouteFactory.generateRoute(name, routeArguments)
        } catch (error) {
            console.error(error.message)
            stack.routeFailed(error.message)
            return null
        }
    }
    // Whether a Navigator transition skips the stack's own animation.
    function immediate(transition) { return transition === Navigator.Immediate || transition === Navigator.Fade }
    function arrive(page, transition) {
        if (page && transition === Navigator.Fade) fadeIn.createObject(page, { target: page }).start()
        return page
    }
    Component { id: fadeIn; NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 } }

    function pushNamed(name, routeArguments, transition) {
        const route = routeFor(name, routeArguments)
        if (!route)
            return null
        const page = immediate(transition) ? stack.push(route.component, route.properties, StackView.Immediate)
                                           : stack.push(route.component, route.properties)
        stack.routeNames = stack.routeNames.concat([route.name])
        return arrive(page, transition)
    }

    // Opens the route as the only page, removing every other one.
    function pushNamedAndRemoveAll(name, routeArguments, transition) {
        const route = routeFor(name, routeArguments)
        if (!route)
            return null
        const page = immediate(transition) ? stack.replace(null, route.component, route.properties, StackView.Immediate)
                                           : stack.replace(null, route.component, route.properties)
        stack.routeNames = [route.name]
        return arrive(page, transition)
    }

    function popRoute(transition) {
        if (stack.depth <= 1)
            return null
        stack.routeNames = stack.routeNames.slice(0, stack.routeNames.length - 1)
        return immediate(transition) ? stack.pop(StackView.Immediate) : stack.pop()
    }

    Component.onCompleted: {
        Navigator.stack = stack
        pushNamed(initialRouteName)
    }
    Component.onDestruction: if (Navigator.stack === stack) Navigator.stack = null
}
