#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/ui/ScopedModel.h"

namespace vellora {

class TodoDeleteNotifier;

// The delete confirmation of one task. It closes on the success of its own deletion only (`deleted`), so a
// deletion left running by an earlier, cancelled dialog never closes this one.
// The base is named in full: the QML type registrar does not resolve it inside the namespace.
class DeleteTodoModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The task to delete.
  Q_PROPERTY(qint64 todoId MEMBER todoId_ NOTIFY todoIdChanged)
  // A deletion runs (this dialog's or another's): the destructive action waits.
  Q_PROPERTY(bool deleting READ deleting NOTIFY stateChanged)
  // Why this dialog's last deletion failed; empty otherwise.
  Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

 public:
  using ScopedModel::ScopedModel;

  [[nodiscard]] bool deleting() const;
  [[nodiscard]] QString errorText() const { return errorText_; }

  // Deletes the task; `deleted` follows its success, a failure shows in `errorText`.
  Q_INVOKABLE void confirm();

 signals:
  void todoIdChanged();
  void stateChanged();
  // The task is gone: close the dialog.
  void deleted();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  std::shared_ptr<TodoDeleteNotifier> notifier_;
  qint64 todoId_ = 0;
  QString errorText_;
};

}  // namespace vellora
