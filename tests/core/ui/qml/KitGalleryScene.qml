import QtQuick
import Vellora

// Every kit component on one page, as a screen would compose them. The overlay scene opens a dropdown, a menu and
// a modal over it.
Rectangle {
    id: scene
    color: ThemeProvider.scaffoldBackground
    property alias host: host
    property alias dropdown: bottomDropdown
    property alias moreButton: moreButton
    property alias menu: menu
    property alias tile: tile
    property alias preview: preview
    property alias holdButton: holdButton
    property alias languageView: languageView
    property alias squareButton: squareButton
    function primaryButton() { return typeButtons.itemAt(0) }

    ObservableValue { id: priority; value: "medium" }
    ObservableValue { id: reminder; value: null }
    ObservableValue { id: startsAt; value: new Date(2026, 2, 7, 9, 5) }
    ObservableValue { id: today; value: new Date() }

    component Heading: Text {
        color: ThemeProvider.secondaryForeground
        font.family: ThemeProvider.semiBoldFamily
        font.pixelSize: 12
        textFormat: Text.PlainText
    }

    Item {
        id: pages
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }
        Flow {
            id: flow
            x: 16
            y: 16
            width: scene.width - 32
            spacing: 16

            Heading { width: flow.width; text: "Buttons · " + ThemeProvider.breakpoint(scene.width) }
            Repeater {
                id: typeButtons
                model: ["primary", "secondary", "ghost", "danger"]
                // The four looks in the enum's order.
                AppButton { required property string modelData; required property int index; text: modelData; type: index; onClicked: {} }
            }
            AppButton { text: "Large"; size: AppButtonModel.Large; onClicked: {} }
            AppButton { text: "Small"; size: AppButtonModel.Small; type: AppButtonModel.Secondary; onClicked: {} }
            AppButton { text: "Disabled" }
            AppButton { text: "Loading"; isLoading: true; onClicked: {} }
            AppButton { id: squareButton; icon: "add"; isSquare: true; tooltip: "Add a task"; onClicked: {} }
            AppButton { icon: "delete"; text: "Delete"; type: AppButtonModel.Danger; size: AppButtonModel.Small; onClicked: {} }
            AppButton { id: moreButton; icon: "more_vert"; isSquare: true; type: AppButtonModel.Secondary; onClicked: menu.show(menuItems) }
            AppHoldButton { id: holdButton; width: 260; label: "Hold to clear all data"; holdDuration: 2000 }
            AppHoldButton { width: 120; label: "x"; isLoading: true }

            Heading { width: flow.width; text: "Surfaces" }
            AppCard {
                id: tile
                width: 220
                onTapped: {}
                onLongPressed: preview.show(previewItems, 8)
                Column {
                    spacing: 6
                    Text { text: "<b>Plan the week</b>"; textFormat: Text.PlainText; color: ThemeProvider.textColor; font.pixelSize: 15 }
                    Row { spacing: 6; AppBadge { label: "High"; color: "#FFF44336" } AppBadge { label: "Done"; color: "#FFFFFFFF" } }
                }
            }
            AppCard { width: 160; shadowColor: "transparent"; Text { text: "No shadow"; color: ThemeProvider.textColor } }
            AppCard { width: 160; color: "#FF2FA866"; Text { text: "Coloured"; color: "white" } }
            AppChip { label: "Selected"; selected: true; onDeleteClicked: {} }
            AppChip { label: "Chip"; onTapped: {} }
            AppBadge { label: "Green"; color: "#FF2FA866" }
            AppBadge { label: "Orange"; color: "#FFFF9800" }
            AppCountBadge { count: 3; AppButton { icon: "calendar"; isSquare: true; type: AppButtonModel.Secondary; onClicked: {} } }
            AppCountBadge { count: 0; AppButton { icon: "calendar"; isSquare: true; type: AppButtonModel.Secondary; onClicked: {} } }
            IconContainer { icon: "settings"; color: "#FF2FA866" }
            IconContainer { icon: "palette"; color: "#FFFF9800" }
            LinearMultiColorProgress { width: 200; colors: ["#FF4CAF50", "#FFFF9800", "#FFF44336"] }
            BlurContainer {
                color: ThemeProvider.dark ? Qt.rgba(0.1, 0.1, 0.1, 0.6) : Qt.rgba(1, 1, 1, 0.6)
                Row { spacing: 8; AppIcon { name: "calendar" } AppIcon { name: "schedule" } AppIcon { name: "settings" } }
            }
            Repeater {
                model: 3
                AppStaggeredIn {
                    required property int index
                    key: "gallery-" + index + "-" + ThemeProvider.dark + scene.width
                    index: index
                    width: 80
                    height: 32
                    Rectangle { width: 80; height: 32; radius: 12; color: ThemeProvider.surfaceVariant }
                }
            }

            Heading { width: flow.width; text: "Inputs" }
            WithTitle {
                width: Math.min(flow.width, 300)
                title: "Title"
                isRequired: true
                AppTextField { width: parent.width; hint: "What needs doing?"; maxLines: 1 }
            }
            WithTitle {
                width: Math.min(flow.width, 300)
                title: "Description"
                AppTextField { width: parent.width; text: "First line\nSecond line"; hint: "Details" }
            }
            AppTextField {
                id: invalid
                width: Math.min(flow.width, 300)
                hint: "Project name"
                errorText: "Enter a name"
            }
            Column {
                width: Math.min(flow.width, 300)
                AppSwitchTile {
                    width: parent.width
                    label: "Reminders"
                    value: true
                    icon: Component { IconContainer { icon: "schedule"; color: "#FF2FA866" } }
                }
                AppSwitchTile { width: parent.width; label: "Off switch"; value: false }
                AppCheckboxTile { width: parent.width; label: "Ticked"; value: true }
                AppCheckboxTile { width: parent.width; label: "Not ticked"; value: false }
            }
            AppSegmentedControl {
                width: Math.min(flow.width, 300)
                value: "list"
                segments: [{ value: "list", icon: "calendar", label: "List" }, { value: "board", icon: "edit", label: "Board" }]
            }
            AppSlider { width: Math.min(flow.width, 300); label: "Zoom"; value: 42.5 }
            AppDropdown {
                width: 200
                valueNotifier: priority
                items: [{ value: "low", label: "Low" }, { value: "medium", label: "Medium" }, { value: "high", label: "High" }]
            }
            AppDropdown {
                width: 150
                initialValue: "nothing"
                items: [{ value: "a", label: "A" }]
                placeholder: Component { Text { text: "Choose…"; color: ThemeProvider.hint; textFormat: Text.PlainText } }
            }
            DateTimePicker { width: 240; valueNotifier: startsAt; selectDateText: "Select date" }
            DateTimePicker {
                width: 240
                valueNotifier: today
                todayTime: t => "Today at " + t
                yesterdayTime: t => "Yesterday at " + t
                tomorrowTime: t => "Tomorrow at " + t
            }
        }
        AppDropdown {
            id: bottomDropdown
            x: 16
            y: scene.height - height - 16
            width: 220
            valueNotifier: reminder
            items: [{ value: null, label: "None" }, { value: 5, label: "5 minutes" }, { value: 15, label: "15 minutes" },
                    { value: 60, label: "1 hour" }]
        }
    }
    ContextMenuOverlay { id: menu; anchor: moreButton }
    PreviewContextMenuOverlay { id: preview; anchor: tile }
    readonly property var menuItems: [{ icon: "edit", label: "Edit" }, { icon: "delete", label: "Delete" }]
    readonly property var previewItems: [{ icon: "edit", label: "Edit" }, { icon: "delete", label: "Delete", color: "#FFF44336" }]

    AppModalHost { id: host; anchors.fill: parent; backdrop: pages }
    LanguageView { id: languageView }

    Component {
        id: confirm
        AppModalBody {
            title: "Delete this task? It cannot be restored afterwards, not even from the archive"
            Text { text: "The task and its reminders go away."; color: ThemeProvider.textColor; wrapMode: Text.Wrap; textFormat: Text.PlainText }
            AppButton { text: "Delete"; type: AppButtonModel.Danger; size: AppButtonModel.Large; onClicked: {} }
            AppButton { text: "Cancel"; type: AppButtonModel.Secondary; size: AppButtonModel.Large; onClicked: {} }
        }
    }
    Component {
        id: editor
        Column {
            AppModalAppBar { width: parent.width; title: "New task"; AppButton { text: "Save"; size: AppButtonModel.Small; onClicked: {} } }
            Item { width: 1; height: 12 }
            AppTextField { x: 16; width: parent.width - 32; hint: "Title"; maxLines: 1 }
            Item { width: 1; height: 16 }
        }
    }
    Component { id: datePicker; AppDatePickerDialog {} }
    Component { id: timePicker; AppTimePickerDialog {} }
    function openDatePicker() {
        return ModalPresenter.showAppModal(datePicker, { title: "Select date", firstDate: new Date(2021, 5, 11),
            lastDate: new Date(2031, 5, 9), initialDate: new Date(2026, 5, 10), okText: "OK", cancelText: "Cancel" })
    }
    function openTimePicker() {
        return ModalPresenter.showAppModal(timePicker, { title: "Select time", hour: 14, minute: 30, okText: "OK", cancelText: "Cancel" })
    }
    function openConfirm() { return ModalPresenter.showAppModal(confirm, {}) }
    function openEditor() { return ModalPresenter.view(editor, {}) }
}
