#pragma once

#include <QFuture>
#include <memory>
#include <vector>

#include "core/storage/LocaleStorage.h"
#include "features/views/data/TodoView.h"

namespace vellora {

// The enabled task views, stored as the preference "active_todo_views": their names joined by "," in set
// order. A missing or empty text means all seven views.
class ViewService {
 public:
  static constexpr const char* kActiveViewsKey = "active_todo_views";

  explicit ViewService(std::shared_ptr<LocaleStorage> storage);

  // The stored set, in the order of first appearance; pieces that name no view are dropped.
  [[nodiscard]] QFuture<std::vector<TodoView>> getActiveViews() const;
  // Both read the stored set again and write only when it changes. After the last view was removed (the empty
  // text), adding a view stores that view alone.
  QFuture<void> addView(TodoView view);
  QFuture<void> removeView(TodoView view);

  // The set a stored text stands for (none: the preference is missing).
  [[nodiscard]] static std::vector<TodoView> parseViews(const std::optional<QString>& stored);
  // The stored text of a set.
  [[nodiscard]] static QString joinViews(const std::vector<TodoView>& views);

 private:
  [[nodiscard]] std::vector<TodoView> stored() const;
  QFuture<void> _save(const std::vector<TodoView>& views);

  std::shared_ptr<LocaleStorage> storage_;
};

}  // namespace vellora
