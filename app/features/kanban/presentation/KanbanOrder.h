#pragma once

#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"

namespace vellora {

// One column of the board as arranged: "No Status" (no status id, no colour) or one status of the project.
struct KanbanColumnLayout {
  std::optional<std::int64_t> statusId;
  QString title;
  std::optional<QRgb> color;
  // Indexes into the arranged tasks, in display order.
  std::vector<std::size_t> tasks;
};

// How the board lays out tasks and where a dropped card lands; plain functions, so that the order of every
// column can be checked without a window.
namespace KanbanOrder {

// The title of the column of tasks without a status; the same in every language.
inline constexpr const char* kNoStatusTitle = "No Status";

// The columns for `todos`: "No Status" first, then one column per status in the list's order. Each column holds
// its tasks by `position` ascending, equal positions by id descending (the newer task first). A task whose status
// is not among `statuses` is in no column.
[[nodiscard]] std::vector<KanbanColumnLayout> arrange(const std::vector<Todo>& todos,
                                                      const std::vector<TodoStatusData>& statuses);

// The column's new order of task ids when the task `dropped` is released at `targetIndex` of the column whose
// displayed order is `column`: the index of the card whose slot took the release, or the column's size for its
// free part. The task lands directly before that card, or last; a task of the column taken out of its place
// first, so that a release over its own slot or the one just below it keeps the order.
[[nodiscard]] std::vector<std::int64_t> dropOrder(std::vector<std::int64_t> column, std::int64_t dropped,
                                                  std::size_t targetIndex);

}  // namespace KanbanOrder

}  // namespace vellora
