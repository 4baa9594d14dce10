pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The settings group of the active project: its tile leads to the project chooser, the next one to the statuses
// of the project.
GroupedSettingsTile {
    id: section
    readonly property var texts: LocaleChanger.localizations

    title: texts.project

    ActiveProjectModel { id: activeProject }

    SettingsTile {
        objectName: "activeProjectTile"
        leading: IconContainer { color: "#FF3F51B5"; AppIcon { anchors.centerIn: parent; name: "folder"; size: 24; color: "white" } }
        title: activeProject.hasProject ? activeProject.projectName : section.texts.notSelected
        trailing: AppIcon { name: "chevron_right"; color: ThemeProvider.hint }
        onTapped: Navigator.push("/project-selection")
    }
    SettingDivider {}
    SettingsTile {
        objectName: "statusesTile"
        leading: IconContainer { color: "#FF009688"; AppIcon { anchors.centerIn: parent; name: "label"; size: 24; color: "white" } }
        title: section.texts.status
        onTapped: section.showStatuses()
    }

    // The statuses: a 400 x 500 dialog on the desktop breakpoint, a full page on mobile. Returns its route.
    function showStatuses(): ModalRoute { return Navigator.showModal("/settings/statuses") }
}
