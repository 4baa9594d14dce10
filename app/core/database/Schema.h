#pragma once

#include <array>

#include "core/database/tables/ChatMessages.h"
#include "core/database/tables/Chats.h"
#include "core/database/tables/Goals.h"
#include "core/database/tables/GoalsTasks.h"
#include "core/database/tables/Projects.h"
#include "core/database/tables/TodoStatus.h"
#include "core/database/tables/TodoTodoTable.h"
#include "core/database/tables/Todos.h"

namespace vellora::schema {

// The schema version of a file that holds the tables below; SQLite's user_version stores it.
inline constexpr int kVersion = 9;

// Every table in entity order: the order of creation and of the reset.
inline constexpr std::array<const TableInfo*, 8> kAllTables = {
    &Projects::info(), &TodoStatus::info(),   &Todos::info(), &TodoTodoTable::info(),
    &Chats::info(),    &ChatMessages::info(), &Goals::info(), &GoalsTasks::info()};

}  // namespace vellora::schema
