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

    Component { id: clearDataModal; ClearDataModal {} }

    SettingsTile {
        objectName: "clearDataRow"
        leading: SettingsIcon { glyph: "delete_forever_outlined"; color: section.danger }
        title: LocaleChanger.localizations.clearData
        titleColor: section.danger
        tapAction: () => ModalPresenter.host.showAppModal(clearDataModal, { clearedAction: section.clearedAction })
    }
}
