#pragma once

// The chat_messages table: its columns and what the row codec needs of ChatMessage. For the database layer and the
// repository implementations; other code includes the plain row, rows/ChatMessage.h.

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"
#include "core/database/rows/ChatMessage.h"

namespace vellora {

namespace schema {
inline constexpr ColumnInfo kChatMessagesColumns[] = {
    kIdColumn,
    {.name = "chat_id",
     .field = "chatId",
     .sqlType = "INTEGER",
     .constraint = "REFERENCES chats (id)",
     .requiredOnInsert = true},
    {.name = "is_user",
     .field = "isUser",
     .sqlType = "INTEGER",
     .constraint = "CHECK (\"is_user\" IN (0, 1))",
     .requiredOnInsert = true},
    {.name = "content", .field = "content", .sqlType = "TEXT", .requiredOnInsert = true},
    {.name = "tasks", .field = "tasks", .sqlType = "TEXT", .nullable = true},
    kCreatedAtColumn,
};
}  // namespace schema

template <>
struct RowTraits<ChatMessage> {
  using Companion = ChatMessagesCompanion;
  static constexpr std::string_view rowName = "ChatMessage";
  static constexpr std::string_view companionName = "ChatMessagesCompanion";
  static constexpr TableInfo table{"chat_messages", schema::kChatMessagesColumns, {}, 5};
  static constexpr auto fields = std::tuple{&ChatMessage::id,      &ChatMessage::chatId, &ChatMessage::isUser,
                                            &ChatMessage::content, &ChatMessage::tasks,  &ChatMessage::createdAt};
  static constexpr auto cells =
      std::tuple{&ChatMessagesCompanion::id,      &ChatMessagesCompanion::chatId, &ChatMessagesCompanion::isUser,
                 &ChatMessagesCompanion::content, &ChatMessagesCompanion::tasks,  &ChatMessagesCompanion::createdAt};
  static constexpr bool hasRowidCell = false;
};

using ChatMessages = Table<ChatMessage>;

}  // namespace vellora
