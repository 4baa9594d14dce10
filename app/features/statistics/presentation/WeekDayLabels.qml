pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The weekday names beside a year's months, Monday at the top, one per 33 px day row. They are fixed English
// labels, not localized.
Column {
    id: labels

    Repeater {
        model: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
        delegate: Item {
            id: row
            required property string modelData
            width: labels.width
            height: 33
            AppText {
                // Centred on the day squares (26 px) of the row.
                y: (26 - height) / 2
                role: TextRole.BodySmall
                tone: TextTone.Secondary
                text: row.modelData
            }
        }
    }
}
