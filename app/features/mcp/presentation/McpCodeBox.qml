pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A snippet in a monospace font, selectable, with a button that asks for exactly the text shown to be copied.
// Code keeps its lines as written: a line wider than the box scrolls sideways (drag, a sideways wheel, or the arrow
// keys once Tab has reached it, with a thin bar under it showing how far), never breaks inside an address or a name.
AppCard {
    id: box
    property string text
    signal copyClicked()

    implicitHeight: row.implicitHeight + 2 * padding + 4
    padding: 12

    Item {
        id: row
        width: box.width - 2 * box.padding
        implicitHeight: Math.max(scroller.height + (scrollBar.visible ? 6 : 0), copyButton.height)
        Flickable {
            id: scroller
            objectName: "codeScroller"
            width: row.width - copyButton.width - 8
            height: code.height
            contentWidth: code.width
            contentHeight: height
            clip: true
            interactive: contentWidth > width
            // Only a snippet wider than the box has anything to scroll, so only it takes Tab.
            activeFocusOnTab: interactive
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.StaticText
            Accessible.name: box.text
            readonly property real step: 40
            function scrollTo(x: real): void {
                contentX = Math.max(0, Math.min(contentWidth - width, x))
            }
            Keys.onLeftPressed: scrollTo(contentX - step)
            Keys.onRightPressed: scrollTo(contentX + step)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Home) scrollTo(0)
                else if (event.key === Qt.Key_End) scrollTo(contentWidth)
                else return
                event.accepted = true
            }
            TextEdit {
                id: code
                objectName: "codeText"
                width: Math.max(scroller.width, implicitWidth)
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.NoWrap
                font.family: "monospace"
                font.pixelSize: 13
                color: ThemeProvider.textColor
                selectionColor: Qt.alpha(ThemeProvider.foreground, 0.25)
                text: box.text
            }
        }
        // How much of the widest line is in view, and where.
        Rectangle {
            id: scrollBar
            objectName: "codeScrollBar"
            visible: scroller.interactive
            y: scroller.height + 3
            x: scroller.visibleArea.xPosition * scroller.width
            width: scroller.visibleArea.widthRatio * scroller.width
            height: 3
            radius: 1.5
            color: ThemeProvider.secondaryForeground
        }
        AppFocusRing {
            anchors.fill: scroller
            shown: scroller.activeFocus
            cornerRadius: 4
        }
        AppButton {
            id: copyButton
            objectName: "copyButton"
            anchors.right: parent.right
            icon: "copy"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            tooltip: LocaleChanger.localizations.copy
            onClicked: box.copyClicked()
        }
    }
}
