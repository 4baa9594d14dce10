/*
 * Runs one task form from opening to saving and keeps it in step with writes made elsewhere. bind
 * picks the path: id 0 gets default times and status, any other id stays in Loading until the
 * loader has filled the form. Repository events then go to taskUpdated, which merges the new row
 * into the fields, or to taskRemoved, which closes the form. save validates and hands over to the
 * save helper, whose signals move the status on. The status gates these steps, and late answers
 * must not bring a form back from Unavailable. The id, date and initial status are read in bind,
 * so they have to be set before it.
 */
#include "features/todo/presentation/TodoEditorModel.h"

#include <QStringList>
#include <utility>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/notification/data/NotificationService.h"
#include "features/todo/TodoLogging.h"
#include "features/todo/data/TaskDraft.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoEditorProposal.h"
#include "generated/AppLocalizations.h"

namespace vellora {

namespace {

// Local hour at which a new task starts; with resetTimes it opens as 13:00 to 14:00.
constexpr int kDefaultStartHour = 13;

}  // namespace

TodoEditorModel::TodoEditorModel(QObject* parent) : ScopedModel(parent) {
  // Gives both times a valid value until bind sets the real ones.
  fields_.resetTimes(now_());
  connect(&fields_, &TodoEditorFields::titleChanged, this, &TodoEditorModel::titleChanged);
  connect(&fields_, &TodoEditorFields::descriptionChanged, this, &TodoEditorModel::descriptionChanged);
  connect(&fields_, &TodoEditorFields::isUrgentChanged, this, &TodoEditorModel::isUrgentChanged);
  connect(&fields_, &TodoEditorFields::relatedIdsChanged, this, &TodoEditorModel::relatedIdsChanged);
  connect(&validation_, &TodoEditorValidation::titleErrorChanged, this, &TodoEditorModel::titleErrorChanged);
  connect(&validation_, &TodoEditorValidation::endErrorChanged, this, &TodoEditorModel::endErrorChanged);
  connect(&loader_, &TodoEditorLoader::relationsLoadingChanged, this, &TodoEditorModel::relationsLoadingChanged);
  // Ready comes first: while the status is Loading, taskUpdated would only note the reread row
  // instead of merging it.
  connect(&loader_, &TodoEditorLoader::taskLoaded, this, [this] {
    setStatus(Ready);
    rereadAfterLoad();
  });
  // The line follows every field: a field the user sets back to the stored value is no longer in conflict.
  for (auto changed :
       {&TodoEditorFields::titleChanged, &TodoEditorFields::descriptionChanged, &TodoEditorFields::isUrgentChanged,
        &TodoEditorFields::relatedIdsChanged, &TodoEditorFields::conflictsChanged})
    connect(&fields_, changed, this, &TodoEditorModel::refreshConflictText);
  // These five values have no change signal on the fields object, so each one's own valueChanged
  // is watched.
  for (ObservableValue* value :
       {fields_.startedAt(), fields_.completedAt(), fields_.priority(), fields_.statusId(), fields_.notifyBefore()})
    connect(value, &ObservableValue::valueChanged, this, &TodoEditorModel::refreshConflictText);
  connect(&loader_, &TodoEditorLoader::taskFailed, this, [this] { setStatus(LoadFailed); });
  connect(&save_, &TodoEditorSave::written, this, [this] {
    // A task deleted meanwhile keeps its form unavailable.
    if (status_ == Saving) setStatus(Ready);
    emit saved();
  });
  connect(&save_, &TodoEditorSave::failed, this, [this](bool diskFull) {
    // Stored before the status changes, because setStatus announces the error text and that text
    // depends on this flag.
    saveFailedOnFullDisk_ = diskFull;
    if (status_ == Saving) setStatus(SaveFailed);
  });
}

TodoEditorModel::~TodoEditorModel() = default;

// Only records the id; the task is read when bind runs, and a change after that loads nothing.
void TodoEditorModel::setTodoId(qint64 id) {
  if (id == todoId_) return;
  todoId_ = id;
  emit todoIdChanged();
}

void TodoEditorModel::setTab(Tab tab) {
  if (tab == tab_) return;
  tab_ = tab;
  emit tabChanged();
}

void TodoEditorModel::fillFromAi(const TaskDraft& draft) {
  TodoEditorProposal::fill(draft, fields_);
  setTab(ManualTab);
  if (!draft.notifyBefore()) return;
  NotificationService* notifications = notifications_;
  if (!notifications && scope()) {
    if (RootContainer* container = findContainer(*scope(), "notification service for the proposal's reminder"))
      notifications = container->notificationService.get();
  }
  // Without a notification service the reminder is not offered, but the rest of the draft stays in
  // the form.
  if (!notifications) return;
  TodoEditorProposal::offerReminder(*draft.notifyBefore(), fields_, *notifications);
}

void TodoEditorModel::fillFromProposal(const TaskProposal& proposal) {
  if (proposal.draft) fillFromAi(*proposal.draft);
}

void TodoEditorModel::taskRemoved(std::int64_t id) {
  // A related task that is gone would fail the next save; it leaves the relations as if its card's remove button
  // had been pressed.
  removeRelatedTodo(id);
  // Every removal in the repository arrives here, also while a new task is being written (id 0).
  // The Unavailable check keeps a repeated removal from announcing the end twice.
  if (todoId_ == 0 || id != todoId_ || status_ == Unavailable) return;
  // The pending load and save are stopped before the status changes, and the status changes before
  // the signal, so listeners already find the form unavailable.
  loader_.dropTask();
  save_.cancel();
  setStatus(Unavailable);
  if (confirmingDeletion_)
    emit gone();
  else
    emit deletedElsewhere();
}

void TodoEditorModel::taskUpdated(const Todo& row) {
  if (todoId_ == 0 || row.id != todoId_ || status_ == Unavailable) return;
  // The fields have no stored task to merge into yet, and the row being loaded may be older than
  // this update, so it is only noted for rereadAfterLoad.
  if (status_ == Loading) {
    updatedWhileLoading_ = true;
    return;
  }
  fields_.follow(row);
  // The row does not carry the relations: they are read again, and only the newest read counts.
  if (!repository_ || loader_.relationsLoading() || loader_.relationsUnread()) return;
  // Each read takes the next number. If updates start reads 1 and 2, the answer to read 1 finds
  // the counter at 2 and is dropped, even when it arrives last.
  const std::uint64_t read = ++relationReads_;
  repository_->getRelatedByTodo(todoId_)
      .then(this,
            [this, read](const std::vector<Todo>& related) {
              if (read != relationReads_ || status_ == Unavailable) return;
              std::vector<std::int64_t> ids;
              ids.reserve(related.size());
              for (const Todo& task : related) ids.push_back(task.id);
              fields_.followRelations(ids);
            })
      .onFailed(this, [this](const std::exception& error) {
        // The form keeps the relations it shows; a save writes them only where the user changed them.
        qCDebug(lcTodo).noquote() << "The related tasks of task" << todoId_ << "were not read again:" << error.what();
      });
}

void TodoEditorModel::rereadAfterLoad() {
  // The flag is cleared as it is tested, so one noted update causes one reread.
  if (!std::exchange(updatedWhileLoading_, false) || !repository_) return;
  repository_->getSingleTodo(todoId_).then(this, [this](const std::optional<Todo>& row) {
    // A missing row is left alone here; removals are handled by taskRemoved.
    if (row) taskUpdated(*row);
  });
}

void TodoEditorModel::refreshConflictText() {
  const TodoFields conflicts = fields_.conflicts();
  QString text;
  if (conflicts) {
    const std::shared_ptr<const AppLocalizations> t = texts();
    // Built on each call so that the labels follow the current language. The order of the table is
    // the order in the message: conflicts in priority and title are listed as title, priority.
    const std::pair<TodoField, QString> labels[] = {
        {TodoField::title, t->title()},           {TodoField::description, t->description()},
        {TodoField::startedAt, t->startedAt()},   {TodoField::completedAt, t->completedAt()},
        {TodoField::reminder, t->notification()}, {TodoField::priority, t->priorityLabel()},
        {TodoField::status, t->status()},         {TodoField::isUrgent, t->urgent()},
        {TodoField::relations, t->relatedTodos()}};
    QStringList names;
    for (const auto& [field, label] : labels)
      if (conflicts & field) names << label;
    text = t->todoChangedElsewhere(names.join(QStringLiteral(", ")));
  }
  // Many field signals lead here, so listeners are told only when the finished text differs.
  if (text == conflictText_) return;
  conflictText_ = text;
  emit conflictTextChanged();
}

void TodoEditorModel::bind(ProviderScope& scope) {
  save_.bind(scope);
  if (LocaleChanger* changer = LocaleChanger::of(this))
    connect(changer, &LocaleChanger::localeChanged, this, &TodoEditorModel::retranslate);
  statuses_.bind(scope);
  // A repository that is already set is kept rather than looked up again.
  if (!repository_) repository_ = findTodoRepository(scope);
  if (repository_) {
    // Connected before the load starts, so that an update or removal during loading is not missed.
    connect(repository_, &TodoRepository::changed, this, [this](const TodoRepositoryEvent& event) {
      if (event.as<TodoRepositoryRemoveEvent>())
        taskRemoved(event.todo().id);
      else if (event.as<TodoRepositoryUpdateEvent>())
        taskUpdated(event.todo());
    });
  }
  if (todoId_ == 0) {
    // Without a valid selected date the new task falls on today.
    const QDate day = selectedDate_.isValid() ? selectedDate_ : now_().date();
    fields_.resetTimes(QDateTime(day, QTime(kDefaultStartHour, 0), Qt::LocalTime));
    fields_.setStatusId(initialStatusId_.isNull() ? std::nullopt
                                                  : std::optional<std::int64_t>(initialStatusId_.toLongLong()));
    return;
  }
  // Placeholder times, replaced by setData once the task is in.
  fields_.resetTimes(now_());
  // Set before the loader starts, so that updates arriving from now on are noted for a reread.
  setStatus(Loading);
  loader_.start(scope, todoId_);
}

// A failed save can be tried again, but after a failed load the form does not hold the stored task
// and must not overwrite it.
bool TodoEditorModel::canSave() const { return status_ == Ready || status_ == SaveFailed; }

void TodoEditorModel::save() {
  if (!canSave() || !save_.bound()) return;
  if (!validation_.check(*texts())) {
    // Leaves SaveFailed, so the message of an earlier failed save does not stay beside the
    // validation errors.
    setStatus(Ready);
    // The messages show under their fields, on the manual pane.
    setTab(ManualTab);
    return;
  }
  // Must precede the request: the written and failed handlers move the status only from Saving. It
  // also blocks a second save meanwhile.
  setStatus(Saving);
  save_.request(todoId_);
}

std::shared_ptr<const AppLocalizations> TodoEditorModel::texts() const { return LocaleChanger::textsOf(this); }

QString TodoEditorModel::errorText() const {
  switch (status_) {
    case SaveFailed:
      return saveFailedOnFullDisk_ ? texts()->diskFull() : texts()->todoSaveFailed();
    case LoadFailed:
      return texts()->todoLoadFailed();
    default:
      return {};
  }
}

// The conflict text is stored and has to be rebuilt, while errorText is composed on each read and
// needs only its signal.
void TodoEditorModel::retranslate() {
  refreshConflictText();
  emit errorTextChanged();
  emit titleErrorChanged();
  emit endErrorChanged();
}

void TodoEditorModel::setStatus(Status status) {
  if (status == status_) return;
  // The error text derives from the status, so it is checked before and after the change.
  // SaveFailed to Saving announces it because a message disappears; Ready to Saving does not.
  const bool hadError = !errorText().isEmpty();
  status_ = status;
  emit statusChanged();
  if (hadError || !errorText().isEmpty()) emit errorTextChanged();
}

}  // namespace vellora
