pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Clearing all data, behind a ten-second hold in its own modal.
GroupedSettingsTile {
    id: section
    readonly property color danger: "#FFD93A2E"
    // Everything was cleared; the screen opens the project selection as the only page.
    signal cleared()
    title: LocaleChanger.localizations.dangerZone
    titleColor: danger

    function openClearData(): void {
        const route = Navigator.showModal("/settings/clear-data")
        if (route) route.closed.connect(cleared => { if (cleared) section.cleared() })
    }

    SettingsTile {
        objectName: "clearDataRow"
        leading: SettingsIcon { glyph: "delete_forever_outlined"; color: section.danger }
        title: LocaleChanger.localizations.clearData
        titleColor: section.danger
        onTapped: section.openClearData()
    }
}
