pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The mobile shell's chrome: a frosted pill bar floating over the bottom of the page, above a strip in which the
// page fades into the background; the voice button sits at the bar's right end except on the chat page.
Item {
    id: root
    property NestedScreenModel model
    property Item backdrop: null

    // The page fades into the background along the bottom edge (alpha 200 of 255 at the edge).
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 66
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(ThemeProvider.background.r, ThemeProvider.background.g, ThemeProvider.background.b, 0) }
            GradientStop { position: 1; color: Qt.rgba(ThemeProvider.background.r, ThemeProvider.background.g, ThemeProvider.background.b, 200 / 255) }
        }
    }
    BlurContainer {
        id: bar
        objectName: "pillBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        height: 52
        padding: 6
        radius: height / 2
        backdrop: root.backdrop
        color: Qt.rgba(ThemeProvider.surface.r, ThemeProvider.surface.g, ThemeProvider.surface.b, 0.7)

        Item {
            id: pillRow
            width: Math.max(0, bar.width - 2 * bar.padding)
            height: Math.max(0, bar.height - 2 * bar.padding)
            Flickable {
                id: pills
                width: Math.max(0, parent.width - (root.model ? root.model.pillRowRightInset : 48))
                height: parent.height
                contentWidth: row.width
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: row
                    height: parent.height
                    spacing: 4
                    Repeater {
                        id: pillRepeater
                        model: root.model ? root.model.pageModel : null
                        NavigationItemMobile {
                            required property var model
                            required property int index
                            y: (row.height - height) / 2
                            objectName: "pill-" + model.id
                            label: model.label
                            selected: index === root.model.currentIndex
                            onTap: root.model.onIndexChanged(index)
                        }
                    }
                }
            }
            // Pills past either end of the row fade out into the bar, so a row that holds more pages than it
            // shows says that it scrolls; the pill cut at the edge shows through the fade. The fade ends in the
            // colour the bar shows over a plain page, so that no seam shows where it meets the bar.
            readonly property color fadeColor: Qt.tint(ThemeProvider.background, bar.color)
            readonly property color clearColor: Qt.rgba(fadeColor.r, fadeColor.g, fadeColor.b, 0)
            Rectangle {
                objectName: "pillFadeStart"
                visible: pills.contentX > 0.5
                width: 36
                height: pills.height
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: pillRow.fadeColor }
                    GradientStop { position: 1; color: pillRow.clearColor }
                }
            }
            Rectangle {
                objectName: "pillFadeEnd"
                visible: pills.contentX + pills.width < pills.contentWidth - 0.5
                x: pills.width - width
                width: 36
                height: pills.height
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: pillRow.clearColor }
                    GradientStop { position: 1; color: pillRow.fadeColor }
                }
            }
            // The current page's pill scrolls into view, clear of the fades where the row goes on past it: when
            // the bar appears (a window narrowed on any page), when the page changes, when pills come or go
            // around it and when the bar or its pills change width.
            function showCurrentPill(): void {
                const pill = root.model ? pillRepeater.itemAt(root.model.currentIndex) : null
                if (!pill || pills.width <= 0) return
                const fade = 36
                let start = pills.contentX
                if (pill.x + pill.width + fade > start + pills.width) start = pill.x + pill.width + fade - pills.width
                if (pill.x - fade < start) start = pill.x - fade
                const next = Math.max(0, Math.min(start, pills.contentWidth - pills.width))
                // Set only when it moves: setting it stops a flick or a wheel's scrolling under way.
                if (next !== pills.contentX) pills.contentX = next
            }
            Connections {
                target: root.model
                function onCurrentIndexChanged() { Qt.callLater(pillRow.showCurrentPill) }
                function onEnabledViewsChanged() { Qt.callLater(pillRow.showCurrentPill) }
            }
            Connections {
                target: pills
                function onWidthChanged() { Qt.callLater(pillRow.showCurrentPill) }
                function onContentWidthChanged() { Qt.callLater(pillRow.showCurrentPill) }
            }
            Component.onCompleted: Qt.callLater(pillRow.showCurrentPill)
            VoiceButtonSlot {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 36
                source: root.model ? root.model.voiceButtonSource : ""
                visible: root.model && root.model.showsVoiceButton
            }
        }
    }
}
