import QtQuick
import Vellora

// The task editor's form, shared by the create and the edit screen (routes "/todos/create", "/todos/<id>"): title,
// description, start and end, reminder, priority and status, urgency, related tasks. The check button saves;
// the editor closes on the success of its own save, or when the edited task is deleted (after an alert when the
// deletion came from elsewhere). Until an edited task has loaded the form is hidden and disabled; a load or save
// error shows above the fields, which keep what was typed, and so does a line naming the fields changed elsewhere
// too.
Item {
    id: form
    property ModalRoute modalRoute: null
    readonly property alias model: editor
    readonly property var texts: LocaleChanger.localizations
    property alias todoId: editor.todoId
    property alias selectedDate: editor.selectedDate
    property alias initialStatusId: editor.initialStatusId
    // The assistant's proposal that fills the new task's form once it is shown; empty for none.
    property taskProposal initialTask

    implicitHeight: bar.height + body.implicitHeight

    Component.onCompleted: {
        if (!initialTask.isEmpty) {
            editor.tab = TodoEditorModel.ManualTab
            Qt.callLater(() => editor.fillFromProposal(form.initialTask))
        }
        if (editor.todoId === 0) Qt.callLater(focusFirstField)
    }
    onAssistantShownChanged: focusFirstField()

    // A new task's form types into the pane it shows, on opening and on every switch.
    function focusFirstField(): void {
        if (assistantShown && editor.tab === TodoEditorModel.AiTab) assistant.focusPhrase()
        else titleField.inputItem.forceActiveFocus()
    }

    TodoEditorModel {
        id: editor
        onTabChanged: if (todoId === 0) form.focusFirstField()
        onSaved: if (form.modalRoute) form.modalRoute.pop(true)
        onGone: form.close()
        onDeletedElsewhere: {
            const alert = Navigator.showModal(Routes.todoDeleted(editor.todoId))
            if (alert) alert.closed.connect(form.close)
            else form.close()
        }
    }

    function close(): void { if (modalRoute) modalRoute.dismiss() }
    // The confirmation closes with true once it has deleted the task, which closes this editor too, whichever of
    // the two the editor hears of first.
    function confirmDeletion(): void {
        const confirmation = Navigator.showModal(Routes.todoDelete(editor.todoId))
        if (!confirmation) return
        editor.confirmingDeletion = true
        confirmation.closed.connect(result => {
            if (result === true) form.close()
            else editor.confirmingDeletion = false
        })
    }

    // A new task's form offers the assistant's pane while a task model is ready; both panes stay alive, so what
    // is typed in either survives a switch.
    readonly property AiTaskInput assistant: aiPane.item as AiTaskInput
    readonly property bool assistantShown: assistant !== null && assistant.model.available
    readonly property bool fieldsShown: !assistantShown || editor.tab === TodoEditorModel.ManualTab

    Column {
        id: body
        objectName: "todoEditorBody"
        y: bar.height
        x: 16
        width: form.width - 32
        topPadding: 16
        bottomPadding: 16
        spacing: 16
        // Disabled while an edited task loads, and for good once it cannot be loaded or is gone.
        enabled: editor.status !== TodoEditorModel.Loading && editor.status !== TodoEditorModel.LoadFailed
                 && editor.status !== TodoEditorModel.Unavailable
        // An edited task's fields show once its values are in them, never as the empty form of a new task; they
        // keep their room meanwhile, so that the modal does not change its size.
        opacity: editor.status === TodoEditorModel.Loading ? 0 : 1

        AppText {
            objectName: "todoEditorError"
            visible: editor.errorText !== ""
            width: body.width
            text: editor.errorText
            role: TextRole.BodyMedium
            tone: TextTone.Error
            wrapMode: Text.Wrap
        }
        // Fields the user changed that someone else (an agent) changed too: the save replaces those changes.
        AppText {
            objectName: "todoEditorConflict"
            visible: editor.conflictText !== ""
            width: body.width
            text: editor.conflictText
            role: TextRole.BodyMedium
            tone: TextTone.Error
            wrapMode: Text.Wrap
        }
        AppSegmentedControl {
            objectName: "todoEditorTabs"
            visible: form.assistantShown
            width: body.width
            segments: [{ value: TodoEditorModel.AiTab, icon: "sparkle", label: form.texts.aiTab },
                       { value: TodoEditorModel.ManualTab, icon: "edit", label: form.texts.manualTab }]
            value: editor.tab
            onValuePicked: value => editor.tab = value
        }
        // Only a new task's form has the assistant; an existing task's never asks which models are ready.
        Loader {
            id: aiPane
            active: editor.todoId === 0
            visible: form.assistantShown && editor.tab === TodoEditorModel.AiTab
            width: body.width
            sourceComponent: AiTaskInput {
                defaultStart: editor.startedAt.value
                onParsed: proposal => editor.fillFromProposal(proposal)
            }
        }
        Column {
            id: fields
            visible: form.fieldsShown
            width: body.width
            spacing: 16
            WithTitle {
                width: body.width
                title: form.texts.title
                isRequired: true
                AppTextField {
                    id: titleField
                    objectName: "todoTitleField"
                    width: body.width
                    hint: form.texts.title
                    maxLines: 1
                    text: editor.title
                    errorText: editor.titleError
                    keepsFocusOnTapOutside: true
                    onTextChanged: editor.title = text
                    onAccepted: editor.save()
                }
            }
            WithTitle {
                width: body.width
                title: form.texts.description
                AppTextField {
                    objectName: "todoDescriptionField"
                    width: body.width
                    hint: form.texts.description
                    maxLines: 3
                    text: editor.description
                    keepsFocusOnTapOutside: true
                    onTextChanged: editor.description = text
                }
            }
            Row {
                width: body.width
                spacing: 12
                component TimeField: WithTitle {
                    id: timeField
                    property alias valueNotifier: picker.valueNotifier
                    property alias pickerName: picker.objectName
                    property alias errorText: timeError.text
                    property alias errorName: timeError.objectName
                    width: (body.width - 12) / 2
                    Column {
                        width: timeField.width
                        spacing: 4
                        DateTimePicker {
                            id: picker
                            width: timeField.width
                            selectDateText: form.texts.selectDate
                            selectTimeText: form.texts.selectTime
                            okText: form.texts.ok
                            cancelText: form.texts.cancel
                            todayTime: t => form.texts.today_time(t)
                            yesterdayTime: t => form.texts.yesterday_time(t)
                            tomorrowTime: t => form.texts.tomorrow_time(t)
                        }
                        // Placed as a text field's own message is, under the field; without a message it takes no room.
                        AppText {
                            id: timeError
                            visible: text !== ""
                            x: 12
                            width: timeField.width - 12
                            role: TextRole.BodySmall
                            tone: TextTone.Error
                            wrapMode: Text.Wrap
                        }
                    }
                }
                TimeField {
                    title: form.texts.startedAt
                    pickerName: "todoStartPicker"
                    valueNotifier: editor.startedAt
                }
                TimeField {
                    title: form.texts.completedAt
                    pickerName: "todoEndPicker"
                    valueNotifier: editor.completedAt
                    errorName: "todoEndError"
                    errorText: editor.endError
                }
            }
            WithTitle {
                width: body.width
                title: form.texts.notification
                NotificationAtSelector {
                    objectName: "todoReminderSelector"
                    width: body.width
                    valueNotifier: editor.notifyBefore
                }
            }
            Row {
                width: body.width
                spacing: 12
                WithTitle {
                    width: (body.width - 12) / 2
                    title: form.texts.priorityLabel
                    PrioritySelector {
                        objectName: "todoPrioritySelector"
                        width: (body.width - 12) / 2
                        valueNotifier: editor.priority
                    }
                }
                WithTitle {
                    width: (body.width - 12) / 2
                    title: form.texts.status
                    TodoStatusSelector {
                        objectName: "todoStatusSelector"
                        width: (body.width - 12) / 2
                        valueNotifier: editor.statusId
                        statuses: editor.statuses
                    }
                }
            }
            AppSwitchTile {
                objectName: "todoUrgentSwitch"
                width: body.width
                label: form.texts.urgent
                value: editor.isUrgent
                onChanged: value => editor.isUrgent = value
            }
            RelatedTodosSection {
                width: body.width
                editor: form.model
            }
        }
        // Room for an on-screen keyboard.
        Item { width: 1; height: Qt.inputMethod.keyboardRectangle.height }
    }

    ContextMenuOverlay {
        id: editMenu
        anchor: menuButton
    }
    Component.onDestruction: editMenu.hide()

    AppModalAppBar {
        id: bar
        width: form.width
        route: form.modalRoute
        title: editor.todoId === 0 ? form.texts.createTodoTitle : form.texts.id_number(editor.todoId)
        AppButton {
            id: menuButton
            objectName: "todoMenuButton"
            visible: editor.todoId !== 0
            icon: "more_vert"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            onClicked: editMenu.show([{ icon: "delete", label: form.texts.delete_todo, color: TodoPriorityIcon.urgent,
                                        action: () => form.confirmDeletion() }])
        }
        AppButton {
            objectName: "todoSaveButton"
            icon: "check"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            onClicked: editor.save()
        }
    }
}
