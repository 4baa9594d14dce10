pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The on-device models of one kind: the model in use (or the one to recommend) in a large card, then the other
// models under a tier filter, each downloaded, cancelled, selected and deleted in place. The route
// "/settings/ai": a 480 x 720 dialog on the desktop breakpoint, a full page on mobile. A download goes on when
// the screen closes and shows again when it opens.
Rectangle {
    id: screen
    objectName: "aiSettingsScreen"
    property ModalRoute modalRoute: null
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: models
    readonly property bool speech: models.kind === AiSettingsScreenModel.Speech

    implicitHeight: 720
    color: ThemeProvider.surface
    clip: true

    AiSettingsScreenModel { id: models }

    // A control that Tab reaches above or below what the page shows scrolls into view, clear of the title bar.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: {
        for (let item = focusedItem; item !== null; item = item.parent) {
            if (item !== flick.column) continue
            FocusReveal.reveal(focusedItem, titleBar.height + 8)
            return
        }
    }

    readonly property var chips: [
        { tier: AiSettingsScreenModel.All, label: texts.aiFilterAll, name: "filterAll" },
        { tier: AiSettingsScreenModel.Fast, label: texts.aiFilterFast, name: "filterFast" },
        { tier: AiSettingsScreenModel.Balanced, label: texts.aiFilterBalanced, name: "filterBalanced" },
        { tier: AiSettingsScreenModel.Accurate, label: texts.aiFilterAccurate, name: "filterAccurate" }
    ]

    SettingsScrollView {
        id: flick
        objectName: "aiSettingsFlickable"
        anchors.fill: parent
        topInset: titleBar.height
        bottomInset: 32

        AppSegmentedControl {
            objectName: "aiKindSwitch"
            width: flick.column.width
            segments: [
                { value: AiSettingsScreenModel.Task, icon: "task_done", label: screen.texts.aiTaskModels },
                { value: AiSettingsScreenModel.Speech, icon: "mic_outlined", label: screen.texts.aiSpeechModels }
            ]
            value: models.kind
            onValuePicked: value => models.kind = value
        }
        Item { width: 1; height: 14 }
        AppText {
            objectName: "aiKindDescription"
            width: flick.column.width
            role: TextRole.Content
            tone: TextTone.Secondary
            font.pixelSize: 14
            wrapMode: Text.Wrap
            text: screen.speech ? screen.texts.aiSpeechModelsDescription : screen.texts.aiTaskModelsDescription
        }
        AppText {
            objectName: "aiActionError"
            visible: models.actionError !== ""
            width: flick.column.width
            topPadding: 8
            role: TextRole.Caption
            tone: TextTone.Error
            wrapMode: Text.Wrap
            text: models.actionError
        }
        Item { width: 1; height: 16 }
        AiModelHeroCard {
            objectName: "aiHeroCard"
            width: flick.column.width
            card: models.hero
            speech: screen.speech
            onDownloadClicked: models.download(card.name)
            onCancelClicked: models.cancel(card.name)
            onSelectClicked: models.select(card.name)
            onDeleteClicked: models.deleteModel(card.name)
        }
        Item { width: 1; height: 28 }
        AppText {
            width: flick.column.width
            role: TextRole.Caption
            tone: TextTone.Secondary
            font.pixelSize: 13
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            font.capitalization: Font.AllUppercase
            text: screen.texts.aiOtherModels
        }
        Item { width: 1; height: 10 }
        Flow {
            width: flick.column.width
            spacing: 8
            Repeater {
                model: screen.chips
                AppChip {
                    required property var modelData
                    objectName: modelData.name
                    label: modelData.label
                    selected: models.tier === modelData.tier
                    onTapped: models.tier = modelData.tier
                }
            }
        }
        Item { width: 1; height: 12; visible: others.count > 0 }
        Rectangle {
            objectName: "aiOtherModels"
            visible: others.count > 0
            width: flick.column.width
            height: list.height
            radius: 18
            color: ThemeProvider.surface
            Column {
                id: list
                width: parent.width
                Repeater {
                    id: others
                    model: models.rows
                    delegate: Column {
                        id: entry
                        required property int index
                        required property string name
                        required property aiModelCard card
                        width: list.width
                        Rectangle {
                            visible: entry.index > 0
                            width: entry.width
                            height: 1
                            color: ThemeProvider.secondaryForeground
                        }
                        AiModelRow {
                            objectName: "aiModelRow_" + entry.name
                            width: entry.width
                            name: entry.name
                            card: entry.card
                            speech: screen.speech
                            onDownloadClicked: models.download(entry.name)
                            onCancelClicked: models.cancel(entry.name)
                            onSelectClicked: models.select(entry.name)
                            onDeleteClicked: models.deleteModel(entry.name)
                        }
                    }
                }
            }
        }
    }
    AppPageTitleBar {
        id: titleBar
        objectName: "aiSettingsTitleBar"
        flickable: flick
        title: screen.texts.aiAssistant
        color: ThemeProvider.surface
        AppBackButton {
            objectName: "aiSettingsBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
