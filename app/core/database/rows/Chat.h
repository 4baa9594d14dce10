#pragma once

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"

namespace vellora {

// An assistant chat of a project.
struct Chat {
  std::int64_t id = 0;
  std::int64_t projectId = 0;
  QString title;
  QDateTime createdAt;

  friend bool operator==(const Chat&, const Chat&) = default;
};

// A partial chats row.
struct ChatsCompanion {
  using Row = Chat;
  Cell<std::int64_t> id = {};
  Cell<std::int64_t> projectId = {};
  Cell<QString> title = {};
  Cell<QDateTime> createdAt = {};

  [[nodiscard]] static ChatsCompanion insert(std::int64_t projectId) {
    ChatsCompanion row;
    row.projectId = projectId;
    return row;
  }
  friend bool operator==(const ChatsCompanion&, const ChatsCompanion&) = default;
};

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
