#pragma once

#include <QtQml/qqmlregistration.h>

#include <QVariantList>
#include <memory>
#include <vector>

#include "core/ui/ScopedModel.h"
#include "core/ui/ScreenStatus.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TodoRowsModel.h"

namespace vellora {

class TodoListNotifier;
class TodoRepository;

// The task picker of the editor's related tasks: every project's tasks matching the search text, without the
// left-out ids, from a task list of its own (searching here never changes what the task list page shows). The
// selection keeps the order in which ids entered it, starting with the preselected ones.
class TodoPickerModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The ids never offered (the edited task's own). Set before the model is complete.
  Q_PROPERTY(QVariantList excludedIds READ excludedIds WRITE setExcludedIds NOTIFY excludedIdsChanged)
  // The selection, in the order its ids entered it; set to the preselected ids when the picker opens.
  Q_PROPERTY(QVariantList selectedIds READ selectedIds WRITE setSelectedIds NOTIFY selectedIdsChanged)
  // The search text, unchanged (spaces count); every change loads again at once.
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  // Loading, Loaded or Error, after the picker's own list.
  Q_PROPERTY(vellora::LoadStatus::Status status READ status NOTIFY listChanged)
  // The tasks offered, in the repository's order.
  Q_PROPERTY(vellora::KeyedRowsModelBase* todos READ todos CONSTANT)

 public:
  explicit TodoPickerModel(QObject* parent = nullptr);
  ~TodoPickerModel() override;

  [[nodiscard]] QVariantList excludedIds() const;
  void setExcludedIds(const QVariantList& ids);
  [[nodiscard]] QVariantList selectedIds() const;
  void setSelectedIds(const QVariantList& ids);
  [[nodiscard]] QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  [[nodiscard]] LoadStatus::Status status() const;
  [[nodiscard]] TodoRowsModel* todos() { return &rows_; }

  // Removes the id from the selection when it is there, else adds it at the end.
  Q_INVOKABLE void toggle(qint64 id);

  // Where the picker's own list reads; without one, the application's task repository.
  void setRepository(TodoRepository* repository) { repository_ = repository; }

 signals:
  void excludedIdsChanged();
  void selectedIdsChanged();
  void searchTextChanged();
  void listChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void fetch();
  void refreshList();

  std::vector<std::int64_t> excluded_;
  std::vector<std::int64_t> selected_;
  QString searchText_;
  TodoRepository* repository_ = nullptr;
  std::unique_ptr<TodoListNotifier> list_;
  ActiveStatuses statuses_;
  TodoRowsModel rows_;
};

}  // namespace vellora
