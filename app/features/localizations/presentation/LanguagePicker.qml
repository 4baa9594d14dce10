import QtQuick
import Vellora

// The language picker (the route "/settings/language"): a 400 x 300 dialog on the desktop breakpoint, a bottom
// sheet as high as its content on the mobile one. Each row that comes under the selection band is applied at once;
// there is no confirm step, and closing the picker only closes it.
Column {
    id: picker
    objectName: "languagePicker"
    property ModalRoute modalRoute
    // The wheel applies rows only once it stands on the current locale: opening never switches.
    property bool ready: false

    LanguageViewModel {
        id: languages
        localeChanger: LocaleChanger
    }

    AppModalAppBar {
        objectName: "languageTitleBar"
        width: picker.width
        title: LocaleChanger.localizations.language
    }

    ListView {
        id: wheel
        objectName: "languageWheel"
        width: picker.width
        height: languages.wheelHeight
        clip: true
        focus: true
        model: languages.names
        snapMode: ListView.SnapToItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: (height - languages.rowHeight) / 2
        preferredHighlightEnd: (height + languages.rowHeight) / 2
        highlightMoveDuration: 150
        // The selection band, as wide as the wheel less a margin.
        highlight: Item {
            Rectangle {
                x: 12
                width: wheel.width - 24
                height: languages.rowHeight
                radius: 8
                color: ThemeProvider.surfaceVariant
            }
        }

        Component.onCompleted: {
            currentIndex = languages.initialItemIndex
            positionViewAtIndex(currentIndex, ListView.Center)
            picker.ready = true
        }
        // Fires while the wheel still moves, so the interface follows the rows it passes.
        onCurrentIndexChanged: if (picker.ready) languages.selectedItemChanged(currentIndex)

        delegate: AppText {
            id: row
            required property string modelData
            required property int index
            role: TextRole.WheelEntry
            tone: TextTone.OnSurface
            // Rows fade towards the wheel's edges.
            readonly property real distance: Math.abs(y - wheel.contentY - wheel.preferredHighlightBegin)
            width: ListView.view.width
            height: languages.rowHeight
            text: modelData
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: Math.max(0.3, 1 - distance / (3 * languages.rowHeight))
            // A tap on a row turns the wheel to it.
            TapHandler { onTapped: wheel.currentIndex = row.index }
        }
    }
}
