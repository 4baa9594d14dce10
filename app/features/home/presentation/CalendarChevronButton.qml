pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The calendar's previous or next month button: a secondary square button with a chevron pointing left
// (`pointsLeft`) or right.
AppButton {
    id: chevron
    property bool pointsLeft: false

    type: AppButtonModel.Secondary
    isSquare: true
    // The kit has one chevron; turned, it points left (the button itself stays upright, shadow and all).
    content: Component {
        AppIcon { name: "chevron_right"; rotation: chevron.pointsLeft ? 180 : 0; size: 18; color: chevron.contentColor }
    }
}
