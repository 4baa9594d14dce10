#pragma once

#include <QFuture>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/database/Watch.h"
#include "core/database/rows/Chat.h"
#include "core/database/rows/ChatMessage.h"

namespace vellora {

class AppDatabase;

// The one reader and writer of the chat tables (clearing all data aside). It holds nothing but the database, so
// every screen builds its own over the container's database. Futures resolve on the UI thread and fail with the
// database layer's error; addMessage and deleteChat are single transactions.
class ChatRepository {
 public:
  using ChatsWatch = Watch<std::vector<Chat>>;

  // Longest derived title, in UTF-16 code units, before the ellipsis.
  static constexpr int kTitleLength = 40;

  explicit ChatRepository(AppDatabase& database) : database_(database) {}

  // The project's chats, newest first; loads at once and again after every write to the chats table.
  [[nodiscard]] std::unique_ptr<ChatsWatch> watchChats(std::int64_t projectId) const;
  // A new untitled chat of the project, as stored (title '', creation time from the column default).
  QFuture<Chat> createChat(std::int64_t projectId) const;
  // Writes the trimmed title; callers pass text that is not blank.
  QFuture<void> renameChat(std::int64_t chatId, const QString& title) const;
  // The chat's messages, then the chat.
  QFuture<void> deleteChat(std::int64_t chatId) const;
  // The chat's messages, oldest first.
  QFuture<std::vector<ChatMessage>> messages(std::int64_t chatId) const;
  // Appends a message (content unchanged) with its proposal text, and titles a still untitled chat from a user
  // message; returns the new message's id. Fails with "Chat <id> not found" once the chat is deleted.
  QFuture<std::int64_t> addMessage(std::int64_t chatId, const QString& content, bool isUser,
                                   const std::optional<QString>& tasks = std::nullopt) const;
  // Replaces the proposal text stored with one message.
  QFuture<void> setTasks(std::int64_t messageId, const QString& tasks) const;

  // A chat's title from its first user message: the trimmed text's first line, cut after kTitleLength code
  // units with "…". A cut never splits a surrogate pair: an emoji that would straddle it goes whole.
  [[nodiscard]] static QString titleFrom(const QString& text);

 private:
  AppDatabase& database_;
};

}  // namespace vellora
