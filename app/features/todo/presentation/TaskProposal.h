#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <optional>

#include "features/todo/data/TaskDraft.h"

namespace vellora {

// A task the assistant proposes for the create form, as it goes from the parse to the editor: a value copied
// across QML (a signal's argument, a route's argument) as it is, never through its stored JSON form. The default
// value proposes nothing.
//
//   onParsed: proposal => Navigator.showModal("/todos/create", { initialTask: proposal })
struct TaskProposal {
  Q_GADGET
  QML_VALUE_TYPE(taskProposal)
  // Nothing is proposed: the form opens as it would without a proposal.
  Q_PROPERTY(bool isEmpty READ isEmpty)

 public:
  std::optional<TaskDraft> draft;

  [[nodiscard]] bool isEmpty() const { return !draft.has_value(); }

  friend bool operator==(const TaskProposal&, const TaskProposal&) = default;
};

}  // namespace vellora
