pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Adds a status at the end of the active project's statuses.
StatusForm {
    status: null
}
