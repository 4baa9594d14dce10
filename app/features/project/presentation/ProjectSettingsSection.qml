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

    Component { id: statusesDialog; StatusesSettingsScreen {} }
    Component {
        id: statusesPage
        // A full page over the window, closed by its back arrow.
        Item {
            id: page
            anchors.fill: parent
            KitRoute { id: pageRoute; isPage: true; canPop: true; onPopRequested: page.destroy() }
            RouteScope.route: pageRoute
            StatusesSettingsScreen { anchors.fill: parent }
        }
    }
    // The statuses: a dialog on the desktop breakpoint, a full page on mobile. Returns the dialog's route or the
    // page.
    function showStatuses(): var {
        const host = ModalPresenter.host
        if (ThemeProvider.isDesktop(host.width)) return host.present(statusesDialog, {}, 400, 500)
        return statusesPage.createObject(host)
    }
}
