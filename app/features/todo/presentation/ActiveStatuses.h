#pragma once

#include <QObject>
#include <QVariantList>
#include <memory>
#include <vector>

#include "core/database/rows/TodoStatusData.h"

namespace vellora {

class ProviderScope;
class TodoStatusesNotifier;

// The active project's statuses for a screen model, followed across the notifier's rebuilds (a project change,
// a status edit). Empty unless the notifier holds its success state.
class ActiveStatuses : public QObject {
  Q_OBJECT

 public:
  explicit ActiveStatuses(QObject* parent = nullptr);

  // Starts following `scope`'s statuses notifier.
  void bind(ProviderScope& scope);

  [[nodiscard]] const std::vector<TodoStatusData>& statuses() const { return statuses_; }
  // True while the notifier holds the project's statuses (even none).
  [[nodiscard]] bool loaded() const { return loaded_; }
  // The statuses for QML: {id, name, color} maps, in project order.
  [[nodiscard]] QVariantList toVariantList() const;

 signals:
  void changed();

 private:
  void follow(ProviderScope& scope);
  void refresh();

  std::shared_ptr<TodoStatusesNotifier> notifier_;
  std::vector<TodoStatusData> statuses_;
  bool loaded_ = false;
};

}  // namespace vellora
