#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <utility>

#include "core/database/Cell.h"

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

// The text forms for diagnostics and test failures, e.g. `ChatMessage(id: 1, ...)`; written by the row codec.
std::ostream& operator<<(std::ostream& out, const ChatMessage& row);
std::ostream& operator<<(std::ostream& out, const ChatMessagesCompanion& row);

}  // namespace vellora
