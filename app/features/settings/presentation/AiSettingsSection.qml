import QtQuick
import Vellora

// The assistant's settings section; a stand-in that names itself until the assistant's settings exist.
GroupedSettingsTile {
    title: "AiSettingsSection"

    SettingsTile {
        leading: SettingsIcon { glyph: "mic"; color: ThemeProvider.foreground; iconColor: ThemeProvider.background }
        title: "AiSettingsSection"
    }
}
