import QtQuick
import QtQuick.Controls
import Vellora

// The language picker, presented as a 400 x 300 dialog on the desktop breakpoint and as a bottom sheet as high
// as its content on the mobile one. Each row that comes under the selection band is applied at once.
Popup {
    id: root

    // Set by the opener from the current breakpoint when it opens the picker.
    property bool desktop: true

    readonly property LanguageViewModel model: LanguageViewModel {
        localeChanger: LocaleChanger
    }

    parent: Overlay.overlay
    modal: true
    padding: 0
    clip: true
    width: desktop ? model.dialogWidth : (parent ? parent.width : model.dialogWidth)
    height: desktop ? model.dialogHeight : content.implicitHeight
    x: parent ? (desktop ? (parent.width - width) / 2 : 0) : 0
    y: parent ? (desktop ? (parent.height - height) / 2 : parent.height - height) : 0

    onOpened: wheel.positionViewAtIndex(wheel.currentIndex = model.initialItemIndex, ListView.Center)

    background: Rectangle {
        color: root.palette.window
        radius: root.desktop ? 18 : 0
    }

    contentItem: Column {
        id: content

        Item {
            width: parent.width
            height: root.model.titleBarHeight

            // Replaced by the kit's back button once it lands.
            Button {
                objectName: "languageBackButton"
                width: 40
                height: 40
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2715"
                onClicked: root.close()
            }

            Text {
                objectName: "languageTitle"
                anchors.centerIn: parent
                text: LocaleChanger.localizations.language
                textFormat: Text.PlainText
                font.family: "SemiBold"
                font.pixelSize: 18
                color: root.palette.windowText
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: root.palette.mid
            }
        }

        ListView {
            id: wheel
            objectName: "languageWheel"
            width: parent.width
            height: root.model.wheelHeight
            clip: true
            model: root.model.names
            snapMode: ListView.SnapToItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: (height - root.model.rowHeight) / 2
            preferredHighlightEnd: (height + root.model.rowHeight) / 2
            highlight: Rectangle {
                color: root.palette.midlight
                radius: 8
            }

            // Fires while the wheel still moves, so the interface follows the rows it passes.
            onCurrentIndexChanged: if (root.opened) root.model.selectedItemChanged(currentIndex)

            delegate: Text {
                required property string modelData
                width: ListView.view.width
                height: root.model.rowHeight
                text: modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Reqular"
                font.pixelSize: root.model.fontSize
                color: root.palette.windowText
            }
        }
    }
}
