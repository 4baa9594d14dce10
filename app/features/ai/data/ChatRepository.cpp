#include "features/ai/data/ChatRepository.h"

#include <stdexcept>
#include <string>

#include "core/database/AppDatabase.h"

namespace vellora {

std::unique_ptr<ChatRepository::ChatsWatch> ChatRepository::watchChats(std::int64_t projectId) const {
  return database_.watch({Chats{}}, [projectId](DbSession& db) {
    return db.select(Chats{}, {.where = "\"project_id\" = ?", .params = {projectId}, .orderBy = "\"id\" DESC"});
  });
}

QFuture<Chat> ChatRepository::createChat(std::int64_t projectId) const {
  return database_.transaction([projectId](DbSession& db) {
    const std::int64_t id = db.insert(Chats{}, ChatsCompanion::insert(projectId));
    return db.selectSingle(Chats{}, {.where = "\"id\" = ?", .params = {id}});
  });
}

QFuture<void> ChatRepository::renameChat(std::int64_t chatId, const QString& title) const {
  return database_.run([chatId, title = title.trimmed()](DbSession& db) {
    ChatsCompanion row;
    row.title = title;
    db.update(Chats{}, row, "\"id\" = ?", {chatId});
  });
}

QFuture<void> ChatRepository::deleteChat(std::int64_t chatId) const {
  return database_.transaction([chatId](DbSession& db) {
    db.remove(ChatMessages{}, "\"chat_id\" = ?", {chatId});
    db.remove(Chats{}, "\"id\" = ?", {chatId});
  });
}

QFuture<std::vector<ChatMessage>> ChatRepository::messages(std::int64_t chatId) const {
  return database_.read([chatId](DbSession& db) {
    return db.select(ChatMessages{}, {.where = "\"chat_id\" = ?", .params = {chatId}, .orderBy = "\"id\""});
  });
}

QFuture<std::int64_t> ChatRepository::addMessage(std::int64_t chatId, const QString& content, bool isUser,
                                                 const std::optional<QString>& tasks) const {
  return database_.transaction([chatId, content, isUser, tasks](DbSession& db) {
    // A reply that arrives after its chat was deleted must not leave a message without a chat.
    if (!db.selectSingleOrNull(Chats{}, {.where = "\"id\" = ?", .params = {chatId}})) {
      throw std::runtime_error("Chat " + std::to_string(chatId) + " not found");
    }
    ChatMessagesCompanion row = ChatMessagesCompanion::insert(chatId, isUser, content);
    if (tasks) row.tasks = *tasks;
    const std::int64_t id = db.insert(ChatMessages{}, row);
    if (isUser) {
      ChatsCompanion titled;
      titled.title = titleFrom(content);
      db.update(Chats{}, titled, "\"id\" = ? AND \"title\" = ''", {chatId});
    }
    return id;
  });
}

QFuture<void> ChatRepository::setTasks(std::int64_t messageId, const QString& tasks) const {
  return database_.run([messageId, tasks](DbSession& db) {
    ChatMessagesCompanion row;
    row.tasks = tasks;
    db.update(ChatMessages{}, row, "\"id\" = ?", {messageId});
  });
}

QString ChatRepository::titleFrom(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype lineEnd = trimmed.indexOf(QLatin1Char('\n'));
  const QString line = lineEnd < 0 ? trimmed : trimmed.left(lineEnd);
  if (line.size() <= kTitleLength) return line;
  qsizetype cut = kTitleLength;
  if (line.at(cut - 1).isHighSurrogate() && line.at(cut).isLowSurrogate()) --cut;
  return line.left(cut) + QChar(0x2026);
}

}  // namespace vellora
