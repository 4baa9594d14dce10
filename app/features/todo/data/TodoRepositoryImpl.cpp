#include "features/todo/data/TodoRepositoryImpl.h"

#include <QFuture>
#include <algorithm>

#include "core/analytics/BaseAnalytics.h"
#include "core/database/AppDatabase.h"
#include "core/database/SearchIndex.h"
#include "core/database/SearchPattern.h"
#include "core/utils/DateExtensions.h"
#include "core/utils/Futures.h"
#include "core/utils/IdLists.h"
#include "features/notification/data/NotificationService.h"
#include "features/todo/TodoLogging.h"
#include "features/todo/data/GoalLinker.h"
#include "features/todo/data/TaskTimes.h"

namespace vellora {

namespace {

// The longest a task-list search may hold its reader: each row's match is bounded by the search and description
// limits, and this bounds their product over many rows.
constexpr std::chrono::milliseconds kSearchTimeLimit{500};
constexpr const char* kSearchTooLong = "The search took too long; try a more specific one";
// More tasks named by the search index than this are matched by reading every task instead.
constexpr std::size_t kMostCandidates = 1000;

SelectQuery byId(std::int64_t id) { return {.where = "\"id\" = ?", .params = {id}}; }

std::vector<Todo> selectByIds(DbSession& db, const std::vector<std::int64_t>& ids) {
  return db.select(
      Todos{}, {.where = "\"id\" IN (SELECT value FROM json_each(?))", .params = {idList(ids)}, .orderBy = "\"id\""});
}

void removeRelationsOf(DbSession& db, std::int64_t id) {
  db.remove(TodoTodoTable{}, "\"child_id\" = ? OR \"parent_id\" = ?", {id, id});
}

// The first of `ids` that names no task, if any.
std::optional<std::int64_t> firstMissingTask(DbSession& db, const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return std::nullopt;
  const std::vector<std::int64_t> missing =
      db.query("SELECT value FROM json_each(?) WHERE value NOT IN (SELECT \"id\" FROM todos) LIMIT 1", {idList(ids)},
               [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; });
  return missing.empty() ? std::nullopt : std::optional<std::int64_t>(missing.front());
}

// Refuses a relation to a task that is not there, before the write has stored anything: a relation row to
// nothing would make the goal linker build a goal around a task that does not exist.
void requireExistingTasks(DbSession& db, const std::vector<std::int64_t>& ids) {
  if (const auto missing = firstMissingTask(db, ids)) {
    throw TodoRepositoryError("Related task " + std::to_string(*missing) + " does not exist");
  }
}

// Refuses a task or status of a project that is not there: no screen and no listing would ever show it.
void requireExistingProject(DbSession& db, std::optional<std::int64_t> projectId) {
  if (!projectId) return;
  const auto found =
      db.query("SELECT 1 FROM projects WHERE \"id\" = ?", {*projectId}, [](const ResultRow&) { return true; });
  if (found.empty()) throw TodoRepositoryError("Project " + std::to_string(*projectId) + " does not exist");
}

// The project of the status (none for a status without one); refuses a status that is not there.
std::optional<std::int64_t> projectOfStatus(DbSession& db, std::int64_t statusId) {
  const auto owners = db.query("SELECT project_id FROM todo_status WHERE \"id\" = ?", {statusId},
                               [](const ResultRow& row) { return row.get<std::optional<std::int64_t>>("project_id"); });
  if (owners.empty()) throw TodoRepositoryError("Status " + std::to_string(statusId) + " does not exist");
  return owners.front();
}

[[noreturn]] void throwForeignStatus(std::int64_t statusId) {
  throw TodoRepositoryError("Status " + std::to_string(statusId) + " belongs to another project");
}

// Refuses a status that is not one of the project's: the task's board would show it in no column.
void requireStatusOf(DbSession& db, std::optional<std::int64_t> statusId, std::optional<std::int64_t> projectId) {
  if (statusId && projectOfStatus(db, *statusId) != projectId) throwForeignStatus(*statusId);
}

// Refuses a start or end outside the years a stored time reads back as (a start late on 31 December 9999 with
// its hour would end in year 10000), whoever sends it: the editor, the assistant or an agent.
void requireTaskTimes(const QDateTime& startedAt, const QDateTime& completedAt) {
  requireTaskTime(startedAt, "startedAt");
  requireTaskTime(completedAt, "completedAt");
}

// Writes `params` over the task `stored` (read in the same transaction); with `replaceRelations` the task's
// related tasks become `params.relatedTodoIds`, otherwise its relations stay as they are.
Todo writeUpdate(DbSession& db, const UpdateTodoParams& params, const std::optional<Todo>& stored,
                 bool replaceRelations) {
  // Checked first, so that nothing of the write (relations, goals) is kept for a task that is not there.
  if (!stored) throw TodoRepositoryError("Failed to update todo");
  if (replaceRelations &&
      std::find(params.relatedTodoIds.begin(), params.relatedTodoIds.end(), params.id) != params.relatedTodoIds.end()) {
    throw TodoRepositoryError("A task cannot be related to itself");
  }
  if (params.statusId != stored->statusId) requireStatusOf(db, params.statusId, stored->projectId);
  if (replaceRelations) requireExistingTasks(db, params.relatedTodoIds);
  db.update(Todos{}, params.toCompanion(), "\"id\" = ?", {params.id});
  Todo row = db.selectSingle(Todos{}, byId(params.id));
  if (!replaceRelations) return row;
  removeRelationsOf(db, params.id);
  GoalLinker goals(db);
  for (std::int64_t related : params.relatedTodoIds) {
    db.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(related, params.id));
    goals.link(params.id, related);
  }
  return row;
}

// The checked insert of one new task with its relations and goals, inside the caller's transaction.
Todo insertTodo(DbSession& db, const CreateTodoParams& params) {
  requireTaskTimes(params.startedAt, params.completedAt);
  requireExistingProject(db, params.projectId);
  requireStatusOf(db, params.statusId, params.projectId);
  requireExistingTasks(db, params.relatedTodoIds);
  const std::int64_t id = db.insert(Todos{}, params.toCompanion());
  std::optional<Todo> row = db.selectSingleOrNull(Todos{}, byId(id));
  if (!row) throw TodoRepositoryError("Failed to create todo");
  GoalLinker goals(db);
  for (std::int64_t related : params.relatedTodoIds) {
    db.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(id, related));
    goals.link(id, related);
  }
  return std::move(*row);
}

// Deletes one task with its relations and goal memberships inside the caller's transaction; the row as it was,
// or empty when there was none.
std::optional<Todo> removeTodo(DbSession& db, std::int64_t id) {
  std::optional<Todo> row = db.selectSingleOrNull(Todos{}, byId(id));
  db.remove(Todos{}, "\"id\" = ?", {id});
  removeRelationsOf(db, id);
  GoalLinker(db).removeTodo(id);
  return row;
}

// The tasks at the other end of the task's relation rows, where the task is in `ownEnd` ("parent_id" or
// "child_id") and the other task in `otherEnd`.
std::vector<Todo> relatedThrough(DbSession& db, std::int64_t id, std::string_view ownEnd, std::string_view otherEnd) {
  const std::string sql = "SELECT " + Todos::info().selectList("t") +
                          " FROM todo_todo_table AS r JOIN todos AS t ON t.id = r." + std::string(otherEnd) +
                          " WHERE r." + std::string(ownEnd) + " = ? ORDER BY r.rowid";
  return db.query(sql, {id}, [](const ResultRow& row) { return row.read<Todo>("t"); });
}

// The tasks that hold `search` (a LIKE pattern between two "%") in title or description, case folded in every
// script, and pass `filters`. Where the text has runs that the search index can look up, the index is ready and
// it names few tasks, only those are matched; otherwise every task is, which costs less than looking up most of
// them one by one.
std::vector<Todo> searchTodos(DbSession& db, const QString& search, const SelectQuery& filters) {
  const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
  const auto select = [&](std::optional<std::vector<std::int64_t>> candidates) {
    SelectQuery query = filters;
    std::string where = "(" + std::string(SearchPattern::kFunction) + "(?, \"title\") OR " + SearchPattern::kFunction +
                        "(?, \"description\"))";
    SqlParams params{pattern, pattern};
    if (candidates) {
      where = "\"id\" IN (SELECT value FROM json_each(?)) AND " + where;
      params.insert(params.begin(), idList(*candidates));
    }
    if (!query.where.empty()) where += " AND " + query.where;
    query.where = std::move(where);
    params.insert(params.end(), query.params.begin(), query.params.end());
    query.params = std::move(params);
    return db.select(Todos{}, query);
  };
  return db.withTimeLimit(kSearchTimeLimit, kSearchTooLong, [&] {
    const QString indexQuery = SearchPattern::indexQuery(search);
    if (!indexQuery.isEmpty() && db.searchIndexReady()) {
      try {
        const std::vector<std::int64_t> candidates = db.query(
            std::string(SearchIndex::kCandidates) + " LIMIT ?", {indexQuery, std::int64_t{kMostCandidates} + 1},
            [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; });
        if (candidates.size() <= kMostCandidates) return select(candidates);
      } catch (const DatabaseError& error) {
        if (error.code() == SQLITE_INTERRUPT) throw;
        qCWarning(lcTodo).noquote() << "The search index failed; searching every task:" << error.what();
        db.searchIndexFailed();
      }
    }
    return select(std::nullopt);
  });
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
  auto select = [params](DbSession& db) {
    SelectQuery filters{.orderBy = "\"id\""};
    const auto andWhere = [&filters](std::string_view condition) {
      if (!filters.where.empty()) filters.where += " AND ";
      filters.where += condition;
    };
    if (!params.priorities.empty()) {
      std::string among;
      for (TodoPriority priority : params.priorities) {
        among += among.empty() ? "?" : ", ?";
        filters.params.emplace_back(todoPriorityName(priority));
      }
      andWhere("\"priority\" IN (" + among + ')');
    }
    if (!params.statusIds.empty()) {
      andWhere("\"status_id\" IN (SELECT value FROM json_each(?))");
      filters.params.push_back(idList({params.statusIds.begin(), params.statusIds.end()}));
    }
    if (params.projectId) {
      andWhere("\"project_id\" = ?");
      filters.params.emplace_back(*params.projectId);
    }
    if (params.isUrgent) {
      andWhere("\"is_urgent\" = ?");
      filters.params.emplace_back(*params.isUrgent);
    }
    // A search costs what its caller chooses; a plain list costs what the project holds.
    if (params.search.isEmpty()) return db.select(Todos{}, filters);
    try {
      return searchTodos(db, params.search, filters);
    } catch (const DatabaseError& error) {
      // The caller can act on this one (search for less), unlike a failure of the database.
      if (error.code() == SQLITE_INTERRUPT) throw TodoRepositoryError(kSearchTooLong);
      throw;
    }
  };
  // A search goes to a reader, so that a slow one holds up nothing else. A plain list stays on the worker:
  // turning stored times into local ones takes the C library's time-zone lock, and readers that each turn a
  // thousand of them queue on it, so that beside writes a list on a reader took several times as long.
  if (params.search.isEmpty()) return database_.run(std::move(select));
  return database_.read(std::move(select));
}

QFuture<std::vector<Todo>> TodoRepositoryImpl::getTodosFromRange(const QDateTime& from, const QDateTime& to,
                                                                 std::int64_t projectId) {
  const QDateTime start = startOfLocalDay(from.toLocalTime().date());
  const QDateTime end = endOfLocalDay(to.toLocalTime().date());
  return database_.run([start, end, projectId](DbSession& db) {
    // A task that starts before the range and ends after it covers every day of it.
    return db.select(Todos{}, {.where = "((\"started_at\" >= ? AND \"started_at\" < ?) OR "
                                        "(\"completed_at\" >= ? AND \"completed_at\" < ?) OR "
                                        "(\"started_at\" < ? AND \"completed_at\" >= ?)) AND \"project_id\" = ?",
                               .params = {start, end, start, end, start, end, projectId},
                               .orderBy = "\"id\""});
  });
}

QFuture<std::vector<Todo>> TodoRepositoryImpl::getTodosByIds(const std::vector<std::int64_t>& ids) {
  return database_.run([ids](DbSession& db) { return selectByIds(db, ids); });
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
  return database_.run([id](DbSession& db) {
    std::vector<Todo> related = relatedThrough(db, id, "parent_id", "child_id");
    std::vector<Todo> parents = relatedThrough(db, id, "child_id", "parent_id");
    related.insert(related.end(), std::make_move_iterator(parents.begin()), std::make_move_iterator(parents.end()));
    return related;
  });
}

std::uint64_t TodoRepositoryImpl::tasksVersion() const { return database_.writeCount(Todos{}); }

std::uint64_t TodoRepositoryImpl::tasksVersion(std::int64_t projectId) const {
  return database_.taskWriteCount(projectId);
}

QFuture<Todo> TodoRepositoryImpl::createTodo(const CreateTodoParams& params) {
  return database_.transaction([params](DbSession& db) { return insertTodo(db, params); })
      .then(this, [this](const Todo& row) { return finishCreate(row); })
      .unwrap();
}

QFuture<std::vector<Todo>> TodoRepositoryImpl::createTodos(const std::vector<CreateTodoParams>& items) {
  if (items.empty()) return readyFuture(std::vector<Todo>());
  return database_
      .transaction([items](DbSession& db) {
        std::vector<Todo> rows;
        rows.reserve(items.size());
        for (const CreateTodoParams& params : items) rows.push_back(insertTodo(db, params));
        return rows;
      })
      .then(this,
            [this](const std::vector<Todo>& rows) {
              return finishEach(rows, &TodoRepositoryImpl::finishCreate).then([rows] { return rows; });
            })
      .unwrap();
}

QFuture<void> TodoRepositoryImpl::updateTodoById(const UpdateTodoParams& params) {
  return finishUpdate(database_.transaction([params](DbSession& db) {
    const std::optional<Todo> stored = db.selectSingleOrNull(Todos{}, byId(params.id));
    requireTaskTimes(params.startedAt, params.completedAt);
    return writeUpdate(db, params, stored, true);
  }));
}

QFuture<void> TodoRepositoryImpl::updateTodoFields(const UpdateTodoParams& params, TodoFields fields) {
  return finishUpdate(database_.transaction([params, fields](DbSession& db) {
    // Read in the write's own transaction: a field another writer changed a moment ago is not written back.
    const std::optional<Todo> stored = db.selectSingleOrNull(Todos{}, byId(params.id));
    const UpdateTodoParams merged = stored ? UpdateTodoParams::fromTodo(*stored).withFieldsOf(params, fields) : params;
    requireTaskTimes(merged.startedAt, merged.completedAt);
    return writeUpdate(db, merged, stored, fields.testFlag(TodoField::relations));
  }));
}

QFuture<void> TodoRepositoryImpl::finishUpdate(QFuture<Todo> written) {
  return written
      .then(this,
            [this](const Todo& row) {
              return finishWrite(remind(row, true), "todo_updated", TodoRepositoryUpdateEvent{row});
            })
      .unwrap()
      .then([](const Todo&) {});
}

QFuture<void> TodoRepositoryImpl::deleteTodoById(std::int64_t id) {
  return database_.transaction([id](DbSession& db) { return removeTodo(db, id); })
      .then(this,
            [this](const std::optional<Todo>& row) {
              if (!row) throw TodoRepositoryError("Failed to delete todo");
              return finishDelete(*row);
            })
      .unwrap()
      .then([](const Todo&) {});
}

QFuture<void> TodoRepositoryImpl::deleteTodosByIds(const std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> distinct = distinctIds(ids);
  if (distinct.empty()) return readyFuture();
  return database_
      .transaction([distinct = std::move(distinct)](DbSession& db) {
        // All checked first: a deletion is not undone by announcing it and then failing.
        if (const auto missing = firstMissingTask(db, distinct)) {
          throw TodoRepositoryError("Task " + std::to_string(*missing) + " does not exist");
        }
        std::vector<Todo> rows;
        rows.reserve(distinct.size());
        for (std::int64_t id : distinct) rows.push_back(*removeTodo(db, id));
        return rows;
      })
      .then(this, [this](const std::vector<Todo>& rows) { return finishEach(rows, &TodoRepositoryImpl::finishDelete); })
      .unwrap();
}

QFuture<Todo> TodoRepositoryImpl::rescheduleTodo(std::int64_t id, const QDateTime& startedAt,
                                                 const QDateTime& completedAt) {
  const QDateTime now = QDateTime::currentDateTime();
  // One job, so nothing runs between the read and the write; the single update needs no transaction.
  return database_
      .run([id, startedAt, completedAt, now](DbSession& db) {
        requireTaskTimes(startedAt, completedAt);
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
        if (statusId) {
          const std::optional<std::int64_t> projectId = projectOfStatus(db, *statusId);
          const auto foreign = db.query(
              "SELECT 1 FROM todos WHERE \"id\" IN (SELECT value FROM json_each(?)) "
              "AND \"project_id\" IS NOT ? LIMIT 1",
              {idList(ids), projectId}, [](const ResultRow&) { return true; });
          if (!foreign.empty()) throwForeignStatus(*statusId);
        }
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
  return database_
      .transaction([color, name, projectId](DbSession& db) {
        requireExistingProject(db, projectId);
        TodoStatusCompanion row = TodoStatusCompanion::insert(name);
        row.color = color;
        row.projectId = projectId;
        db.insert(TodoStatus{}, row);
      })
      .then(this, [this, projectId] { announceStatuses(projectId); });
}

QFuture<void> TodoRepositoryImpl::updateTodoStatus(std::int64_t color, std::int64_t id, const QString& name) {
  return database_
      .transaction([color, id, name](DbSession& db) -> std::optional<std::int64_t> {
        TodoStatusCompanion change;
        change.name = name;
        change.color = color;
        db.update(TodoStatus{}, change, "\"id\" = ?", {id});
        const std::optional<TodoStatusData> status = db.selectSingleOrNull(TodoStatus{}, byId(id));
        return status ? status->projectId : std::nullopt;
      })
      .then(this, [this](std::optional<std::int64_t> projectId) {
        // An id without a status writes nothing, so there is nothing to announce.
        if (projectId) announceStatuses(*projectId);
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
    qCWarning(lcTodo).noquote() << "Updating a task reminder failed:" << error.what();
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

QFuture<Todo> TodoRepositoryImpl::finishCreate(const Todo& row) {
  return finishWrite(remind(row, false), "todo_created", TodoRepositoryAddEvent{row});
}

QFuture<Todo> TodoRepositoryImpl::finishDelete(const Todo& row) {
  // Not awaited: the deletion is done whatever the notification back end does.
  notifications_.cancelNotification(row.id);
  return finishWrite(readyFuture(), "todo_deleted", TodoRepositoryRemoveEvent{row});
}

QFuture<void> TodoRepositoryImpl::finishEach(const std::vector<Todo>& rows,
                                             QFuture<Todo> (TodoRepositoryImpl::*finish)(const Todo&)) {
  QFuture<void> chain = readyFuture();
  for (const Todo& row : rows) {
    chain = chain.then(this, [this, finish, row] { return (this->*finish)(row).then([](const Todo&) {}); }).unwrap();
  }
  return chain;
}

void TodoRepositoryImpl::announceStatuses(std::int64_t projectId) {
  QMetaObject::invokeMethod(
      this, [this, projectId] { emit statusesChanged(projectId); }, Qt::QueuedConnection);
}

void TodoRepositoryImpl::announce(TodoRepositoryEvent event) {
  // Queued even for receivers connected directly: every listener hears of the writes later, on the UI event
  // loop, in the order they were made.
  QMetaObject::invokeMethod(
      this, [this, event = std::move(event)] { emit changed(event); }, Qt::QueuedConnection);
}

}  // namespace vellora
