pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The card surface with the kit's hard shadow. With an `onTapped` or `onLongPressed` handler it is pressable: the
// click cursor, and the body moves down onto its shadow while pressed. A card whose owner takes the pointer itself
// (one that can also be dragged) shows its presses through `held`. A transparent `shadowColor` never moves.
// Every card keeps 4 px below (or, pressed, above) its body.
//
//   AppCard { onTapped: open(todo); AppText { text: todo.title } }
Item {
    id: root
    default property alias content: inner.data
    // Undefined: the theme's secondaryForeground.
    property var shadowColor: undefined
    // Undefined: the theme's surface.
    property var color: undefined
    property real padding: 8
    property real radius: 18
    // Pressed by a pointer that the card's owner handles: the body sinks as under one of its own presses.
    property bool held: false
    // The keyboard focus ring round the body (bind the card's activeFocus). It is the card's own: a ring put in
    // the content would be clipped by the body's rounded edge down to its corners.
    property bool focusRingShown: false
    // A tap on the card, and a long press (which cancels the tap).
    signal tapped()
    signal longPressed()

    readonly property color effectiveShadow: shadowColor === undefined ? ThemeProvider.secondaryForeground : shadowColor
    readonly property bool interactive: (handlers.tapped || handlers.longPressed) && enabled
    readonly property bool pressed: press.pressed
    readonly property bool sunk: press.pressedLook || (held && press.hasShadow)

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding + press.pressDistance

    // Read once the card is completed: a handler given later does not make it pressable.
    QtObject {
        id: handlers
        property bool tapped: false
        property bool longPressed: false
    }
    Component.onCompleted: {
        handlers.tapped = KitSignals.hasHandler(root, "tapped")
        handlers.longPressed = KitSignals.hasHandler(root, "longPressed")
    }

    PressFeedback {
        id: press
        enabled: root.interactive
        hasShadow: root.effectiveShadow.a > 0
    }

    Rectangle {
        width: parent.width
        height: body.height
        y: press.pressDistance
        radius: root.radius
        color: root.effectiveShadow
        opacity: press.hasShadow && !root.sunk ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: press.animationDuration } }
    }
    Rectangle {
        id: body
        objectName: "body"
        width: parent.width
        height: parent.height - press.pressDistance
        y: root.sunk ? press.pressDistance : 0
        radius: root.radius
        color: root.color === undefined ? ThemeProvider.surface : root.color
        clip: true
        Behavior on y { NumberAnimation { duration: press.animationDuration } }
        Item {
            id: inner
            x: root.padding
            y: root.padding
            width: body.width - 2 * root.padding
            height: body.height - 2 * root.padding
        }
    }
    Item {
        y: body.y
        width: body.width
        height: body.height
        AppFocusRing {
            shown: root.focusRingShown
            cornerRadius: root.radius
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        cursorShape: press.cursorShape
        z: -1
        onPressed: press.pointerDown()
        onReleased: press.pointerUp()
        onCanceled: press.pointerCancel()
        onClicked: root.tapped()
        onPressAndHold: {
            press.pointerCancel()
            root.longPressed()
        }
    }
}
