pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The assistant's pane of the task create form: a phrase ("Call with Peter tomorrow at 10 for an hour"), typed or
// dictated (the microphone toggle, while a speech model is ready), and the button that turns it into a proposal
// for the form. Empty while no task model is ready. A dictation's transcript replaces the phrase and is parsed at
// once. A parsed phrase is handed to `parsed` and the field cleared; a failure shows a line under the field and
// keeps the phrase.
//
//   AiTaskInput { defaultStart: editor.startedAt.value; onParsed: proposal => editor.fillFromProposal(proposal) }
Item {
    id: input
    property alias defaultStart: inputModel.defaultStart
    readonly property alias model: inputModel
    readonly property var texts: LocaleChanger.localizations
    signal parsed(taskProposal proposal)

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
        onTranscribed: text => {
            phraseField.text = text
            input.parse()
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
                readOnly: inputModel.busy || inputModel.recording
                keepsFocusOnTapOutside: true
                suffix: Component {
                    Item {
                        implicitWidth: inputModel.busy ? 26 : buttons.width + 6
                        implicitHeight: Math.max(buttons.height, 20)
                        AppSpinner {
                            visible: inputModel.busy
                            anchors.centerIn: parent
                            size: 20
                            strokeWidth: 2
                        }
                        Row {
                            id: buttons
                            visible: !inputModel.busy
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            AppButton {
                                objectName: "aiDictateButton"
                                visible: inputModel.dictationAvailable
                                // Red while recording, so that the way to stop stands out.
                                content: Component {
                                    AppIcon {
                                        name: inputModel.recording ? "stop_circle" : "mic_outlined"
                                        color: inputModel.recording ? "#E5484D" : ThemeProvider.iconColor
                                        size: 20
                                    }
                                }
                                tooltip: inputModel.recording ? input.texts.aiStopDictation : input.texts.aiDictate
                                isSquare: true
                                type: AppButtonModel.Secondary
                                size: AppButtonModel.Medium
                                onClicked: inputModel.toggleRecording()
                            }
                            AppButton {
                                objectName: "aiParseButton"
                                enabled: !inputModel.recording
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
                : inputModel.failure === AiTaskInputModel.NoMicrophone ? input.texts.aiNoMicrophone
                : inputModel.failure === AiTaskInputModel.Transcribe ? input.texts.aiTranscribeFailed : ""
        }
    }
}
