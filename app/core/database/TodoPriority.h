#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace vellora {

// A task's priority, stored by member name; `low` is the column default.
enum class TodoPriority { low, medium, high };

// "low", "medium" or "high": the stored form.
[[nodiscard]] QString todoPriorityName(TodoPriority priority);
// "TodoPriority." followed by the member name.
[[nodiscard]] QString todoPriorityText(TodoPriority priority);
// The member with that stored name; empty for any other text.
[[nodiscard]] std::optional<TodoPriority> todoPriorityFromName(QStringView name);

}  // namespace vellora
