// The text forms that the row headers declare, so that code outside the database layer (and its test
// failures) prints rows without including the codec.

#include <ostream>

#include "core/database/Schema.h"

namespace vellora {

// The sixteen operators follow one rule: a row is formatted by rowText, a companion by
// companionText. Each hands back the stream it was given, so calls chain. Being in the row types'
// own namespace, they are found by argument-dependent lookup, without a using directive.
std::ostream& operator<<(std::ostream& out, const Project& row) { return out << rowText(row); }
std::ostream& operator<<(std::ostream& out, const ProjectsCompanion& row) { return out << companionText(row); }
std::ostream& operator<<(std::ostream& out, const TodoStatusData& row) { return out << rowText(row); }
// Companions need their own function because the row traits list their members as cells, apart
// from the row's fields.
std::ostream& operator<<(std::ostream& out, const TodoStatusCompanion& row) { return out << companionText(row); }
std::ostream& operator<<(std::ostream& out, const Todo& row) { return out << rowText(row); }
std::ostream& operator<<(std::ostream& out, const TodosCompanion& row) { return out << companionText(row); }
std::ostream& operator<<(std::ostream& out, const TodoTodoTableData& row) { return out << rowText(row); }
std::ostream& operator<<(std::ostream& out, const TodoTodoTableCompanion& row) { return out << companionText(row); }
std::ostream& operator<<(std::ostream& out, const Chat& row) { return out << rowText(row); }
std::ostream& operator<<(std::ostream& out, const ChatsCompanion& row) { return out << companionText(row); }
std::ostream& operator<<(std::ostream& out, const ChatMessage& row) { return out << rowText(row); }
std::ostream& operator<<(std::ostream& out, const ChatMessagesCompanion& row) { return out << companionText(row); }
std::ostream& operator<<(std::ostream& out, const Goal& row) { return out << rowText(row); }
std::ostream& operator<<(std::ostream& out, const GoalsCompanion& row) { return out << companionText(row); }
std::ostream& operator<<(std::ostream& out, const GoalsTask& row) { return out << rowText(row); }
std::ostream& operator<<(std::ostream& out, const GoalsTasksCompanion& row) { return out << companionText(row); }

}  // namespace vellora
