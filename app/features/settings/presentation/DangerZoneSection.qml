import QtQuick
import Vellora

// Clearing all data, behind a ten-second hold in its own modal.
GroupedSettingsTile {
    id: section
    readonly property color danger: "#FFD93A2E"
    // Opens the project selection as the only page; given by the screen.
    property var clearedAction: null
    title: LocaleChanger.localizations.dangerZone
    titleColor: danger

    function openClearData() {
        const route = Navigator.showModal("/settings/clear-data")
        if (route) route.closed.connect(cleared => {
            if (cleared && typeof section.clearedAction === "function") section.clearedAction()
        })
    }

    SettingsTile {
        objectName: "clearDataRow"
        leading: SettingsIcon { glyph: "delete_forever_outlined"; color: section.danger }
        title: LocaleChanger.localizations.clearData
        titleColor: section.danger
        tapAction: () => section.openClearData()
    }
}
