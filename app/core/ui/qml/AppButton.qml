pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The pressable button: a label and/or icon in one of four styles and three sizes. It emits `clicked` on a
// completed tap. Without an `onClicked` handler, or while `enabled` is false, it is disabled (drawn at 45 %
// opacity); while `isLoading` a spinner replaces the content and taps are ignored.
//
//   AppButton { text: "Save"; type: AppButtonModel.Primary; size: AppButtonModel.Large; onClicked: form.save() }
//   AppButton { text: "Reset"; enabled: filters.canReset; onClicked: filters.reset() }
Item {
    id: root
    property string text
    property string icon
    // A component drawn instead of text and icon; it can read `contentColor` and `contentFontSize` of the button.
    property Component content: null
    // A completed tap (or Space, Enter, an accessibility press) while the button is enabled.
    signal clicked()
    // AppButtonModel.Primary, Secondary, Ghost or Danger.
    property int type: AppButtonModel.Primary
    // AppButtonModel.Large, Medium or Small.
    property int size: AppButtonModel.Medium
    property bool isLoading: false
    property string tooltip
    property bool isSquare: false
    // The body keeps to the button's width even when the label is wider (the label then ends in an ellipsis);
    // otherwise a labelled body is never narrower than its content.
    property bool keepsWidth: false

    readonly property color contentColor: model.foreground
    readonly property real contentFontSize: model.fontSize
    readonly property bool pressed: model.press.pressed
    readonly property bool hovered: model.press.hovered
    readonly property bool tooltipShown: tip.visible
    // Whether the button does something: a `clicked` handler was given and it is enabled.
    readonly property bool actionable: handlers.clicked && enabled
    readonly property Item tooltipBubble: tooltipView.bubble

    // The content's own width, from its parts' natural widths (the label may be squeezed below its own).
    readonly property real contentWidth: {
        // By what is shown, not by `visible`, which is false too while the button itself is hidden.
        const parts = [root.content !== null ? contentLoader.implicitWidth : -1,
                       root.content === null && root.icon !== "" ? contentIcon.implicitWidth : -1,
                       root.content === null && root.text !== "" ? label.implicitWidth : -1].filter(w => w >= 0)
        return parts.reduce((sum, w) => sum + w, 0) + Math.max(0, parts.length - 1) * contentRow.spacing
    }
    readonly property real naturalWidth: isSquare ? model.bodyHeight : contentWidth + 2 * model.horizontalPadding
    implicitWidth: naturalWidth
    implicitHeight: model.bodyHeight + model.press.pressDistance
    opacity: model.opacity
    // Reached with Tab while it does something; Space or Enter taps it. A button that turns busy under the focus
    // (Enter pressed on it) keeps its place in the Tab chain until the focus leaves: Qt refuses to take it then.
    activeFocusOnTab: activeFocus || (actionable && !isLoading)
    Keys.onSpacePressed: model.press.tap()
    Keys.onReturnPressed: model.press.tap()
    Keys.onEnterPressed: model.press.tap()

    // Read once the button is completed: a handler given later does not enable it.
    QtObject {
        id: handlers
        property bool clicked: false
    }
    Component.onCompleted: handlers.clicked = KitSignals.hasHandler(root, "clicked")

    AppButtonModel {
        id: model
        type: root.type
        size: root.size
        hasAction: root.actionable
        isLoading: root.isLoading
        isSquare: root.isSquare
        theme: ThemeProvider
    }
    Connections {
        target: model.press
        function onTapped() { root.clicked() }
    }

    // The hard shadow, 4 px below the body at rest; it disappears while the body is pressed onto it.
    Rectangle {
        x: body.x
        width: body.width
        height: body.height
        y: model.press.pressDistance
        radius: model.radius
        color: model.shadowColor
        opacity: model.press.shadowVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: model.press.animationDuration } }
    }
    Rectangle {
        id: body
        objectName: "body"
        y: model.press.topMargin
        // Stretched by its parent when labelled; a square button keeps its size, centred in its slot.
        width: root.isSquare ? model.bodyHeight : root.keepsWidth ? root.width : Math.max(root.width, root.naturalWidth)
        x: root.isSquare ? (root.width - width) / 2 : 0
        height: model.bodyHeight
        radius: model.radius
        color: model.fill
        Behavior on y { NumberAnimation { duration: model.press.animationDuration } }
        Behavior on width { NumberAnimation { duration: model.press.animationDuration } }
        Behavior on color { ColorAnimation { duration: model.press.animationDuration } }

        Row {
            id: contentRow
            anchors.centerIn: parent
            spacing: 6
            visible: !root.isLoading
            AppSlot {
                id: contentLoader
                sourceComponent: root.content
                anchors.verticalCenter: parent.verticalCenter
            }
            AppIcon {
                id: contentIcon
                visible: root.content === null && root.icon !== ""
                name: root.icon
                size: model.iconSize
                color: model.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                id: label
                role: model.textRole
                visible: root.content === null && root.text !== ""
                // A button narrower than its label ends the label in an ellipsis.
                width: Math.max(0, Math.min(implicitWidth, implicitWidth - (root.naturalWidth - root.width)))
                elide: Text.ElideRight
                text: root.text
                color: model.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        AppSpinner {
            anchors.centerIn: parent
            visible: root.isLoading
            size: model.spinnerSize
            color: model.foreground
        }
    }

    // The keyboard focus: a ring 2 px outside the body.
    Rectangle {
        objectName: "focusRing"
        visible: root.activeFocus
        x: body.x - 3
        y: body.y - 3
        width: body.width + 6
        height: body.height + 6
        radius: model.radius + 3
        color: "transparent"
        border.width: 2
        border.color: ThemeProvider.foreground
    }

    // The whole area, margin included, takes the pointer.
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: model.press.cursorShape
        onPressed: { model.press.pointerDown(); tip.pointerDown() }
        onReleased: { model.press.pointerUp(); tip.pointerUp() }
        onCanceled: { model.press.pointerCancel(); tip.pointerUp() }
        // A long press shows the tooltip instead of tapping.
        onClicked: if (!tip.tapSwallowed) model.press.tap()
        onEntered: { model.press.hoverEnter(); tip.hoverEnter() }
        onExited: { model.press.hoverLeave(); tip.hoverLeave() }
    }
    AppTooltipModel { id: tip; text: root.tooltip }
    AppTooltip { id: tooltipView; model: tip; anchor: root }

    Accessible.role: Accessible.Button
    Accessible.name: root.tooltip !== "" ? root.tooltip : root.text
    Accessible.onPressAction: model.press.tap()
}
