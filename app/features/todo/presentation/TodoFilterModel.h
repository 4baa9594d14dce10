#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/ui/ScopedModel.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TodoFilterResult.h"
#include "features/todo/presentation/TodoPriorityLevel.h"

namespace vellora {

// The filter sheet's own copy of the list page's filters: chips change it, and only Apply hands it back, so a
// dismissed sheet changes nothing.
class TodoFilterModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The filters as they stand: the sheet opens with the list page's, and Apply returns them.
  Q_PROPERTY(vellora::TodoFilterResult result READ result WRITE setResult NOTIFY changed)
  // The active project's statuses to offer; empty while they are loading, failed or absent.
  Q_PROPERTY(vellora::ActiveStatuses* statuses READ statuses CONSTANT)

 public:
  explicit TodoFilterModel(QObject* parent = nullptr);

  [[nodiscard]] const TodoFilterResult& result() const { return result_; }
  void setResult(const TodoFilterResult& result);
  [[nodiscard]] ActiveStatuses* statuses() { return &statuses_; }

  // A chip's tap: selects what was not selected, deselects what was.
  Q_INVOKABLE void togglePriority(vellora::TodoPriorityLevel::Value priority);
  Q_INVOKABLE void toggleStatus(qint64 id);
  Q_INVOKABLE void toggleUrgent();
  // Clears every filter; the sheet stays open.
  Q_INVOKABLE void reset();

 signals:
  void changed();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  TodoFilterResult result_;
  ActiveStatuses statuses_;
};

}  // namespace vellora
