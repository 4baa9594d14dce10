#include "core/database/SchemaMigrations.h"

#include <unordered_map>

#include "core/database/DbSession.h"
#include "core/database/Schema.h"
#include "core/database/SchemaShapes.h"

namespace vellora {

namespace {

// Creates tables, adds columns and rebuilds tables from the shapes of the version a step produces.
class Migrator {
 public:
  explicit Migrator(DbSession& db) : db_(db) {}

  void createTable(const TableShape& shape) { db_.execute(shape.createStatement()); }

  void addColumn(std::string_view table, const std::string& definition) {
    db_.execute("ALTER TABLE \"" + std::string(table) + "\" ADD COLUMN " + definition + ";");
  }
  void addColumn(const TableShape& shape, std::string_view column) {
    addColumn(shape.name, shape.column(column).definition());
  }

  // Gives the table the new shape by SQLite's procedure for schema changes that ALTER TABLE cannot make: create
  // the new table, copy the rows, drop the old one, rename the new one and recreate the old one's indexes and
  // triggers. Columns are copied by name unless `expressions` gives an SQL expression (over the old table) for
  // them. Runs inside the step's transaction; foreign keys are never enforced on this connection, so no
  // foreign-key check is needed.
  void rebuildTable(const TableShape& shape,
                    std::initializer_list<std::pair<std::string_view, std::string_view>> expressions) {
    const std::string name(shape.name);
    const std::string temporary = "vellora_rebuild_" + name;
    const std::vector<QString> dependents = db_.query(
        "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') AND sql IS NOT NULL",
        {QString::fromStdString(name)}, [](const ResultRow& row) { return row.get<QString>("sql"); });
    db_.execute(shape.createStatement(temporary));
    std::string columns;
    std::string values;
    for (const ShapeColumn& column : shape.columns) {
      if (!columns.empty()) {
        columns += ", ";
        values += ", ";
      }
      columns += "\"" + std::string(column.name) + "\"";
      std::string value = "\"" + std::string(column.name) + "\"";
      for (const auto& [target, expression] : expressions) {
        if (target == column.name) value = std::string(expression);
      }
      values += value;
    }
    db_.execute("INSERT INTO \"" + temporary + "\" (" + columns + ") SELECT " + values + " FROM \"" + name + "\";");
    db_.execute("DROP TABLE \"" + name + "\";");
    db_.execute("ALTER TABLE \"" + temporary + "\" RENAME TO \"" + name + "\";");
    for (const QString& sql : dependents) db_.execute(sql.toStdString());
  }

  DbSession& database() { return db_; }

 private:
  DbSession& db_;
};

std::int64_t count(DbSession& db, std::string_view sql) {
  return db.query(sql, {}, [](const ResultRow& row) { return row.get<std::int64_t>("c"); }).at(0);
}

void from1To2(Migrator& m, const SchemaSnapshot&) {
  // The one step that takes its column from the current task table rather than from a snapshot.
  m.addColumn("todos", Todos::info().column("is_urgent").definition());
}

void from2To3(Migrator& m, const SchemaSnapshot& schema) {
  m.createTable(schema.table("projects"));
  m.addColumn(schema.table("todos"), "project_id");
  DbSession& db = m.database();
  if (count(db, "SELECT COUNT(*) AS c FROM todos") == 0) return;
  db.execute("INSERT INTO projects (name) VALUES ('My Project')");
  db.execute("UPDATE todos SET project_id = ? WHERE project_id IS NULL", {db.lastInsertRowId()});
}

void from3To4(Migrator& m, const SchemaSnapshot& schema) {
  // Statuses become per project: every project gets its own copy of each shared status, in the shared order,
  // and its tasks move to the copies.
  m.addColumn(schema.table("todo_status"), "project_id");
  DbSession& db = m.database();
  const auto projects =
      db.query("SELECT id FROM projects", {}, [](const ResultRow& row) { return row.get<std::int64_t>("id"); });
  if (!projects.empty()) {
    struct Shared {
      std::int64_t id;
      QString name;
      std::int64_t color;
    };
    const auto shared =
        db.query("SELECT id, name, color FROM todo_status WHERE project_id IS NULL", {}, [](const ResultRow& row) {
          return Shared{row.get<std::int64_t>("id"), row.get<QString>("name"), row.get<std::int64_t>("color")};
        });
    for (const std::int64_t project : projects) {
      for (const Shared& status : shared) {
        db.execute("INSERT INTO todo_status (name, color, project_id) VALUES (?, ?, ?)",
                   {status.name, status.color, project});
        const std::int64_t copy = db.query("SELECT last_insert_rowid() AS id", {}, [](const ResultRow& row) {
                                      return row.get<std::int64_t>("id");
                                    }).at(0);
        db.execute("UPDATE todos SET status_id = ? WHERE project_id = ? AND status_id = ?", {copy, project, status.id});
      }
    }
  }
  db.execute(
      "UPDATE todos SET status_id = NULL WHERE status_id IN (SELECT id FROM todo_status WHERE project_id IS NULL)");
  db.execute("DELETE FROM todo_status WHERE project_id IS NULL");
}

void from4To5(Migrator& m, const SchemaSnapshot& schema) { m.addColumn(schema.table("todos"), "position"); }

void from5To6(Migrator& m, const SchemaSnapshot& schema) { m.createTable(schema.table("chat_messages")); }

void from6To7(Migrator& m, const SchemaSnapshot& schema) {
  // Messages move from projects into chats: one chat "Chat" per project that has messages.
  m.createTable(schema.table("chats"));
  m.database().execute("INSERT INTO chats (project_id, title) SELECT DISTINCT project_id, 'Chat' FROM chat_messages");
  m.rebuildTable(schema.table("chat_messages"),
                 {{"chat_id", "(SELECT id FROM chats WHERE chats.project_id = chat_messages.project_id)"}});
}

void from7To8(Migrator& m, const SchemaSnapshot& schema) { m.addColumn(schema.table("chat_messages"), "tasks"); }

void from8To9(Migrator& m, const SchemaSnapshot& schema) {
  m.createTable(schema.table("goals"));
  m.createTable(schema.table("goals_tasks"));
  SchemaMigrations::backfillGoals(m.database());
}

using Step = void (*)(Migrator&, const SchemaSnapshot&);
constexpr Step kSteps[] = {from1To2, from2To3, from3To4, from4To5, from5To6, from6To7, from7To8, from8To9};

}  // namespace

void SchemaMigrations::upgrade(DbSession& db, int fromVersion, const StepHook& hook) {
  if (fromVersion > schema::kVersion) {
    throw DatabaseError("The database file has schema version " + std::to_string(fromVersion) +
                        ", newer than version " + std::to_string(schema::kVersion) +
                        " that this version of Vellora reads; it was left unchanged.");
  }
  for (int version = fromVersion; version < schema::kVersion;) {
    version = db.transaction([&] {
      const int reached = migrationSteps(version, db);
      if (hook) hook(version);
      db.execute("PRAGMA user_version = " + std::to_string(reached));
      return reached;
    });
  }
}

int SchemaMigrations::migrationSteps(int currentVersion, DbSession& db) {
  if (currentVersion < 1 || currentVersion >= schema::kVersion) {
    throw DatabaseError("Unknown migration from " + std::to_string(currentVersion));
  }
  const int next = currentVersion + 1;
  Migrator migrator(db);
  kSteps[currentVersion - 1](migrator, SchemaSnapshot::of(next));
  return next;
}

void SchemaMigrations::backfillGoals(DbSession& db) {
  struct Relation {
    std::int64_t parent;
    std::int64_t child;
  };
  const auto relations = db.query("SELECT parent_id, child_id FROM todo_todo_table", {}, [](const ResultRow& row) {
    return Relation{row.get<std::int64_t>("parent_id"), row.get<std::int64_t>("child_id")};
  });

  // Union-find over task ids; `order` remembers when each id was first seen. The parent's group joins the
  // child's, without path shortening, so groups and their members come out in first-seen order.
  std::unordered_map<std::int64_t, std::int64_t> link;
  std::vector<std::int64_t> order;
  const auto add = [&](std::int64_t id) {
    if (link.emplace(id, id).second) order.push_back(id);
  };
  const auto root = [&](std::int64_t id) {
    for (auto it = link.find(id); it != link.end() && it->second != id; it = link.find(id)) id = it->second;
    return id;
  };
  for (const Relation& r : relations) {
    add(r.parent);
    add(r.child);
    link[root(r.parent)] = root(r.child);
  }

  std::vector<std::vector<std::int64_t>> groups;
  std::unordered_map<std::int64_t, std::size_t> groupOfRoot;
  for (const std::int64_t id : order) {
    const auto [it, isNew] = groupOfRoot.emplace(root(id), groups.size());
    if (isNew) groups.emplace_back();
    groups[it->second].push_back(id);
  }

  for (const auto& members : groups) {
    const auto projects =
        db.query("SELECT project_id FROM todos WHERE id = ?", {members.front()},
                 [](const ResultRow& row) { return row.get<std::optional<std::int64_t>>("project_id"); });
    const std::optional<std::int64_t> project = projects.empty() ? std::nullopt : projects.front();
    db.execute("INSERT INTO goals (project_id) VALUES (?)", {project});
    const std::int64_t goal = db.lastInsertRowId();
    for (const std::int64_t member : members) {
      db.execute("INSERT OR IGNORE INTO goals_tasks (goal_id, todo_id) VALUES (?, ?)", {goal, member});
    }
  }
}

}  // namespace vellora
