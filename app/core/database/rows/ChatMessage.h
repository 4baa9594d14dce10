#pragma once

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"

namespace vellora {

// A message of a chat, from the user or from the assistant.
struct ChatMessage {
  std::int64_t id = 0;
  std::int64_t chatId = 0;
  bool isUser = false;
  QString content;
  std::optional<QString> tasks;  // JSON text of an assistant message's task proposals
  QDateTime createdAt;

  friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

// A partial chat_messages row.
struct ChatMessagesCompanion {
  using Row = ChatMessage;
  Cell<std::int64_t> id = {};
  Cell<std::int64_t> chatId = {};
  Cell<bool> isUser = {};
  Cell<QString> content = {};
  Cell<QString> tasks = {};
  Cell<QDateTime> createdAt = {};

  [[nodiscard]] static ChatMessagesCompanion insert(std::int64_t chatId, bool isUser, QString content) {
    ChatMessagesCompanion row;
    row.chatId = chatId;
    row.isUser = isUser;
    row.content = std::move(content);
    return row;
  }
  friend bool operator==(const ChatMessagesCompanion&, const ChatMessagesCompanion&) = default;
};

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
