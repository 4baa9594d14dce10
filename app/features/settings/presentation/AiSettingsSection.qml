pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The assistant's models and the MCP help, each on a screen of its own.
GroupedSettingsTile {
    id: section
    readonly property var texts: LocaleChanger.localizations
    title: texts.aiTab

    function openAssistant(): void { Navigator.showModal("/settings/ai") }
    function openMcp(): void { Navigator.showModal("/settings/mcp") }

    SettingsTile {
        objectName: "aiAssistantRow"
        leading: IconContainer { icon: "sparkle"; color: "#FF2FA866" }
        title: section.texts.aiAssistant
        trailing: AppIcon { name: "chevron_right"; color: ThemeProvider.hint }
        onTapped: section.openAssistant()
    }
    SettingDivider {}
    SettingsTile {
        objectName: "mcpRow"
        leading: IconContainer { icon: "hub"; color: "#FFD97757" }
        title: section.texts.mcp
        trailing: AppIcon { name: "chevron_right"; color: ThemeProvider.hint }
        onTapped: section.openMcp()
    }
}
