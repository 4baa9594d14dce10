pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The project chooser, page of the route "/project-selection": every project with a search box; a tapped or newly
// created project becomes the active one and a fresh home shell replaces every page.
Rectangle {
    id: screen
    objectName: "projectSelectionScreen"
    readonly property var texts: LocaleChanger.localizations
    readonly property bool desktop: ThemeProvider.isDesktop(width)
    property alias model: selection

    color: ThemeProvider.scaffoldBackground

    ProjectSelectionModel {
        id: selection
        onChosen: {
            Navigator.replaceAll("/")
        }
    }

    // The search text belongs to the layout: crossing the breakpoint starts the other layout with an empty search.
    onDesktopChanged: selection.searchText = ""

    function openCreateForm(): void {
        const route = Navigator.showModal("/projects/create")
        if (route) route.closed.connect(result => { if (result) selection.selectCreated(result) })
        return route
    }

    component Muted: AppText {
        role: TextRole.BodySmall
        tone: TextTone.Hint
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: Math.max(pageColumn.implicitHeight, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        Column {
            id: pageColumn
            x: screen.desktop ? Math.max(24, (flick.width - 880) / 2) : 16
            width: screen.desktop ? Math.min(880, flick.width - 48) : flick.width - 32
            topPadding: screen.desktop ? 40 : 24
            spacing: 16

            Item {
                width: pageColumn.width
                height: Math.max(header.height, screen.desktop ? desktopCreate.height : 0)
                Column {
                    id: header
                    anchors.bottom: parent.bottom
                    width: parent.width - (screen.desktop ? desktopCreate.width + 16 : 0)
                    spacing: 4
                    AppText {
                        objectName: "projectSelectionTitle"
                        role: screen.desktop ? TextRole.ScreenHeadingLarge : TextRole.ScreenHeadingMedium
                        width: parent.width
                        text: screen.texts.selectProject
                        elide: Text.ElideRight
                    }
                    Muted {
                        objectName: "projectCount"
                        role: TextRole.BodyMedium
                        visible: selection.status === LoadStatus.Loaded
                        text: selection.totalCount + " " + screen.texts.project.toLowerCase()
                    }
                }
                AppButton {
                    id: desktopCreate
                    objectName: "createProjectButton"
                    visible: screen.desktop
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    icon: "add"
                    text: screen.texts.createNewProject
                    size: AppButtonModel.Large
                    onClicked: screen.openCreateForm()
                }
            }

            AppTextField {
                id: searchField
                objectName: "projectSearchField"
                width: pageColumn.width
                hint: screen.texts.search
                maxLines: 1
                keepsFocusOnTapOutside: true
                prefixIcon: Component { AppIcon { name: "search"; size: 18; color: ThemeProvider.hint } }
                onTextChanged: selection.searchText = text
                Connections {
                    target: selection
                    function onSearchTextChanged() { if (selection.searchText === "") searchField.text = "" }
                }
            }

            // A choice that could not be remembered says so above the list, which stays to choose again.
            AppText {
                objectName: "projectChooseError"
                visible: selection.chooseError !== ""
                width: pageColumn.width
                role: TextRole.BodyMedium
                tone: TextTone.Error
                wrapMode: Text.Wrap
                text: selection.chooseError
            }

            AppSlot {
                width: pageColumn.width
                fillWidth: true
                sourceComponent: selection.status === LoadStatus.Loading ? loadingBody
                               : selection.status === LoadStatus.Error ? messageBody
                               : selection.rows.count === 0 ? messageBody
                               : screen.desktop ? desktopRows : mobileRows
            }

            Item { width: 1; height: screen.desktop ? 40 : 120 }
        }
    }

    AppButton {
        objectName: "createProjectFab"
        visible: !screen.desktop
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
        text: screen.texts.createNewProject
        size: AppButtonModel.Large
        onClicked: screen.openCreateForm()
    }

    Component {
        id: loadingBody
        Item {
            height: 160
            AppSpinner { anchors.centerIn: parent; size: 28 }
        }
    }
    Component {
        id: messageBody
        Item {
            height: 160
            AppText {
                objectName: "projectListMessage"
                role: TextRole.Content
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: selection.status === LoadStatus.Error ? selection.errorText : screen.texts.noProjectsYet
                tone: selection.status === LoadStatus.Error ? TextTone.Normal : TextTone.Hint
            }
        }
    }

    Component {
        id: desktopRows
        AppCard {
            padding: 0
            radius: 14
            Column {
                width: pageColumn.width
                Rectangle {
                    width: parent.width
                    height: 40
                    color: ThemeProvider.surfaceVariant
                    radius: 14
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 14; color: parent.color }
                    Row {
                        x: 16
                        width: parent.width - 32
                        height: parent.height
                        Muted {
                            role: TextRole.LabelMedium
                            width: (parent.width - 36) * 18 / 28
                            anchors.verticalCenter: parent.verticalCenter
                            leftPadding: 38
                            text: screen.texts.projectName.toUpperCase()
                            font.letterSpacing: 0.8
                        }
                        Muted {
                            role: TextRole.LabelMedium
                            width: (parent.width - 36) * 10 / 28
                            anchors.verticalCenter: parent.verticalCenter
                            text: screen.texts.createdAt.toUpperCase()
                            font.letterSpacing: 0.8
                        }
                    }
                }
                Repeater {
                    model: selection.rows
                    delegate: ProjectRow {
                        width: pageColumn.width
                        compact: false
                        onTapped: selection.select(index)
                    }
                }
            }
        }
    }
    Component {
        id: mobileRows
        Column {
            spacing: 8
            Item {
                width: pageColumn.width
                height: 20
                Muted { text: screen.texts.project.toUpperCase(); font.letterSpacing: 0.8 }
                Muted { objectName: "shownCount"; anchors.right: parent.right; text: selection.rows.count }
            }
            AppCard {
                padding: 0
                radius: 14
                Column {
                    width: pageColumn.width
                    Repeater {
                        model: selection.rows
                        delegate: ProjectRow {
                            width: pageColumn.width
                            compact: true
                            onTapped: selection.select(index)
                        }
                    }
                }
            }
        }
    }
}
