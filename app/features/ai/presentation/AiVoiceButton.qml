pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The floating voice button of the home shell, `size` high (64 on the desktop, 36 in the mobile page bar). Idle it
// is a breathing green pill with a microphone (a sparkle while the assistant is not set up); a tap records, and the
// pill grows red with a live waveform, the elapsed time and rippling rings; the next tap (or 30 s) turns it into
// "Creating task…" while the speech becomes a task, and the create form opens with it. A tap while a model is not
// ready opens the AI settings. Failures say what went wrong in a snack bar.
//
//   AiVoiceButton { size: 64 }
Item {
    id: root
    property real size: 64
    readonly property alias model: voice
    readonly property var texts: LocaleChanger.localizations

    objectName: "voiceButton"
    implicitWidth: pillWidth
    implicitHeight: size
    width: pillWidth
    height: size

    AiVoiceButtonModel {
        id: voice
        onSettingsRequested: Navigator.showModal("/settings/ai")
        onFailed: message => snackBar.show(message === AiVoiceButtonModel.SpeechUnavailable ? root.texts.aiSpeechUnavailable
                                           : message === AiVoiceButtonModel.NoMicrophone ? root.texts.aiNoMicrophone
                                           : message === AiVoiceButtonModel.TranscribeFailed ? root.texts.aiTranscribeFailed
                                           : root.texts.aiParseFailed)
        onProposalReady: proposal => Navigator.showModal("/todos/create", { initialTask: proposal })
    }
    // Out of sight (the chats page, the shell gone): a recording stops and its file goes; a pending task is dropped.
    onVisibleChanged: if (!visible) voice.abandon()

    readonly property bool idle: voice.stage === AiVoiceButtonModel.Idle
    readonly property bool recording: voice.stage === AiVoiceButtonModel.Recording
    readonly property bool working: voice.stage === AiVoiceButtonModel.Working
    // The stage's gradient (top-left to bottom-right) and glow.
    readonly property color lightColor: recording ? "#FF8A80" : working ? "#7FD6C4" : "#8FE0B0"
    readonly property color darkColor: recording ? "#E5484D" : working ? "#1F8A74" : "#238F55"
    readonly property color glowColor: recording ? "#FF6B6B" : working ? "#2FAE94" : "#3DBD79"
    readonly property real targetWidth: recording ? 248 : working ? 212 : size

    // The pill grows and shrinks with a small overshoot.
    property real pillWidth: targetWidth
    Behavior on pillWidth { NumberAnimation { duration: 420; easing.type: Easing.OutBack } }

    property bool hovered: false
    property bool pressed: false
    scale: pressed ? 0.95 : hovered && idle ? 1.06 : 1
    Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

    // The idle glow breathes, 3 s up and 3 s down, while the button shows and the user is at the window (a few
    // seconds after the last input); otherwise it comes to rest at its middle. Every frame of it redraws the window,
    // which without a GPU costs whole cores for a user who is not looking.
    UserActivity { id: activity; objectName: "voiceActivity"; target: root }
    readonly property bool breathing: root.visible && root.idle && activity.recent
    // Where the breath is in its cycle: 0 is the faintest, 0.5 the strongest, 0.25 and 0.75 the middle.
    property real breathPhase: 0.25
    readonly property real breath: {
        const p = root.breathPhase - Math.floor(root.breathPhase)
        const t = p < 0.5 ? 2 * p : 2 - 2 * p
        return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2  // InOutCubic
    }
    NumberAnimation {
        id: breathCycle
        objectName: "voiceBreathCycle"
        target: root
        property: "breathPhase"
        duration: 6000
        loops: Animation.Infinite
    }
    // From where the breath stopped on to the next middle, at the cycle's pace.
    NumberAnimation { id: breathRest; objectName: "voiceBreathRest"; target: root; property: "breathPhase" }
    function followBreathing(): void {
        const p = root.breathPhase - Math.floor(root.breathPhase)
        if (breathing) {
            breathRest.stop()
            breathCycle.from = p
            breathCycle.to = p + 1
            breathCycle.restart()
            return
        }
        if (!breathCycle.running) return
        breathCycle.stop()
        const rest = p <= 0.25 ? 0.25 : p <= 0.75 ? 0.75 : 1.25
        if (!visible) {
            breathPhase = rest
            return
        }
        breathRest.from = p
        breathRest.to = rest
        breathRest.duration = Math.max(1, Math.round((rest - p) * breathCycle.duration))
        breathRest.restart()
    }
    onBreathingChanged: followBreathing()
    Component.onCompleted: followBreathing()
    readonly property real glowStrength: idle ? breath : 1
    // The frames of the recording's and the working stage's drawings: 0 to 1 every 1.6 s.
    property real tick: 0
    NumberAnimation on tick {
        from: 0
        to: 1
        duration: 1600
        loops: Animation.Infinite
        running: !root.idle
    }

    AiVoiceBodyPainter {
        x: -margin
        y: -margin
        width: root.width + 2 * margin
        height: root.height + 2 * margin
        margin: 64
        bodyWidth: root.width
        bodyHeight: root.size
        light: root.lightColor
        dark: root.darkColor
        glow: root.glowColor
        glowAlpha: Math.round(70 * root.glowStrength + 90 + (root.hovered ? 40 : 0))
        breath: root.glowStrength
        rippling: root.recording
        tick: root.tick
        level: voice.levels.length > 0 ? voice.levels[voice.levels.length - 1] : 0
    }

    // One stage's content: it fades and scales in (ease-out) and out (ease-in) over 420 ms.
    component StageContent: Item {
        id: content
        property bool shown
        anchors.verticalCenter: parent.verticalCenter
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.85
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 420; easing.type: content.shown ? Easing.OutCubic : Easing.InCubic } }
        Behavior on scale { NumberAnimation { duration: 420; easing.type: content.shown ? Easing.OutCubic : Easing.InCubic } }
    }

    Item {
        id: contentClip
        width: root.width
        height: root.size
        clip: true

        StageContent {
            shown: root.idle
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.size
            height: root.size
            AppIcon {
                objectName: root.model.modelsReady ? "voiceMicIcon" : "voiceSparkleIcon"
                anchors.centerIn: parent
                name: root.model.modelsReady ? "mic_outlined" : "sparkle"
                color: "white"
                size: root.size * 30 / 64
            }
        }
        // Laid out at the stage's final width from the start, so nothing reflows while the pill grows.
        StageContent {
            objectName: "voiceRecordingContent"
            shown: root.recording
            x: (root.width - width) / 2
            width: 248
            height: root.size
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 18
                spacing: 12
                Rectangle {
                    objectName: "voiceDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: Qt.rgba(1, 1, 1, Math.round((0.45 * Math.sin(2 * Math.PI * root.tick) + 0.55) * 255) / 255)
                }
                AiVoiceWavePainter {
                    objectName: "voiceWave"
                    anchors.verticalCenter: parent.verticalCenter
                    // What the dot, the time, the stop square, the gaps and the 18-px ends leave; the time is as
                    // wide as "0:00" in tabular figures, whatever it shows.
                    width: 248 - 2 * 18 - 10 - 14 - 3 * 12 - elapsed.width
                    height: 32
                    levels: voice.levels
                    tick: root.tick
                }
                // The elapsed time in tabular figures: each digit in a cell as wide as the widest one, so the time
                // and the waveform beside it hold still while the seconds count (the font's own digits differ).
                Row {
                    id: elapsed
                    objectName: "voiceElapsed"
                    property string text: voice.elapsedText
                    anchors.verticalCenter: parent.verticalCenter
                    width: 3 * figures.digitWidth + figures.advanceWidth(":")
                    Repeater {
                        model: elapsed.text.split("")
                        Text {
                            required property string modelData
                            width: modelData >= "0" && modelData <= "9" ? figures.digitWidth : implicitWidth
                            horizontalAlignment: Text.AlignHCenter
                            font: figures.font
                            color: "white"
                            text: modelData
                        }
                    }
                }
                Rectangle {
                    objectName: "voiceStop"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 3
                    color: "white"
                }
            }
            AppText {
                id: timeStyle
                visible: false
                role: TextRole.TitleSmall
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            FontMetrics {
                id: figures
                font: timeStyle.font
                readonly property real digitWidth: Math.max(...("0123456789".split("").map(d => figures.advanceWidth(d))))
            }
        }
        StageContent {
            objectName: "voiceWorkingContent"
            shown: root.working
            x: (root.width - width) / 2
            width: 212
            height: root.size
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                spacing: 12
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    AiVoiceSpinnerPainter {
                        anchors.fill: parent
                        tick: root.tick
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        name: "sparkle"
                        color: "white"
                        size: 14
                    }
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 212 - 2 * 16 - 32 - 12
                    role: TextRole.TitleSmall
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: root.texts.aiCreatingTask
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.working ? Qt.ArrowCursor : Qt.PointingHandCursor
        onEntered: { root.hovered = true; tip.hoverEnter() }
        onExited: { root.hovered = false; tip.hoverLeave() }
        onPressed: { root.pressed = true; tip.pointerDown() }
        onReleased: { root.pressed = false; tip.pointerUp() }
        onCanceled: { root.pressed = false; tip.pointerUp() }
        onClicked: if (!tip.tapSwallowed) voice.tap()
    }
    Accessible.role: Accessible.Button
    Accessible.name: tip.text
    Accessible.onPressAction: voice.tap()

    AppTooltipModel {
        id: tip
        hoverDelay: 600
        text: !voice.modelsReady ? root.texts.aiSetUp
            : root.recording ? root.texts.aiStopDictation
            : root.working ? root.texts.aiCreatingTask : root.texts.aiDictate
    }
    AppTooltip { model: tip; anchor: root }

    AppSnackBar { id: snackBar; objectName: "voiceSnackBar" }
}
