import QtQuick
import Vellora

// Stands in for a settings modal that the application does not have yet, and names it.
AppModalBody {
    property string modalName
    title: modalName
}
