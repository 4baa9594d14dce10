#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestHelpers.h"
#include "core/database/AppDatabase.h"

namespace vellora::test {

// Writes one row to each of the eight tables, one job per table, and returns the names of the tables whose
// write made `watch` load again.
inline std::vector<std::string> tablesThatReload(AppDatabase& db, const WatchBase& watch) {
  const std::vector<std::pair<std::string, std::function<void(DbSession&)>>> writes = {
      {"projects", [](DbSession& s) { s.insert(Projects{}, ProjectsCompanion::insert("P")); }},
      {"todo_status", [](DbSession& s) { s.insert(TodoStatus{}, TodoStatusCompanion::insert("S")); }},
      {"todos",
       [](DbSession& s) {
         s.insert(Todos{},
                  TodosCompanion::insert("T", QDateTime::fromSecsSinceEpoch(0), QDateTime::fromSecsSinceEpoch(60)));
       }},
      {"todo_todo_table",
       [](DbSession& s) { s.insertOrIgnore(TodoTodoTable{}, TodoTodoTableCompanion::insert(901, 902)); }},
      {"chats", [](DbSession& s) { s.insert(Chats{}, ChatsCompanion::insert(1)); }},
      {"chat_messages", [](DbSession& s) { s.insert(ChatMessages{}, ChatMessagesCompanion::insert(1, true, "hi")); }},
      {"goals", [](DbSession& s) { s.insert(Goals{}, GoalsCompanion::insert()); }},
      {"goals_tasks", [](DbSession& s) { s.insertOrIgnore(GoalsTasks{}, GoalsTasksCompanion::insert(901, 902)); }},
  };
  std::vector<std::string> reloaded;
  for (const auto& [table, write] : writes) {
    const int before = watch.loadCount();
    await(db.run(write));
    // A load that the write started was submitted before this job, so it has ended once this one has.
    await(db.run([](DbSession&) {}));
    if (watch.loadCount() > before) reloaded.push_back(table);
  }
  return reloaded;
}

}  // namespace vellora::test
