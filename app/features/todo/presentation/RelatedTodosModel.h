#pragma once

#include <QtQml/qqmlregistration.h>

#include <QVariantList>
#include <memory>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/ui/ScopedModel.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TodoRowsModel.h"

namespace vellora {

class GetTodosByIdsNotifier;
class TodoRepository;

// The editor's related-task section: the tasks of its ids, read by a state of its own (so an editor opened over
// another never shows the other's tasks). An id whose task is not loaded (yet, or any more) has no card but stays
// among the ids; a failed read keeps the tasks read before.
class RelatedTodosModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The related tasks' ids, in display order.
  Q_PROPERTY(QVariantList ids READ ids WRITE setIds NOTIFY idsChanged)
  // The cards: the loaded tasks of the ids, in the ids' order.
  Q_PROPERTY(vellora::KeyedRowsModelBase* todos READ todos CONSTANT)

 public:
  explicit RelatedTodosModel(QObject* parent = nullptr);
  ~RelatedTodosModel() override;

  [[nodiscard]] QVariantList ids() const;
  void setIds(const QVariantList& ids);
  [[nodiscard]] TodoRowsModel* todos() { return &rows_; }

 signals:
  void idsChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void fetch();
  void refreshRows();

  std::vector<std::int64_t> ids_;
  std::vector<Todo> loaded_;
  TodoRepository* repository_ = nullptr;
  std::unique_ptr<GetTodosByIdsNotifier> byIds_;
  ActiveStatuses statuses_;
  TodoRowsModel rows_;
};

}  // namespace vellora
