import QtQuick
import QtQuick.Controls
import Vellora

// The application's navigation stack: every named route goes through the route table. Pages below the top keep
// their state while they are covered.
StackView {
    id: stack

    // The route the stack opens with.
    property string initialRouteName: "/"
    // Full paths of the routes on the stack, bottom first.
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

    function pushNamed(name, routeArguments) {
        const route = routeFor(name, routeArguments)
        if (!route)
            return null
        const page = stack.push(route.component, route.properties)
        stack.routeNames = stack.routeNames.concat([route.name])
        return page
    }

    // Opens the route as the only page, removing every other one.
    function pushNamedAndRemoveAll(name, routeArguments) {
        const route = routeFor(name, routeArguments)
        if (!route)
            return null
        const page = stack.replace(null, route.component, route.properties)
        stack.routeNames = [route.name]
        return page
    }

    function popRoute() {
        if (stack.depth <= 1)
            return null
        stack.routeNames = stack.routeNames.slice(0, stack.routeNames.length - 1)
        return stack.pop()
    }

    Component.onCompleted: pushNamed(initialRouteName)
}
