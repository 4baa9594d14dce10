#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDate>
#include <QDateTime>
#include <QVariantList>
#include <functional>
#include <memory>

#include "core/ui/ObservableValue.h"
#include "core/ui/ScopedModel.h"
#include "features/todo/data/CreateTodoParams.h"
#include "features/todo/data/UpdateTodoParams.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TaskProposal.h"
#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoEditorLoader.h"
#include "features/todo/presentation/TodoEditorSave.h"
#include "features/todo/presentation/TodoEditorValidation.h"
#include "features/todo/presentation/TodoIdList.h"
#include "features/todo/presentation/TodoPriorityLevel.h"

namespace vellora {

class AppLocalizations;
class NotificationService;
class TaskDraft;
class TodoRepository;
struct Todo;

// The form state of the task editor: a new task (`todoId` 0) or an existing one, saved through the shared create
// or update notifier. The editor closes on the success of its own save only; a failed save keeps the form as it
// is and says so in the screen's language (the write's own words go to the debug log). While a save runs further
// saves do nothing. An existing task's form stays disabled until the task has loaded, so nothing typed is
// overwritten by the load; its relations load beside it, and a save asked for meanwhile waits for them, so it
// never drops relations the user has not seen (after a failed read, the save reads them again and fails rather
// than write without them). When the task is deleted the form is never saved again: a deletion
// through this editor's own confirmation closes it (`gone`), one from elsewhere (an outside agent) first tells the
// user (`deletedElsewhere`). A deleted related task drops out of the relations, so the form can still be saved.
// A change of the task made elsewhere while the form is open shows in the fields the user has not changed; a save
// writes only the fields the user changed, and where the user and the other writer changed the same field, a line
// (`conflictText`) says so before the save replaces the other value.
// The model keeps the form's status and pane; the fields, their checks, the load and the write are its parts.
class TodoEditorModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The task to edit; 0: a new task. Set before the model is complete.
  Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
  // A new task's day (invalid: today); it starts at 13:00 and lasts an hour.
  Q_PROPERTY(QDate selectedDate MEMBER selectedDate_ NOTIFY presetChanged)
  // A new task's status (null: none).
  Q_PROPERTY(QVariant initialStatusId MEMBER initialStatusId_ NOTIFY presetChanged)
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
  Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
  // The start and the planned end (QDateTime), shared with the date-time pickers.
  Q_PROPERTY(vellora::ObservableValue* startedAt READ startedAt CONSTANT)
  Q_PROPERTY(vellora::ObservableValue* completedAt READ completedAt CONSTANT)
  // The priority, a TodoPriorityLevel.
  Q_PROPERTY(vellora::ObservableValue* priority READ priority CONSTANT)
  // The status id, or null for none.
  Q_PROPERTY(vellora::ObservableValue* statusId READ statusId CONSTANT)
  // The reminder's lead before the start in whole seconds, or null for no reminder.
  Q_PROPERTY(vellora::ObservableValue* notifyBefore READ notifyBefore CONSTANT)
  Q_PROPERTY(bool isUrgent READ isUrgent WRITE setIsUrgent NOTIFY isUrgentChanged)
  // The related tasks' ids, in order, each once.
  Q_PROPERTY(QVariantList relatedIds READ relatedIds WRITE setRelatedIds NOTIFY relatedIdsChanged)
  // The active project's statuses; empty unless loaded.
  Q_PROPERTY(vellora::ActiveStatuses* statuses READ statuses CONSTANT)
  // Where the form stands: loading, editable, saving, after a failed save, or unavailable for good.
  Q_PROPERTY(Status status READ status NOTIFY statusChanged)
  // The related tasks are still being read: the picker waits, and a save waits for them.
  Q_PROPERTY(bool relationsLoading READ relationsLoading NOTIFY relationsLoadingChanged)
  // That the task did not load (LoadFailed) or the last save failed (SaveFailed; a full disk said as such), in
  // the screen's language; empty otherwise.
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
  // Which fields the user changed that were changed elsewhere too, in the screen's language; empty when none.
  Q_PROPERTY(QString conflictText READ conflictText NOTIFY conflictTextChanged)
  // The title's message after a refused save; empty otherwise.
  Q_PROPERTY(QString titleError READ titleError NOTIFY titleErrorChanged)
  // The end's message after a save refused for an end before the start; it goes once the times are in order.
  Q_PROPERTY(QString endError READ endError NOTIFY endErrorChanged)
  // This editor's delete confirmation is open, or has deleted the task: a deletion of the task is then the user's
  // own. The form sets it, since it opens the confirmation.
  Q_PROPERTY(bool confirmingDeletion MEMBER confirmingDeletion_ NOTIFY confirmingDeletionChanged)
  // The create form's pane. A refused save, a proposal and the user's pick change it.
  Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)

 public:
  enum Status {
    // An existing task is being read; the form is disabled so that nothing typed is overwritten.
    Loading,
    // The form can be edited and saved (also after a save refused for its title).
    Ready,
    // A save runs (or waits for the relations); further saves do nothing.
    Saving,
    // The last save failed (`errorText` says so); the form keeps what was typed for another try.
    SaveFailed,
    // The task could not be loaded (`errorText` says so); the form stays disabled.
    LoadFailed,
    // The task was deleted; the form stays disabled until it closes.
    Unavailable,
  };
  Q_ENUM(Status)
  // The create form's panes: the assistant's phrase or the fields.
  enum Tab { AiTab, ManualTab };
  Q_ENUM(Tab)

  explicit TodoEditorModel(QObject* parent = nullptr);
  ~TodoEditorModel() override;

  [[nodiscard]] qint64 todoId() const { return todoId_; }
  void setTodoId(qint64 id);
  [[nodiscard]] QString title() const { return fields_.title(); }
  void setTitle(const QString& title) { fields_.setTitle(title); }
  [[nodiscard]] QString description() const { return fields_.description(); }
  void setDescription(const QString& description) { fields_.setDescription(description); }
  [[nodiscard]] ObservableValue* startedAt() { return fields_.startedAt(); }
  [[nodiscard]] ObservableValue* completedAt() { return fields_.completedAt(); }
  [[nodiscard]] ObservableValue* priority() { return fields_.priority(); }
  [[nodiscard]] ObservableValue* statusId() { return fields_.statusId(); }
  [[nodiscard]] ObservableValue* notifyBefore() { return fields_.notifyBefore(); }
  [[nodiscard]] bool isUrgent() const { return fields_.isUrgent(); }
  void setIsUrgent(bool urgent) { fields_.setIsUrgent(urgent); }
  [[nodiscard]] QVariantList relatedIds() const { return toIdList(fields_.relatedIds()); }
  void setRelatedIds(const QVariantList& ids) { fields_.setRelatedIds(fromIdList(ids)); }
  [[nodiscard]] ActiveStatuses* statuses() { return &statuses_; }
  [[nodiscard]] bool relationsLoading() const { return loader_.relationsLoading(); }
  [[nodiscard]] Status status() const { return status_; }
  [[nodiscard]] QString errorText() const;
  [[nodiscard]] QString conflictText() const { return conflictText_; }
  [[nodiscard]] QString titleError() const { return validation_.titleError(*texts()); }
  [[nodiscard]] QString endError() const { return validation_.endError(*texts()); }
  [[nodiscard]] Tab tab() const { return tab_; }
  void setTab(Tab tab);

  // Validates the title and the times, then creates or updates the task; `saved` follows its success.
  Q_INVOKABLE void save();
  // fillFromAi with the proposal an opener hands over; an empty proposal changes nothing.
  Q_INVOKABLE void fillFromProposal(const vellora::TaskProposal& proposal);
  // Drops the first occurrence of `id` from the related tasks; an id not among them changes nothing.
  Q_INVOKABLE void removeRelatedTodo(qint64 id) { fields_.removeRelatedTodo(id); }

  // The time a form starts from; tests fix it.
  void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
  // Where a change event of the edited task comes from; without one, the application's task repository.
  void setRepository(TodoRepository* repository) { repository_ = repository; }

  // Where `fillFromAi` asks for the notification permission; without one, the application's service.
  void setNotificationService(NotificationService* service) { notifications_ = service; }

  // Fills the form from the assistant's proposal and shows the fields: title, times, priority, urgency, the
  // status only when the proposal has one, and, once notifications are permitted, the reminder preset nearest
  // to its lead.
  void fillFromAi(const TaskDraft& draft);

  // What the form would save now.
  [[nodiscard]] CreateTodoParams createParams() const { return save_.createParams(); }
  [[nodiscard]] UpdateTodoParams updateParams() const { return save_.updateParams(todoId_); }
  // Fills the form from a stored task: its lead is its start minus its reminder time, to the second.
  void setData(const Todo& todo) { fields_.setData(todo); }

 signals:
  void todoIdChanged();
  void presetChanged();
  void titleChanged();
  void descriptionChanged();
  void isUrgentChanged();
  void relatedIdsChanged();
  void tabChanged();
  void statusChanged();
  void relationsLoadingChanged();
  void errorTextChanged();
  void conflictTextChanged();
  void titleErrorChanged();
  void endErrorChanged();
  void confirmingDeletionChanged();
  // The save succeeded: close the editor.
  void saved();
  // This editor's delete confirmation deleted the edited task: close the editor.
  void gone();
  // The edited task was deleted elsewhere (an outside agent): tell the user, then close the editor.
  void deletedElsewhere();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  // Any deletion of a task, from whatever source: the edited task closes the editor, a related one leaves it.
  void taskRemoved(std::int64_t id);
  // A write of the edited task, from whatever source: the form follows it.
  void taskUpdated(const Todo& row);
  // Reads the edited task again after a write that came while it loaded, which the load may predate.
  void rereadAfterLoad();
  void refreshConflictText();
  void setStatus(Status status);
  // The messages follow a switch of the screen's language.
  void retranslate();
  [[nodiscard]] std::shared_ptr<const AppLocalizations> texts() const;
  // The form can be saved: loaded, and not unavailable or already saving.
  [[nodiscard]] bool canSave() const;

  qint64 todoId_ = 0;
  QDate selectedDate_;
  QVariant initialStatusId_;
  TodoEditorFields fields_;
  TodoEditorValidation validation_{fields_};
  TodoEditorLoader loader_{fields_};
  TodoEditorSave save_{fields_, loader_};
  ActiveStatuses statuses_;
  Status status_ = Ready;
  // The last save failed for want of room on the disk.
  bool saveFailedOnFullDisk_ = false;
  bool confirmingDeletion_ = false;
  QString conflictText_;
  // A write of the edited task came while it loaded.
  bool updatedWhileLoading_ = false;
  // Reads of the relations after writes elsewhere; only the newest one's answer counts.
  std::uint64_t relationReads_ = 0;
  Tab tab_ = AiTab;
  NotificationService* notifications_ = nullptr;
  TodoRepository* repository_ = nullptr;
  std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
};

}  // namespace vellora
