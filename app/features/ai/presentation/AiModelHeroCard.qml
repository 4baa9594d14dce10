pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The large card of the model in use, or of the one to recommend while none of its kind is selected, with its
// main action: delete when in use, cancel while downloading, select once downloaded, else download.
Rectangle {
    id: hero
    required property aiModelCard card
    property bool speech: false
    readonly property var texts: LocaleChanger.localizations
    readonly property bool inUse: card.status === AiModelStatus.InUse
    readonly property color violet: "#FF9D8CF0"

    signal downloadClicked()
    signal cancelClicked()
    signal selectClicked()
    signal deleteClicked()

    implicitHeight: body.implicitHeight + 36
    radius: 20
    color: ThemeProvider.surface
    border.width: 1
    border.color: inUse ? violet : Qt.alpha(ThemeProvider.secondaryForeground, 80 / 255)

    Column {
        id: body
        x: 18
        y: 18
        width: hero.width - 36
        spacing: 12

        Row {
            spacing: 8
            AppIcon { name: "sparkle"; size: 16; color: hero.violet; anchors.verticalCenter: parent.verticalCenter }
            AppText {
                objectName: "heroLabel"
                role: TextRole.Caption
                color: hero.violet
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.letterSpacing: 0.8
                font.capitalization: Font.AllUppercase
                text: hero.inUse ? hero.texts.aiInUse : hero.texts.aiRecommended
            }
        }
        AiModelInfo {
            objectName: "heroInfo"
            width: body.width
            card: hero.card
            speech: hero.speech
            titleSize: 22
        }
        AppText {
            objectName: "heroFailure"
            visible: hero.card.failure !== ""
            width: body.width
            role: TextRole.Caption
            tone: TextTone.Error
            font.pixelSize: 13
            wrapMode: Text.Wrap
            text: hero.card.failure
        }
        AppText {
            objectName: "heroUnsupported"
            visible: hero.card.status === AiModelStatus.Unsupported
            width: body.width
            role: TextRole.Caption
            tone: TextTone.Secondary
            font.pixelSize: 13
            text: hero.texts.aiModelUnsupported
        }
        Loader {
            width: body.width
            sourceComponent: hero.inUse ? inUseActions
                           : hero.card.status === AiModelStatus.Downloading ? downloading
                           : hero.card.status === AiModelStatus.Downloaded ? selectAction
                           : hero.card.status === AiModelStatus.Unsupported ? (hero.card.downloaded ? deleteOnly : null)
                           : downloadAction
        }
    }

    Component {
        id: inUseActions
        Item {
            implicitHeight: Math.max(badge.height, deleteButton.height)
            AppBadge {
                id: badge
                objectName: "heroInUseBadge"
                anchors.verticalCenter: parent.verticalCenter
                label: hero.texts.aiInUseStatus
                color: "#FF6CC497"
            }
            AppButton {
                id: deleteButton
                objectName: "heroDeleteButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                type: AppButtonModel.Danger
                size: AppButtonModel.Small
                text: hero.texts.delete
                onClicked: hero.deleteClicked()
            }
        }
    }
    Component {
        id: downloading
        Item {
            implicitHeight: cancelButton.height
            AiDownloadProgress {
                objectName: "heroProgress"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - cancelButton.width - 8
                value: hero.card.progress
            }
            AppButton {
                id: cancelButton
                objectName: "heroCancelButton"
                anchors.right: parent.right
                icon: "close"
                isSquare: true
                type: AppButtonModel.Secondary
                size: AppButtonModel.Medium
                tooltip: hero.texts.cancel
                onClicked: hero.cancelClicked()
            }
        }
    }
    Component {
        id: selectAction
        AppButton {
            objectName: "heroSelectButton"
            type: AppButtonModel.Primary
            size: AppButtonModel.Large
            text: hero.texts.aiSelect
            onClicked: hero.selectClicked()
        }
    }
    Component {
        id: downloadAction
        AppButton {
            objectName: "heroDownloadButton"
            type: AppButtonModel.Primary
            size: AppButtonModel.Large
            text: hero.texts.aiDownloadSize(hero.card.size)
            onClicked: hero.downloadClicked()
        }
    }
    Component {
        id: deleteOnly
        AppButton {
            objectName: "heroDeleteButton"
            type: AppButtonModel.Danger
            size: AppButtonModel.Small
            text: hero.texts.delete
            onClicked: hero.deleteClicked()
        }
    }
}
