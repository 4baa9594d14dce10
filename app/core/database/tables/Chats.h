#pragma once

// The chats table: its columns and what the row codec needs of Chat. For the database layer and the
// repository implementations; other code includes the plain row, rows/Chat.h.

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"
#include "core/database/rows/Chat.h"

namespace vellora {

namespace schema {
inline constexpr ColumnInfo kChatsColumns[] = {
    kIdColumn,
    {.name = "project_id",
     .field = "projectId",
     .sqlType = "INTEGER",
     .constraint = "REFERENCES projects (id)",
     .requiredOnInsert = true},
    {.name = "title", .field = "title", .sqlType = "TEXT", .defaultSql = "''"},
    kCreatedAtColumn,
};
}  // namespace schema

template <>
struct RowTraits<Chat> {
  using Companion = ChatsCompanion;
  static constexpr std::string_view rowName = "Chat";
  static constexpr std::string_view companionName = "ChatsCompanion";
  static constexpr TableInfo table{"chats", schema::kChatsColumns, {}, 4};
  static constexpr auto fields = std::tuple{&Chat::id, &Chat::projectId, &Chat::title, &Chat::createdAt};
  static constexpr auto cells =
      std::tuple{&ChatsCompanion::id, &ChatsCompanion::projectId, &ChatsCompanion::title, &ChatsCompanion::createdAt};
  static constexpr bool hasRowidCell = false;
};

using Chats = Table<Chat>;

}  // namespace vellora
