#include "features/todo/presentation/TodoEditorModel.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/NotificationAtSelectorModel.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TaskDraft.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoRules.h"
#include "generated/AppLocalizations.h"

namespace vellora {

namespace {

constexpr qint64 kTaskSeconds = 3600;
constexpr int kDefaultStartHour = 13;

QVariant seconds(std::chrono::seconds value) { return QVariant::fromValue<qint64>(value.count()); }

// The priority as the dropdown holds it: a plain number, as QML hands its enums over.
QVariant level(TodoPriority priority) { return int(TodoPriorityLevel::fromTodoPriority(priority)); }

// Runs `ask` on the next turn of the event loop once `notifier` has no load running. The task-by-id and
// related-task states are shared by every open editor; an editor whose answer was dropped for another editor's
// newer request asks again only after that one is in, so two editors loading at once never keep dropping each
// other's answers.
template <class Notifier>
void whenSettled(Notifier& notifier, QObject* context, std::function<void()> ask) {
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection =
      QObject::connect(&notifier, &StateNotifier::stateChanged, context, [&notifier, context, connection, ask] {
        if (notifier.isLoading()) return;
        QObject::disconnect(*connection);
        QMetaObject::invokeMethod(context, ask, Qt::QueuedConnection);
      });
}

}  // namespace

TodoEditorModel::TodoEditorModel(QObject* parent) : ScopedModel(parent), priority_(level(TodoPriority::low)) {
  const QDateTime now = now_();
  resetTimes(now);
  // A refused end's message goes as soon as the times are in order again, whichever of them moved.
  for (ObservableValue* time : {&startedAt_, &completedAt_}) {
    connect(time, &ObservableValue::valueChanged, this, [this] {
      if (endRefused_ && !endBeforeStart()) setEndRefused(false);
    });
  }
}

TodoEditorModel::~TodoEditorModel() = default;

void TodoEditorModel::setTodoId(qint64 id) {
  if (id == todoId_) return;
  todoId_ = id;
  emit todoIdChanged();
}

void TodoEditorModel::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  emit titleChanged();
}

void TodoEditorModel::setDescription(const QString& description) {
  if (description == description_) return;
  description_ = description;
  emit descriptionChanged();
}

void TodoEditorModel::setIsUrgent(bool urgent) {
  if (urgent == isUrgent_) return;
  isUrgent_ = urgent;
  emit isUrgentChanged();
}

void TodoEditorModel::setRelatedIds(const QVariantList& ids) {
  std::vector<std::int64_t> values = fromIdList(ids);
  if (values == relatedIds_) return;
  relatedIds_ = std::move(values);
  emit relatedIdsChanged();
}

void TodoEditorModel::setTab(Tab tab) {
  if (tab == tab_) return;
  tab_ = tab;
  emit tabChanged();
}

std::chrono::seconds TodoEditorModel::nearestPreset(std::chrono::milliseconds lead) {
  const auto& choices = NotificationAtSelectorModel::kChoices;
  // The first choice is "None".
  std::chrono::seconds nearest = *choices[1].offset;
  const auto distance = [lead](std::chrono::seconds preset) {
    return std::chrono::abs(std::chrono::milliseconds(preset) - lead);
  };
  for (std::size_t i = 2; i < choices.size(); ++i)
    if (distance(*choices[i].offset) < distance(nearest)) nearest = *choices[i].offset;
  return nearest;
}

void TodoEditorModel::fillFromAi(const TaskDraft& draft) {
  setTitle(draft.title());
  startedAt_.setValue(draft.startedAt());
  completedAt_.setValue(draft.completedAt());
  priority_.setValue(level(draft.priority()));
  setIsUrgent(draft.isUrgent());
  if (draft.statusId()) statusId_.setValue(QVariant::fromValue<qint64>(*draft.statusId()));
  setTab(ManualTab);
  if (!draft.notifyBefore()) return;
  NotificationService* notifications = notifications_;
  if (!notifications && scope()) {
    try {
      notifications = scope()->read(dependProvider).notificationService.get();
    } catch (const std::exception& error) {
      qDebug().noquote() << "The proposal's reminder is dropped:" << error.what();
    }
  }
  if (!notifications) return;
  const std::chrono::seconds preset = nearestPreset(*draft.notifyBefore());
  // The editor may be gone by the time the answer comes; the continuation's context then drops it.
  notifications->checkPermission().then(this, [this, preset](bool permitted) {
    if (permitted) notifyBefore_.setValue(seconds(preset));
  });
}

void TodoEditorModel::fillFromProposal(const QVariantMap& proposal) {
  const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(proposal)).toJson(QJsonDocument::Compact);
  try {
    fillFromAi(TaskDraft::fromStored(nlohmann::ordered_json::parse(json.toStdString())));
  } catch (const std::exception& error) {
    qDebug().noquote() << "The proposal does not fill the editor:" << error.what();
  }
}

void TodoEditorModel::removeRelatedTodo(qint64 id) {
  const auto found = std::find(relatedIds_.begin(), relatedIds_.end(), id);
  if (found == relatedIds_.end()) return;
  relatedIds_.erase(found);
  emit relatedIdsChanged();
}

void TodoEditorModel::taskRemoved(std::int64_t id) {
  // A related task that is gone would fail the next save; it leaves the relations as if its card's remove button
  // had been pressed.
  removeRelatedTodo(id);
  if (todoId_ == 0 || id != todoId_ || status_ == Unavailable) return;
  setStatus(Unavailable);
  if (confirmingDeletion_)
    emit gone();
  else
    emit deletedElsewhere();
}

void TodoEditorModel::resetTimes(const QDateTime& start) {
  startedAt_.setValue(start);
  completedAt_.setValue(start.addSecs(kTaskSeconds));
}

void TodoEditorModel::bind(ProviderScope& scope) {
  create_ = scope.readShared(todoCreateNotifier);
  update_ = scope.readShared(todoUpdateNotifier);
  if (LocaleChanger* changer = LocaleChanger::of(this))
    connect(changer, &LocaleChanger::localeChanged, this, &TodoEditorModel::retranslate);
  activeProject_ = scope.readShared(activeProjectProvider);
  statuses_.bind(scope);
  if (!repository_) repository_ = findTodoRepository(scope);
  if (repository_) {
    connect(repository_, &TodoRepository::changed, this, [this](const TodoRepositoryEvent& event) {
      if (event.as<TodoRepositoryRemoveEvent>()) taskRemoved(event.todo().id);
    });
  }
  if (todoId_ == 0) {
    const QDate day = selectedDate_.isValid() ? selectedDate_ : now_().date();
    resetTimes(QDateTime(day, QTime(kDefaultStartHour, 0), Qt::LocalTime));
    statusId_.setValue(initialStatusId_.isNull() ? QVariant() : QVariant::fromValue(initialStatusId_.toLongLong()));
    return;
  }
  resetTimes(now_());
  byId_ = scope.readShared(todoByIdNotifier);
  related_ = scope.readShared(relatedTodoNotifierProvider);
  setStatus(Loading);
  setRelationsLoading(true);
  // After the first frame, and only while the editor is still shown; the task and its relations side by side.
  QMetaObject::invokeMethod(this, &TodoEditorModel::fetchTask, Qt::QueuedConnection);
  QMetaObject::invokeMethod(this, &TodoEditorModel::fetchRelations, Qt::QueuedConnection);
}

// An answer counts only when it is the shared notifier's newest and is about this editor's task; otherwise this
// editor asks again.
void TodoEditorModel::fetchTask() {
  byId_->fetch(todoId_).then(this, [this] {
    if (status_ != Loading) return;
    if (byId_->isLoading()) {
      whenSettled(*byId_, this, [this] { fetchTask(); });
      return;
    }
    const auto* loaded = std::get_if<TodoByIdLoadedState>(&byId_->state());
    if (!loaded) {
      setStatus(LoadFailed);
      return;
    }
    if (loaded->todo.id != todoId_) {
      fetchTask();
      return;
    }
    setData(loaded->todo);
    setStatus(Ready);
  });
}

void TodoEditorModel::fetchRelations() {
  related_->getRelatedTodos(todoId_).then(this, [this] {
    if (!relationsLoading_) return;
    if (related_->isLoading()) {
      whenSettled(*related_, this, [this] { fetchRelations(); });
      return;
    }
    if (const auto* relations = std::get_if<RelatedTodoLoaded>(&related_->state())) {
      if (relations->todoId != todoId_) {
        fetchRelations();
        return;
      }
      // After a failed read the user may already have picked tasks: they join the stored ones.
      std::vector<std::int64_t> ids = relations->todoIds();
      if (relationsUnread_) ids.insert(ids.end(), relatedIds_.begin(), relatedIds_.end());
      relatedIds_ = distinctIds(ids);
      relationsUnread_ = false;
      emit relatedIdsChanged();
    } else {
      // The form stays usable without them; a save reads them again before it writes.
      qDebug().noquote() << "The related tasks of task" << todoId_ << "could not be loaded";
      relationsUnread_ = true;
    }
    setRelationsLoading(false);
    if (status_ != Saving) return;
    // A write now would replace the stored relations with the few the user picked: the save fails instead.
    if (relationsUnread_)
      setStatus(SaveFailed);
    else
      write();
  });
}

void TodoEditorModel::setData(const Todo& todo) {
  setTitle(todo.title);
  setDescription(todo.description.value_or(QString()));
  startedAt_.setValue(todo.startedAt);
  completedAt_.setValue(todo.completedAt);
  statusId_.setValue(todo.statusId ? QVariant::fromValue<qint64>(*todo.statusId) : QVariant());
  priority_.setValue(level(todo.priority));
  setIsUrgent(todo.isUrgent);
  notifyBefore_.setValue(
      todo.notificationAt ? seconds(std::chrono::seconds(todo.notificationAt->secsTo(todo.startedAt))) : QVariant());
}

std::optional<std::chrono::milliseconds> TodoEditorModel::lead() const {
  if (notifyBefore_.value().isNull()) return std::nullopt;
  return std::chrono::seconds(notifyBefore_.value().toLongLong());
}

TodoPriority TodoEditorModel::chosenPriority() const {
  const int chosen = priority_.value().toInt();
  return TodoPriorityLevel::isMember(chosen) ? TodoPriorityLevel::toTodoPriority(TodoPriorityLevel::Value(chosen))
                                             : TodoPriority::low;
}

std::optional<std::int64_t> TodoEditorModel::chosenStatusId() const {
  if (statusId_.value().isNull()) return std::nullopt;
  return statusId_.value().toLongLong();
}

CreateTodoParams TodoEditorModel::createParams() const {
  const std::optional<Project>& project = activeProject_ ? activeProject_->state() : std::nullopt;
  return {.title = title_,
          .description = description_.isEmpty() ? std::nullopt : std::optional<QString>(description_),
          .startedAt = startedAt_.value().toDateTime(),
          .completedAt = completedAt_.value().toDateTime(),
          .notifyBefore = lead(),
          .priority = chosenPriority(),
          .isUrgent = isUrgent_,
          .statusId = chosenStatusId(),
          .projectId = project ? std::optional<std::int64_t>(project->id) : std::nullopt,
          .relatedTodoIds = relatedIds_};
}

UpdateTodoParams TodoEditorModel::updateParams() const {
  const CreateTodoParams form = createParams();
  return {.id = todoId_,
          .title = form.title,
          .description = form.description,
          .startedAt = form.startedAt,
          .completedAt = form.completedAt,
          .notifyBefore = form.notifyBefore,
          .priority = form.priority,
          .isUrgent = form.isUrgent,
          .statusId = form.statusId,
          .relatedTodoIds = form.relatedTodoIds};
}

bool TodoEditorModel::canSave() const { return status_ == Ready || status_ == SaveFailed; }

bool TodoEditorModel::endBeforeStart() const {
  return completedAt_.value().toDateTime() < startedAt_.value().toDateTime();
}

void TodoEditorModel::save() {
  if (!canSave() || !create_) return;
  const bool titleRefused = !TodoRules::titleError(title_, *texts()).isEmpty();
  const bool endRefused = endBeforeStart();
  setRefusedTitle(titleRefused ? std::optional<QString>(title_) : std::nullopt);
  setEndRefused(endRefused);
  if (titleRefused || endRefused) {
    setStatus(Ready);
    // The messages show under their fields, on the manual pane.
    setTab(ManualTab);
    return;
  }
  setStatus(Saving);
  if (relationsUnread_) {
    setRelationsLoading(true);
    fetchRelations();
  } else if (!relationsLoading_) {
    write();
  }
}

void TodoEditorModel::write() {
  QFuture<void> written = todoId_ == 0 ? create_->createTodo(createParams()) : update_->updateTodo(updateParams());
  written
      .then(this,
            [this] {
              // A task deleted meanwhile keeps its form unavailable.
              if (status_ == Saving) setStatus(Ready);
              emit saved();
            })
      // The notifier has written the repository's words to the debug log.
      .onFailed(this, [this](const std::exception&) {
        if (status_ == Saving) setStatus(SaveFailed);
      });
}

std::shared_ptr<const AppLocalizations> TodoEditorModel::texts() const { return LocaleChanger::textsOf(this); }

QString TodoEditorModel::errorText() const {
  switch (status_) {
    case SaveFailed:
      return texts()->todoSaveFailed();
    case LoadFailed:
      return texts()->todoLoadFailed();
    default:
      return {};
  }
}

QString TodoEditorModel::titleError() const {
  return refusedTitle_ ? TodoRules::titleError(*refusedTitle_, *texts()) : QString();
}

QString TodoEditorModel::endError() const { return endRefused_ ? texts()->todoEndBeforeStart() : QString(); }

void TodoEditorModel::retranslate() {
  emit errorTextChanged();
  emit titleErrorChanged();
  emit endErrorChanged();
}

void TodoEditorModel::setStatus(Status status) {
  if (status == status_) return;
  const bool hadError = !errorText().isEmpty();
  status_ = status;
  emit statusChanged();
  if (hadError || !errorText().isEmpty()) emit errorTextChanged();
}

void TodoEditorModel::setRelationsLoading(bool loading) {
  if (loading == relationsLoading_) return;
  relationsLoading_ = loading;
  emit relationsLoadingChanged();
}

void TodoEditorModel::setRefusedTitle(std::optional<QString> title) {
  if (title == refusedTitle_) return;
  const QString before = titleError();
  refusedTitle_ = std::move(title);
  if (titleError() != before) emit titleErrorChanged();
}

void TodoEditorModel::setEndRefused(bool refused) {
  if (refused == endRefused_) return;
  endRefused_ = refused;
  emit endErrorChanged();
}

}  // namespace vellora
