pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The list page's filter sheet (the route "/todos/filters"): priority, status and urgent chips over its own copy of
// the page's filters (a todoFilterResult); Apply closes it with that value, any other way out with nothing.
Item {
    id: sheet
    objectName: "todoFilterModal"
    property ModalRoute modalRoute: null
    property alias initial: filters.result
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
                model: [TodoPriorityLevel.Low, TodoPriorityLevel.Medium, TodoPriorityLevel.High]
                AppChip {
                    required property int modelData
                    readonly property string priorityName: TodoPriorityIcon.name(modelData)
                    objectName: "priorityChip_" + priorityName
                    label: sheet.texts[priorityName]
                    selected: filters.result.hasPriority(modelData)
                    onTapped: filters.togglePriority(modelData)
                    onDeleteClicked: filters.togglePriority(modelData)
                }
            }
        }
        ChipGroup {
            visible: filters.statuses.count > 0
            title: sheet.texts.status
            chips: Repeater {
                model: filters.statuses
                AppChip {
                    required property real statusId
                    required property string name
                    objectName: "statusChip_" + statusId
                    label: name
                    selected: filters.result.hasStatus(statusId)
                    onTapped: filters.toggleStatus(statusId)
                    onDeleteClicked: filters.toggleStatus(statusId)
                }
            }
        }
        ChipGroup {
            title: sheet.texts.urgent
            chips: AppChip {
                objectName: "urgentChip"
                label: sheet.texts.urgent
                selected: filters.result.isUrgent
                onTapped: filters.toggleUrgent()
                onDeleteClicked: filters.toggleUrgent()
            }
        }
        AppButton {
            objectName: "applyFiltersButton"
            width: body.width - 32
            text: "Apply"
            size: AppButtonModel.Large
            onClicked: sheet.modalRoute.pop(filters.result)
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
            enabled: !filters.result.isEmpty
            onClicked: filters.reset()
        }
    }
}
