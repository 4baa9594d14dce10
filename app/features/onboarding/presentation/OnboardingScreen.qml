pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The first-run introduction: a progress bar, the step's content (swapped with a fade and slide) and the button
// row. Finishing it replaces the whole navigation stack with the project selection.
Item {
    id: screen
    readonly property var texts: LocaleChanger.localizations
    readonly property OnboardingScreenModel model: onboarding

    OnboardingScreenModel {
        id: onboarding
        onCompleted: screen.showProjectSelection()
    }

    function showProjectSelection(): void { Navigator.replaceAll("/project-selection", {}, Navigator.Fade) }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    // The step's content; a change of step swaps it over 400 ms: the new step fades in sliding from the right
    // while the one it replaces plays the same in reverse, then goes.
    Item {
        id: stage
        anchors.fill: parent
        clip: true
        property OnboardingStepContent current: null

        function show(step: string): void {
            if (current) current.leaving()
            current = stepComponent.createObject(stage, { step: step })
        }
        Component.onCompleted: show(onboarding.stepName)
        Connections {
            target: onboarding
            function onStepNameChanged() { stage.show(onboarding.stepName) }
        }

        Component {
            id: stepComponent
            OnboardingStepContent {
                id: stepContent
                width: stage.width
                height: stage.height
                opacity: 0
                onLeaving: { enter.stop(); exit.start() }
                Component.onCompleted: enter.start()
                ParallelAnimation {
                    id: enter
                    NumberAnimation { target: stepContent; property: "opacity"; to: 1; duration: 400; easing.type: Easing.OutCubic }
                    NumberAnimation { target: stepContent; property: "x"; from: stage.width * 0.3; to: 0; duration: 400; easing.type: Easing.OutCubic }
                }
                SequentialAnimation {
                    id: exit
                    ParallelAnimation {
                        NumberAnimation { target: stepContent; property: "opacity"; to: 0; duration: 400; easing.type: Easing.InCubic }
                        NumberAnimation { target: stepContent; property: "x"; to: stage.width * 0.3; duration: 400; easing.type: Easing.InCubic }
                    }
                    ScriptAction { script: stepContent.destroy() }
                }
            }
        }
    }

    // Progress: a quarter per step.
    Rectangle {
        x: 24
        y: 24
        width: Math.max(0, screen.width - 48)
        height: 6
        radius: 3
        color: ThemeProvider.surfaceVariant
        Rectangle {
            objectName: "progressFill"
            width: parent.width * onboarding.progress
            height: parent.height
            radius: 3
            color: ThemeProvider.foreground
            Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
        }
    }

    Row {
        id: buttons
        x: 24
        width: Math.max(0, screen.width - 48)
        y: screen.height - height - 24
        spacing: onboarding.showsBack ? 12 : 0
        Item {
            id: backSlot
            height: back.height
            width: onboarding.showsBack ? back.implicitWidth : 0
            clip: true
            Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
            AppButton {
                id: back
                objectName: "backButton"
                visible: backSlot.width > 0
                type: AppButtonModel.Secondary
                size: AppButtonModel.Large
                text: screen.texts.back
                onClicked: onboarding.back()
            }
        }
        AppButton {
            objectName: "mainButton"
            width: Math.max(0, buttons.width - backSlot.width - buttons.spacing)
            type: AppButtonModel.Primary
            size: AppButtonModel.Large
            text: onboarding.asksPermission ? "Enable Notifications" : screen.texts.continue_button
            isLoading: onboarding.busy
            onClicked: onboarding.asksPermission ? onboarding.requestNotificationPermission() : onboarding.goToNextStep()
        }
    }
}
