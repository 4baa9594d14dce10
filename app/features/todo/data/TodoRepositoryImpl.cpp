#include "features/todo/data/TodoRepositoryImpl.h"

#include <QDebug>
#include <QFuture>

#include "core/analytics/BaseAnalytics.h"
#include "core/database/AppDatabase.h"
#include "core/utils/Futures.h"
#include "features/goals/data/GoalLinker.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {

namespace {

// The longest a task-list search may hold its reader: each row's match is bounded by the search and description
// limits, and this bounds their product over many rows.
constexpr std::chrono::milliseconds kSearchTimeLimit{500};

SelectQuery byId(std::int64_t id) { return {.where = "\"id\" = ?", .params = {id}}; }

std::vector<Todo> selectByIds(DbSession& db, const std::vector<std::int64_t>& ids) {
  return db.select(
      Todos{}, {.where = "\"id\" IN (SELECT value FROM json_each(?))", .params = {idList(ids)}, .orderBy = "\"id\""});
}

// Refuses a relation to a task that is not there, before the write has stored anything: a relation row to
// nothing would make the goal linker build a goal around a task that does not exist.
void requireExistingTasks(DbSession& db, const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return;
  const std::vector<std::int64_t> missing =
      db.query("SELECT value FROM json_each(?) WHERE value NOT IN (SELECT \"id\" FROM todos) LIMIT 1", {idList(ids)},
               [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; });
  if (!missing.empty()) {
    throw TodoRepositoryError("Related task " + std::to_string(missing.front()) + " does not exist");
  }
}

void removeRelationsOf(DbSession& db, std::int64_t id) {
  db.remove(TodoTodoTable{}, "\"child_id\" = ? OR \"parent_id\" = ?", {id, id});
}

// The tasks at the other end of the task's relation rows, where the task is in `ownEnd` ("parent_id" or
// "child_id") and the other task in `otherEnd`.
std::vector<Todo> relatedThrough(DbSession& db, std::int64_t id, std::string_view ownEnd, std::string_view otherEnd) {
  const std::string sql = "SELECT " + Todos::info().selectList("t") +
                          " FROM todo_todo_table AS r JOIN todos AS t ON t.id = r." + std::string(otherEnd) +
                          " WHERE r." + std::string(ownEnd) + " = ? ORDER BY r.rowid";
  return db.query(sql, {id}, [](const ResultRow& row) { return row.read<Todo>("t"); });
}

}  // namespace

TodoRepositoryImpl::TodoRepositoryImpl(AppDatabase& database, NotificationService& notifications,
                                       BaseAnalytics& analytics, QObject* parent)
    : TodoRepository(parent), database_(database), notifications_(notifications), analytics_(analytics) {
  qRegisterMetaType<TodoRepositoryEvent>();
}

QFuture<std::optional<Todo>> TodoRepositoryImpl::getSingleTodo(std::int64_t id) {
  return database_.read([id](DbSession& db) { return db.selectSingleOrNull(Todos{}, byId(id)); });
}

QFuture<std::vector<Todo>> TodoRepositoryImpl::getAllTodos(const GetAllTodosParams& params) {
  if (params.search.size() > GetAllTodosParams::kMaxSearchLength) {
    return failedFuture<std::vector<Todo>>(std::make_exception_ptr(TodoRepositoryError(
        "The search text is longer than " + std::to_string(GetAllTodosParams::kMaxSearchLength) + " characters")));
  }
  return database_.read([params](DbSession& db) {
    const QString pattern = QLatin1Char('%') + params.search + QLatin1Char('%');
    SelectQuery query{
        .where = "(\"title\" LIKE ? OR \"description\" LIKE ?)", .params = {pattern, pattern}, .orderBy = "\"id\""};
    if (!params.priorities.empty()) {
      query.where += " AND \"priority\" IN (";
      for (TodoPriority priority : params.priorities) {
        if (query.params.size() > 2) query.where += ", ";
        query.where += '?';
        query.params.emplace_back(todoPriorityName(priority));
      }
      query.where += ')';
    }
    if (!params.statusIds.empty()) {
      query.where += " AND \"status_id\" IN (SELECT value FROM json_each(?))";
      query.params.push_back(idList({params.statusIds.begin(), params.statusIds.end()}));
    }
    if (params.projectId) {
      query.where += " AND \"project_id\" = ?";
      query.params.emplace_back(*params.projectId);
    }
    if (params.isUrgent) {
      query.where += " AND \"is_urgent\" = ?";
      query.params.emplace_back(*params.isUrgent);
    }
    // A search costs what its caller chooses; a plain list costs what the project holds.
    if (params.search.isEmpty()) return db.select(Todos{}, query);
    return db.withTimeLimit(kSearchTimeLimit, "The search took too long; try a more specific one",
                            [&] { return db.select(Todos{}, query); });
  });
}

QFuture<std::vector<Todo>> TodoRepositoryImpl::getTodosFromRange(const QDateTime& from, const QDateTime& to,
                                                                 std::int64_t projectId) {
  const QDateTime start(from.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
  const QDateTime end(to.toLocalTime().date(), QTime(23, 59, 59), Qt::LocalTime);
  return database_.read([start, end, projectId](DbSession& db) {
    return db.select(Todos{}, {.where = "((\"started_at\" >= ? AND \"started_at\" <= ?) OR "
                                        "(\"completed_at\" >= ? AND \"completed_at\" <= ?)) AND \"project_id\" = ?",
                               .params = {start, end, start, end, projectId},
                               .orderBy = "\"id\""});
  });
}

QFuture<std::vector<Todo>> TodoRepositoryImpl::getTodosByIds(const std::vector<std::int64_t>& ids) {
  return database_.read([ids](DbSession& db) { return selectByIds(db, ids); });
}

QFuture<std::vector<TodoStatusData>> TodoRepositoryImpl::getTodoStatuses(std::int64_t projectId) {
  return database_.read([projectId](DbSession& db) {
    return db.select(TodoStatus{}, {.where = "\"project_id\" = ?", .params = {projectId}, .orderBy = "\"id\""});
  });
}

QFuture<std::vector<TodoTodoTableData>> TodoRepositoryImpl::getTodosRelations() {
  return database_.read([](DbSession& db) { return db.select(TodoTodoTable{}, {.orderBy = "rowid"}); });
}

QFuture<std::vector<Todo>> TodoRepositoryImpl::getRelatedByTodo(std::int64_t id) {
  return database_.read([id](DbSession& db) {
    std::vector<Todo> related = relatedThrough(db, id, "parent_id", "child_id");
    std::vector<Todo> parents = relatedThrough(db, id, "child_id", "parent_id");
    related.insert(related.end(), std::make_move_iterator(parents.begin()), std::make_move_iterator(parents.end()));
    return related;
  });
}

std::uint64_t TodoRepositoryImpl::tasksVersion() const { return database_.writeCount(Todos{}); }

QFuture<Todo> TodoRepositoryImpl::createTodo(const CreateTodoParams& params) {
  return database_
      .transaction([params](DbSession& db) {
        requireExistingTasks(db, params.relatedTodoIds);
        const std::int64_t id = db.insert(Todos{}, params.toCompanion());
        std::optional<Todo> row = db.selectSingleOrNull(Todos{}, byId(id));
        GoalLinker goals(db);
        for (std::int64_t related : params.relatedTodoIds) {
          db.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(id, related));
          goals.link(id, related);
        }
        return row;
      })
      .then(this,
            [this](const std::optional<Todo>& row) {
              if (!row) throw TodoRepositoryError("Failed to create todo");
              return finishWrite(remind(*row, false), "todo_created", TodoRepositoryAddEvent{*row});
            })
      .unwrap();
}

QFuture<void> TodoRepositoryImpl::updateTodoById(const UpdateTodoParams& params) {
  return database_
      .transaction([params](DbSession& db) {
        // Checked first, so that nothing of the write (relations, goals) is kept for a task that is not there.
        if (!db.selectSingleOrNull(Todos{}, byId(params.id))) throw TodoRepositoryError("Failed to update todo");
        requireExistingTasks(db, params.relatedTodoIds);
        db.update(Todos{}, params.toCompanion(), "\"id\" = ?", {params.id});
        Todo row = db.selectSingle(Todos{}, byId(params.id));
        removeRelationsOf(db, params.id);
        GoalLinker goals(db);
        for (std::int64_t related : params.relatedTodoIds) {
          db.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(related, params.id));
          goals.link(params.id, related);
        }
        return row;
      })
      .then(this,
            [this](const Todo& row) {
              return finishWrite(remind(row, true), "todo_updated", TodoRepositoryUpdateEvent{row});
            })
      .unwrap()
      .then([](const Todo&) {});
}

QFuture<void> TodoRepositoryImpl::deleteTodoById(std::int64_t id) {
  return database_
      .transaction([id](DbSession& db) {
        std::optional<Todo> row = db.selectSingleOrNull(Todos{}, byId(id));
        db.remove(Todos{}, "\"id\" = ?", {id});
        removeRelationsOf(db, id);
        GoalLinker(db).removeTodo(id);
        return row;
      })
      .then(this,
            [this, id](const std::optional<Todo>& row) {
              if (!row) throw TodoRepositoryError("Failed to delete todo");
              // Not awaited: the deletion is done whatever the notification back end does.
              notifications_.cancelNotification(id);
              return finishWrite(readyFuture(), "todo_deleted", TodoRepositoryRemoveEvent{*row});
            })
      .unwrap()
      .then([](const Todo&) {});
}

QFuture<Todo> TodoRepositoryImpl::rescheduleTodo(std::int64_t id, const QDateTime& startedAt,
                                                 const QDateTime& completedAt) {
  const QDateTime now = QDateTime::currentDateTime();
  // One job, so nothing runs between the read and the write; the single update needs no transaction.
  return database_
      .run([id, startedAt, completedAt, now](DbSession& db) {
        const std::optional<Todo> old = db.selectSingleOrNull(Todos{}, byId(id));
        if (!old) throw TodoRepositoryError("Todo " + std::to_string(id) + " not found");
        TodosCompanion change;
        change.startedAt = startedAt;
        change.completedAt = completedAt;
        // The reminder keeps its lead before the start.
        change.notificationAt =
            old->notificationAt
                ? std::optional<QDateTime>(old->notificationAt->addMSecs(old->startedAt.msecsTo(startedAt)))
                : std::optional<QDateTime>();
        change.updatedAt = now;
        db.update(Todos{}, change, "\"id\" = ?", {id});
        return db.selectSingle(Todos{}, byId(id));
      })
      .then(this,
            [this](const Todo& row) {
              return finishWrite(remind(row, false), "todo_rescheduled", TodoRepositoryUpdateEvent{row});
            })
      .unwrap();
}

QFuture<void> TodoRepositoryImpl::moveTodos(std::optional<std::int64_t> statusId,
                                            const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return readyFuture();
  return database_
      .transaction([statusId, ids](DbSession& db) {
        for (std::size_t position = 0; position < ids.size(); ++position) {
          TodosCompanion change;
          change.statusId = statusId;
          change.position = static_cast<std::int64_t>(position);
          db.update(Todos{}, change, "\"id\" = ?", {ids[position]});
        }
        return selectByIds(db, ids);
      })
      .then(this, [this](const std::vector<Todo>& rows) {
        for (const Todo& row : rows) announce(TodoRepositoryUpdateEvent{row});
      });
}

QFuture<void> TodoRepositoryImpl::addTodoStatus(std::int64_t color, const QString& name, std::int64_t projectId) {
  return database_.run([color, name, projectId](DbSession& db) {
    TodoStatusCompanion row = TodoStatusCompanion::insert(name);
    row.color = color;
    row.projectId = projectId;
    db.insert(TodoStatus{}, row);
  });
}

QFuture<void> TodoRepositoryImpl::updateTodoStatus(std::int64_t color, std::int64_t id, const QString& name) {
  return database_.run([color, id, name](DbSession& db) {
    TodoStatusCompanion change;
    change.name = name;
    change.color = color;
    db.update(TodoStatus{}, change, "\"id\" = ?", {id});
  });
}

QString TodoRepositoryImpl::reminderBody(const Todo& todo) {
  const QString format = QStringLiteral("HH:mm");
  return todo.startedAt.toLocalTime().toString(format) + QStringLiteral(" - ") +
         todo.completedAt.toLocalTime().toString(format);
}

QFuture<void> TodoRepositoryImpl::remind(const Todo& todo, bool cancelWithout) {
  QFuture<void> step;
  if (todo.notificationAt) {
    step = notifications_.scheduleNotification(todo.id, todo.title, reminderBody(todo), *todo.notificationAt);
  } else if (cancelWithout) {
    step = notifications_.cancelNotification(todo.id);
  } else {
    return readyFuture();
  }
  // The service promises never to fail; should it, the write has still happened and must still be announced.
  return step.onFailed(this, [](const std::exception& error) {
    qWarning().noquote() << "Updating a task reminder failed:" << error.what();
  });
}

QFuture<Todo> TodoRepositoryImpl::finishWrite(QFuture<void> reminder, const char* analyticsEvent,
                                              TodoRepositoryEvent event) {
  return reminder.then(this, [this, analyticsEvent, event = std::move(event)] {
    analytics_.logEvent(QString::fromLatin1(analyticsEvent));
    announce(event);
    return event.todo();
  });
}

void TodoRepositoryImpl::announce(TodoRepositoryEvent event) {
  // Queued even for receivers connected directly: every listener hears of the writes later, on the UI event
  // loop, in the order they were made.
  QMetaObject::invokeMethod(
      this, [this, event = std::move(event)] { emit changed(event); }, Qt::QueuedConnection);
}

}  // namespace vellora
