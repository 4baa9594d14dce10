pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One row of seven equal columns with the short weekday names, Monday first, each centred, inside `padding` on
// the left and right (the mobile calendar's grid inset, so the names stand over their day columns).
Item {
    id: header
    objectName: "calendarWeekdayHeader"
    property real padding: 0
    readonly property var texts: LocaleChanger.localizations
    readonly property list<string> names: [texts.monday_short, texts.tuesday_short, texts.wednesday_short,
        texts.thursday_short, texts.friday_short, texts.saturday_short, texts.sunday_short]

    implicitHeight: 36

    Repeater {
        model: header.names
        AppText {
            required property int index
            required property string modelData
            x: header.padding + index * width
            width: (header.width - 2 * header.padding) / 7
            height: header.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            role: TextRole.LabelMedium
            tone: TextTone.Secondary
            text: modelData
        }
    }
}
