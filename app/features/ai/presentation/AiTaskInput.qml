pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The assistant's pane of the task create form: a phrase ("Call with Peter tomorrow at 10 for an hour") and the
// button that turns it into a proposal for the form. Empty while no task model is ready. A parsed phrase is
// handed to `parsed` and the field cleared; a failure shows a line under the field and keeps the phrase.
//
//   AiTaskInput { defaultStart: editor.startedAt.value; onParsed: proposal => editor.fillFromProposal(proposal) }
Item {
    id: input
    property alias defaultStart: inputModel.defaultStart
    readonly property alias model: inputModel
    readonly property var texts: LocaleChanger.localizations
    signal parsed(var proposal)

    implicitHeight: inputModel.available ? column.implicitHeight : 0
    visible: inputModel.available

    function parse(): void { inputModel.parse(phraseField.text) }
    function focusPhrase(): void { phraseField.inputItem.forceActiveFocus() }

    AiTaskInputModel {
        id: inputModel
        onParsed: proposal => {
            phraseField.text = ""
            input.parsed(proposal)
        }
    }

    Column {
        id: column
        width: input.width
        spacing: 4
        WithTitle {
            width: column.width
            title: input.texts.aiDescribeTask
            AppTextField {
                id: phraseField
                objectName: "aiPhraseField"
                width: column.width
                hint: input.texts.aiDescribeTaskHint
                maxLines: 2
                readOnly: inputModel.busy
                keepsFocusOnTapOutside: true
                suffix: Component {
                    Item {
                        implicitWidth: inputModel.busy ? 26 : parseButton.width + 6
                        implicitHeight: Math.max(parseButton.height, 20)
                        AppSpinner {
                            visible: inputModel.busy
                            anchors.centerIn: parent
                            size: 20
                            strokeWidth: 2
                        }
                        AppButton {
                            id: parseButton
                            objectName: "aiParseButton"
                            visible: !inputModel.busy
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "sparkle"
                            isSquare: true
                            type: AppButtonModel.Secondary
                            size: AppButtonModel.Medium
                            onClicked: input.parse()
                        }
                    }
                }
            }
        }
        AppText {
            objectName: "aiInputFailure"
            visible: inputModel.failure !== AiTaskInputModel.None
            width: column.width
            wrapMode: Text.Wrap
            role: TextRole.Caption
            tone: TextTone.Error
            text: inputModel.failure === AiTaskInputModel.Parse ? input.texts.aiParseFailed
                : inputModel.failure === AiTaskInputModel.Microphone ? input.texts.aiSpeechUnavailable
                : inputModel.failure === AiTaskInputModel.Transcribe ? input.texts.aiTranscribeFailed : ""
        }
    }
}
