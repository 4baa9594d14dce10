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

    Component { id: clearDataModal; ClearDataModal { onCleared: section.cleared() } }

    SettingsTile {
        objectName: "clearDataRow"
        leading: SettingsIcon { glyph: "delete_forever_outlined"; color: section.danger }
        title: LocaleChanger.localizations.clearData
        titleColor: section.danger
        onTapped: ModalPresenter.host.showAppModal(clearDataModal, {})
    }
}
