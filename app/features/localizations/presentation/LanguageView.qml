pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Opens the language picker (LanguagePicker, the route "/settings/language").
//
//   LanguageView { id: languageView }
//   SettingsTile { onTapped: { analytics.log("open_language_selection"); languageView.view() } }
Item {
    // Presents the picker; returns its ModalRoute, whose `closed` signal and future tell when it is closed.
    function view() { return Navigator.showModal("/settings/language") }
}
