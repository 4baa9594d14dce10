pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The desktop cell's tasks: a chip for each of the day's first two tasks (its title on its status colour, in
// dark or white text by the colour's luminance), then "+N" for the rest; each as wide as the cell.
Column {
    id: chips
    objectName: "dayTodoChips"
    required property list<string> titles
    required property var colors
    required property var textColors
    required property string moreText

    spacing: 2

    Repeater {
        // By count, so that a renamed or recoloured task changes its chip's text and colour in place; a new
        // list of titles as the model would build every chip again, twice a frame's work for one agent rename.
        model: chips.titles.length
        Rectangle {
            id: chip
            objectName: "dayTodoChip"
            required property int index
            readonly property string title: index < chips.titles.length ? chips.titles[index] : ""
            width: chips.width
            height: label.implicitHeight + 4
            radius: 4
            // The three lists arrive one after the other.
            color: index < chips.colors.length ? chips.colors[index] : "transparent"
            Text {
                id: label
                x: 4
                y: 2
                width: chip.width - 8
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: ThemeProvider.semiBoldFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: chip.index < chips.textColors.length ? chips.textColors[chip.index] : "white"
                text: chip.title
            }
        }
    }
    Text {
        objectName: "dayTodoMore"
        visible: chips.moreText !== ""
        width: chips.width
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: ThemeProvider.fontFamily
        font.pixelSize: 10
        color: ThemeProvider.secondaryForeground
        text: chips.moreText
    }
}
