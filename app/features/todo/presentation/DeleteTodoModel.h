#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/ui/ScopedModel.h"

namespace vellora {

class TodoDeleteNotifier;

// The delete confirmation of one task. It closes on the success of its own deletion only (`deleted`), so a
// deletion left running by an earlier, cancelled dialog never closes this one. A failure is told in the screen's
// language (the repository's own words go to the debug log).
class DeleteTodoModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The task to delete.
  Q_PROPERTY(qint64 todoId MEMBER todoId_ NOTIFY todoIdChanged)
  // A deletion runs (this dialog's or another's): the destructive action waits.
  Q_PROPERTY(bool deleting READ deleting NOTIFY stateChanged)
  // That this dialog's last deletion failed, in the screen's language; empty otherwise.
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

 public:
  using ScopedModel::ScopedModel;

  [[nodiscard]] bool deleting() const;
  [[nodiscard]] QString errorText() const;

  // Deletes the task; `deleted` follows its success, a failure shows in `errorText`.
  Q_INVOKABLE void confirm();

 signals:
  void todoIdChanged();
  void stateChanged();
  void errorTextChanged();
  // The task is gone: close the dialog.
  void deleted();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  std::shared_ptr<TodoDeleteNotifier> notifier_;
  // `diskFull`: the deletion found no room on the disk for its journal.
  void setFailed(bool failed, bool diskFull = false);

  qint64 todoId_ = 0;
  bool failed_ = false;
  bool failedOnFullDisk_ = false;
};

}  // namespace vellora
