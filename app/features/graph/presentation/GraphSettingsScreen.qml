pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The graph's settings page (the route "/graph/settings"): labels, colour mode and the four forces over working
// copies of the page's values (a graphSettingsResult). OK closes it with them, any other way out with nothing;
// Reset puts the defaults back and keeps the page open.
Column {
    id: page
    objectName: "graphSettingsScreen"
    property ModalRoute modalRoute: null
    property alias initial: settings.result
    readonly property alias model: settings
    readonly property var texts: LocaleChanger.localizations
    readonly property var forceLabels: [texts.centerForce, texts.repealForce, texts.linkForce, texts.linkDistance]

    GraphSettingsModel { id: settings }

    AppModalAppBar {
        width: page.width
        title: page.texts.settings
        AppButton {
            objectName: "graphSettingsReset"
            text: page.texts.reset
            type: AppButtonModel.Ghost
            size: AppButtonModel.Small
            onClicked: settings.reset()
        }
    }
    Column {
        x: 16
        width: page.width - 32
        topPadding: 16
        bottomPadding: 16 + Qt.inputMethod.keyboardRectangle.height
        spacing: 12

        AppText {
            role: TextRole.TitleMedium
            font.weight: Font.Bold
            text: page.texts.display
        }
        AppCheckboxTile {
            objectName: "graphShowLabels"
            width: parent.width
            label: page.texts.showLabels
            value: settings.showLabels
            onChanged: on => settings.showLabels = on
        }
        AppSegmentedControl {
            objectName: "graphColorMode"
            width: parent.width
            segments: [{ value: GraphColorMode.Priority, icon: "flag", label: page.texts.priorityLabel },
                       { value: GraphColorMode.Status, icon: "label", label: page.texts.status }]
            value: settings.colorMode
            onValuePicked: mode => settings.colorMode = mode
        }
        AppText {
            role: TextRole.TitleMedium
            font.weight: Font.Bold
            text: page.texts.physics
        }
        Repeater {
            model: [GraphSettingsModel.CenterForce, GraphSettingsModel.RepealForce, GraphSettingsModel.LinkForce,
                    GraphSettingsModel.LinkDistance]
            AppSlider {
                required property int modelData
                objectName: "graphForceSlider_" + modelData
                width: page.width - 32
                label: page.forceLabels[modelData]
                min: 0
                max: 100
                divisions: 100
                value: settings.positions[modelData]
                onMoved: position => settings.moveSlider(modelData, position)
            }
        }
        Item { width: 1; height: 4 }
        AppButton {
            objectName: "graphSettingsOk"
            width: parent.width
            text: page.texts.ok
            size: AppButtonModel.Large
            onClicked: page.modalRoute.pop(settings.result)
        }
    }
}
