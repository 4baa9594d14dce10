pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One of the other models of a kind: its information, the bar while it downloads, why its last download failed,
// and at the end its action: cancel while downloading, select and delete once downloaded, else download.
Item {
    id: row
    required property string name
    required property aiModelCard card
    property bool speech: false
    readonly property var texts: LocaleChanger.localizations
    readonly property int status: card.status

    signal downloadClicked()
    signal cancelClicked()
    signal selectClicked()
    signal deleteClicked()

    implicitHeight: Math.max(column.implicitHeight, actions.implicitHeight) + 28

    Column {
        id: column
        x: 16
        y: 14
        width: actions.x - 8 - x
        spacing: 8
        AiModelInfo { width: column.width; card: row.card; speech: row.speech }
        AiDownloadProgress {
            objectName: "rowProgress"
            visible: row.status === AiModelStatus.Downloading
            width: column.width
            value: row.card.progress
        }
        AppText {
            objectName: "rowFailure"
            visible: row.card.failure !== ""
            width: column.width
            role: TextRole.Caption
            tone: TextTone.Error
            font.pixelSize: 12
            wrapMode: Text.Wrap
            text: row.card.failure
        }
        AppText {
            objectName: "rowUnsupported"
            visible: row.status === AiModelStatus.Unsupported
            width: column.width
            role: TextRole.Caption
            tone: TextTone.Secondary
            font.pixelSize: 12
            wrapMode: Text.Wrap
            text: row.texts.aiModelUnsupported
        }
    }
    Column {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 14
        spacing: 4
        AppButton {
            objectName: "rowCancelButton"
            visible: row.status === AiModelStatus.Downloading
            anchors.right: parent.right
            icon: "close"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            tooltip: row.texts.cancel
            onClicked: row.cancelClicked()
        }
        AppButton {
            objectName: "rowSelectButton"
            visible: row.status === AiModelStatus.Downloaded
            anchors.right: parent.right
            type: AppButtonModel.Ghost
            size: AppButtonModel.Small
            text: row.texts.aiSelect
            onClicked: row.selectClicked()
        }
        AppButton {
            objectName: "rowDeleteButton"
            visible: row.status === AiModelStatus.Downloaded
                     || (row.status === AiModelStatus.Unsupported && row.card.downloaded)
                     || (row.status === AiModelStatus.NotDownloaded && row.card.partial)
            anchors.right: parent.right
            icon: "delete"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            tooltip: row.texts.delete
            onClicked: row.deleteClicked()
        }
        AppButton {
            objectName: "rowDownloadButton"
            visible: row.status === AiModelStatus.NotDownloaded
            anchors.right: parent.right
            icon: "download"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            tooltip: row.texts.aiDownload
            onClicked: row.downloadClicked()
        }
    }
}
