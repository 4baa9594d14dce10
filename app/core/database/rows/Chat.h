#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <utility>

#include "core/database/Cell.h"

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

// The text forms for diagnostics and test failures, e.g. `Chat(id: 1, ...)`; written by the row codec.
std::ostream& operator<<(std::ostream& out, const Chat& row);
std::ostream& operator<<(std::ostream& out, const ChatsCompanion& row);

}  // namespace vellora
