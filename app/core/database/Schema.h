#pragma once

#include <array>

#include "core/database/rows/Chat.h"
#include "core/database/rows/ChatMessage.h"
#include "core/database/rows/Goal.h"
#include "core/database/rows/GoalsTask.h"
#include "core/database/rows/Project.h"
#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"
#include "core/database/rows/TodoTodoTableData.h"

namespace vellora::schema {

// The schema version of a file that holds the tables below; SQLite's user_version stores it.
inline constexpr int kVersion = 9;

// Every table in entity order: the order of creation and of the reset.
inline constexpr std::array<const TableInfo*, 8> kAllTables = {
    &Projects::info(), &TodoStatus::info(),   &Todos::info(), &TodoTodoTable::info(),
    &Chats::info(),    &ChatMessages::info(), &Goals::info(), &GoalsTasks::info()};

}  // namespace vellora::schema
