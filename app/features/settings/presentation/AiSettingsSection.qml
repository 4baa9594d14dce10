pragma ComponentBehavior: Bound
import QtQuick

// The assistant's settings section. The assistant's settings do not exist yet, so the section takes no room and
// the settings screen shows nothing in its place.
Item {
    visible: false
}
