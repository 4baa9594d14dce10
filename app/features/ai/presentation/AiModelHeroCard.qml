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
    readonly property int status: card.status
    readonly property bool inUse: status === AiModelStatus.InUse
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
            visible: hero.status === AiModelStatus.Unsupported
            width: body.width
            role: TextRole.Caption
            tone: TextTone.Secondary
            font.pixelSize: 13
            text: hero.texts.aiModelUnsupported
        }
        // The action area: the first case that applies.
        Item {
            width: body.width
            implicitHeight: hero.inUse ? Math.max(badge.height, inUseDelete.height)
                          : hero.status === AiModelStatus.Downloading ? cancelButton.height
                          : hero.status === AiModelStatus.Downloaded ? selectButton.height
                          : hero.status === AiModelStatus.Unsupported ? (hero.card.downloaded ? deleteOnly.height : 0)
                          : downloadButton.height
            AppBadge {
                id: badge
                objectName: "heroInUseBadge"
                visible: hero.inUse
                anchors.verticalCenter: parent.verticalCenter
                label: hero.texts.aiInUseStatus
                color: "#FF6CC497"
            }
            AppButton {
                id: inUseDelete
                objectName: "heroDeleteButton"
                visible: hero.inUse
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                type: AppButtonModel.Danger
                size: AppButtonModel.Small
                text: hero.texts.delete
                onClicked: hero.deleteClicked()
            }
            AiDownloadProgress {
                objectName: "heroProgress"
                visible: hero.status === AiModelStatus.Downloading
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - cancelButton.width - 8
                value: hero.card.progress
            }
            AppButton {
                id: cancelButton
                objectName: "heroCancelButton"
                visible: hero.status === AiModelStatus.Downloading
                anchors.right: parent.right
                icon: "close"
                isSquare: true
                type: AppButtonModel.Secondary
                size: AppButtonModel.Medium
                tooltip: hero.texts.cancel
                onClicked: hero.cancelClicked()
            }
            AppButton {
                id: selectButton
                objectName: "heroSelectButton"
                visible: hero.status === AiModelStatus.Downloaded
                type: AppButtonModel.Primary
                size: AppButtonModel.Large
                text: hero.texts.aiSelect
                onClicked: hero.selectClicked()
            }
            AppButton {
                id: downloadButton
                objectName: "heroDownloadButton"
                visible: hero.status === AiModelStatus.NotDownloaded
                type: AppButtonModel.Primary
                size: AppButtonModel.Large
                text: hero.texts.aiDownloadSize(hero.card.size)
                onClicked: hero.downloadClicked()
            }
            AppButton {
                id: deleteOnly
                objectName: "heroDeleteButton"
                visible: (hero.status === AiModelStatus.Unsupported && hero.card.downloaded)
                         || (hero.status === AiModelStatus.NotDownloaded && hero.card.partial)
                // Beside the download button when both show.
                anchors.right: hero.status === AiModelStatus.NotDownloaded ? parent.right : undefined
                anchors.verticalCenter: hero.status === AiModelStatus.NotDownloaded ? parent.verticalCenter : undefined
                type: AppButtonModel.Danger
                size: AppButtonModel.Small
                text: hero.texts.delete
                onClicked: hero.deleteClicked()
            }
        }
    }
}
