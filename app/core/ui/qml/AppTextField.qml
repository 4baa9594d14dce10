pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The filled text field of every form and search box. Without `maxLines` it grows with its text; with
// `maxLines: 1` it stays one line. A tap on the field emits `tapped` (a read-only field with an `onTapped` handler
// opens a picker that way). A tap outside the focused field emits `tappedOutside` and drops the focus, unless
// `keepsFocusOnTapOutside`. A form's model checks the text and sets `errorText`, which shows below.
// The text scrolls to keep the cursor in view. Enter in a one-line field emits `accepted` (the form submits);
// in a read-only field with an `onTapped` handler Enter and Space emit `tapped` (the picker opens from the
// keyboard). Tab and Shift+Tab move the focus to the next or previous control. With `maximumLength` the field
// takes no more characters than that (a paste is cut to fit) and `lengthLimitReached` tells the form to say so.
//
//   AppTextField { id: title; hint: "Title"; maxLines: 1; errorText: form.titleError; onAccepted: form.submit() }
Column {
    id: root
    property alias text: input.text
    property string hint
    property int maxLines: 0
    property bool readOnly: false
    // Whether the focus stays when the user taps outside the field (the on-screen keyboard stays open).
    property bool keepsFocusOnTapOutside: false
    // Enter emits `accepted` in a field of several lines too (a message box); Shift+Enter starts a new line.
    property bool submitsOnEnter: false
    property Component suffix: null
    property Component prefixIcon: null
    readonly property alias inputItem: input
    readonly property bool fieldFocused: input.activeFocus
    property string errorText
    // The most characters the field takes; 0 takes any length.
    property int maximumLength: 0
    // The text fills `maximumLength`: more typing or pasting is refused.
    readonly property alias lengthLimitReached: lengthLimit.reached
    // Enter was pressed in a one-line field.
    signal accepted()
    // A tap on the field, and a tap elsewhere in the window while the field has the focus.
    signal tapped()
    signal tappedOutside()

    // Read once the field is completed: with an `onTapped` handler the field's area takes the taps.
    QtObject {
        id: handlers
        property bool tapped: false
    }
    Component.onCompleted: handlers.tapped = KitSignals.hasHandler(root, "tapped")

    // A field that is given an error takes the focus, so typing goes on where the fault is.
    onErrorTextChanged: if (errorText !== "") input.forceActiveFocus()

    function forceActiveFocus(): void { input.forceActiveFocus() }
    // A read-only field that answers taps opens a picker: Enter and Space open it as a tap does.
    readonly property bool opensPicker: root.readOnly && handlers.tapped
    function confirm(event: KeyEvent): void {
        event.accepted = root.opensPicker || root.maxLines === 1
                || (root.submitsOnEnter && !(event.modifiers & Qt.ShiftModifier))
        if (root.opensPicker) root.tapped()
        else if (event.accepted) root.accepted()
    }
    // A text edit would take Tab as text; in a form it moves between the controls.
    function moveFocus(event: KeyEvent, forward: bool): void {
        const next = input.nextItemInFocusChain(forward)
        if (next && next !== input) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        event.accepted = true
    }

    spacing: 4

    Rectangle {
        id: box
        width: root.width > 0 ? root.width : implicitWidth
        implicitWidth: 280
        height: Math.max(row.implicitHeight, 20) + 24
        radius: 16
        color: ThemeProvider.background
        border.width: input.activeFocus ? 2 : 1
        border.color: root.errorText !== "" ? ThemeProvider.colorScheme.error
                    : input.activeFocus ? ThemeProvider.foreground : ThemeProvider.hint

        Row {
            id: row
            x: 12
            y: 12
            width: box.width - 24
            spacing: 8
            AppSlot {
                id: prefix
                sourceComponent: root.prefixIcon
                anchors.verticalCenter: parent.verticalCenter
            }
            Flickable {
                id: viewport
                width: row.width - (root.prefixIcon !== null ? prefix.width + row.spacing : 0)
                       - (root.suffix !== null ? suffixLoader.width + row.spacing : 0)
                height: root.maxLines > 0
                        ? Math.min(Math.max(input.contentHeight, fontMetrics.height), root.maxLines * fontMetrics.height)
                        : Math.max(input.contentHeight, fontMetrics.height)
                contentWidth: input.width
                contentHeight: Math.max(height, input.contentHeight)
                interactive: false
                clip: true
                // Scrolls just enough to show the cursor (the text, not the pointer, moves the view).
                function ensureVisible(r: rect): void {
                    if (contentX >= r.x) contentX = r.x
                    else if (contentX + width <= r.x + r.width) contentX = r.x + r.width - width
                    if (contentY >= r.y) contentY = r.y
                    else if (contentY + height <= r.y + r.height) contentY = r.y + r.height - height
                }
                TextEdit {
                    id: input
                    // One line is as wide as its text (and the cursor after it); the view scrolls along it.
                    width: root.maxLines === 1 ? Math.max(viewport.width, implicitWidth + 2) : viewport.width
                    activeFocusOnTab: true
                    onCursorRectangleChanged: viewport.ensureVisible(cursorRectangle)
                    readOnly: root.readOnly
                    textFormat: TextEdit.PlainText
                    wrapMode: root.maxLines === 1 ? TextEdit.NoWrap : TextEdit.Wrap
                    color: ThemeProvider.textColor
                    selectionColor: ThemeProvider.colorScheme.primary
                    font.family: ThemeProvider.fontFamily
                    font.pixelSize: 16
                    Keys.onReturnPressed: (event) => root.confirm(event)
                    Keys.onEnterPressed: (event) => root.confirm(event)
                    Keys.onSpacePressed: (event) => {
                        event.accepted = root.opensPicker
                        if (event.accepted) root.tapped()
                    }
                    Keys.onTabPressed: (event) => root.moveFocus(event, true)
                    Keys.onBacktabPressed: (event) => root.moveFocus(event, false)
                    TextLengthLimit {
                        id: lengthLimit
                        target: input
                        maximumLength: root.maximumLength
                    }
                    AppText {
                        role: TextRole.BodyLarge
                        tone: TextTone.Hint
                        visible: input.text.length === 0
                        text: root.hint
                        elide: Text.ElideRight
                        width: viewport.width
                    }
                }
                FontMetrics { id: fontMetrics; font: input.font }
                MouseArea {
                    anchors.fill: parent
                    enabled: root.readOnly || handlers.tapped
                    cursorShape: Qt.IBeamCursor
                    onClicked: {
                        input.forceActiveFocus()
                        root.tapped()
                    }
                }
            }
            AppSlot {
                id: suffixLoader
                sourceComponent: root.suffix
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    AppText {
        role: TextRole.BodySmall
        tone: TextTone.Error
        visible: root.errorText !== ""
        x: 12
        text: root.errorText
    }
    TapOutsideWatcher {
        target: box
        active: input.activeFocus
        onTappedOutside: {
            if (!root.keepsFocusOnTapOutside) input.focus = false
            root.tappedOutside()
        }
    }
}
