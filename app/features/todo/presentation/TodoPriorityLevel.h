#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "core/database/TodoPriority.h"

namespace vellora {

// A task's priority as QML compares it (`TodoPriorityLevel.High`): the members of TodoPriority, capitalised
// because QML reads only capitalised enum names. Stored and JSON forms keep TodoPriority's names.
namespace TodoPriorityLevel {
Q_NAMESPACE
QML_ELEMENT
enum Value { Low, Medium, High };
Q_ENUM_NS(Value)

// Every priority, from the lowest: the order of the chips and the dropdown.
inline constexpr Value kAll[] = {Low, Medium, High};

// QML hands an enum over as a number, which may be none of the members.
[[nodiscard]] constexpr bool isMember(int value) { return value >= Low && value <= High; }
[[nodiscard]] constexpr TodoPriority toTodoPriority(Value level) { return static_cast<TodoPriority>(level); }
[[nodiscard]] constexpr Value fromTodoPriority(TodoPriority priority) { return static_cast<Value>(priority); }
static_assert(toTodoPriority(Low) == TodoPriority::low && toTodoPriority(Medium) == TodoPriority::medium &&
                  toTodoPriority(High) == TodoPriority::high,
              "both enums list the priorities in the same order");
}  // namespace TodoPriorityLevel

}  // namespace vellora
