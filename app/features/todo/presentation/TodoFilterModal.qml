import QtQuick
import Vellora

// The list page's filter sheet (the route "/todos/filters"): priority, status and urgent chips over its own copies of
// the page's filters; Apply closes it with them, any other way out closes it with nothing.
Item {
    id: sheet
    objectName: "todoFilterModal"
    property ModalRoute modalRoute: null
    property alias initial: filters.initial
    readonly property alias model: filters
    readonly property var texts: LocaleChanger.localizations

    implicitHeight: bar.height + body.implicitHeight

    TodoFilterModel { id: filters }

    Column {
        id: body
        y: bar.height
        width: sheet.width
        padding: 16
        spacing: 16

        component ChipGroup: WithTitle {
            id: group
            property alias chips: chipFlow.data
            width: body.width - 32
            Flow {
                id: chipFlow
                width: group.width
                spacing: 8
            }
        }

        ChipGroup {
            title: sheet.texts.priorityLabel
            chips: Repeater {
                model: ["low", "medium", "high"]
                AppChip {
                    required property string modelData
                    objectName: "priorityChip_" + modelData
                    label: sheet.texts[modelData]
                    selected: filters.priorities.indexOf(modelData) >= 0
                    tapAction: () => filters.togglePriority(modelData)
                    deleteAction: () => filters.togglePriority(modelData)
                }
            }
        }
        ChipGroup {
            visible: filters.statuses.length > 0
            title: sheet.texts.status
            chips: Repeater {
                model: filters.statuses
                AppChip {
                    required property var modelData
                    objectName: "statusChip_" + modelData.id
                    label: modelData.name
                    selected: filters.statusIds.indexOf(modelData.id) >= 0
                    tapAction: () => filters.toggleStatus(modelData.id)
                    deleteAction: () => filters.toggleStatus(modelData.id)
                }
            }
        }
        ChipGroup {
            title: sheet.texts.urgent
            chips: AppChip {
                objectName: "urgentChip"
                label: sheet.texts.urgent
                selected: filters.isUrgent
                tapAction: () => filters.toggleUrgent()
                deleteAction: () => filters.toggleUrgent()
            }
        }
        AppButton {
            objectName: "applyFiltersButton"
            width: body.width - 32
            text: "Apply"
            size: AppButtonModel.Large
            action: () => sheet.modalRoute.pop(filters.result())
        }
    }

    AppModalAppBar {
        id: bar
        width: sheet.width
        route: sheet.modalRoute
        title: "Filters"
        closable: false
        AppButton {
            objectName: "resetFiltersButton"
            text: sheet.texts.reset
            type: AppButtonModel.Ghost
            size: AppButtonModel.Small
            action: filters.canReset ? () => filters.reset() : null
        }
    }
}
