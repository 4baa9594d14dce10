pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Renames and recolours `status` ({id, name, argb}).
StatusForm {}
