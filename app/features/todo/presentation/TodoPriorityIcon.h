#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

#include "features/todo/presentation/TodoPriorityLevel.h"

namespace vellora {

// How a priority is drawn wherever it shows: one fixed colour each (high red 0xFFF44336, medium orange
// 0xFFFF9800, low green 0xFF4CAF50) and an icon of the kit (an upward arrow head, a dash, a downward arrow head).
// Its label is the message named like the priority ("high", "medium", "low").
class TodoPriorityIcon : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The red of urgency, the high priority's colour: an urgent card's label and bar, the delete action of a menu.
  Q_PROPERTY(QColor urgent READ urgent CONSTANT)

 public:
  using QObject::QObject;

  [[nodiscard]] QColor urgent() const { return color(TodoPriorityLevel::High); }

  Q_INVOKABLE [[nodiscard]] static QColor color(vellora::TodoPriorityLevel::Value priority);
  Q_INVOKABLE [[nodiscard]] static QString icon(vellora::TodoPriorityLevel::Value priority);
  // The stored name, "low", "medium" or "high", which is also the key of its label's message.
  Q_INVOKABLE [[nodiscard]] static QString name(vellora::TodoPriorityLevel::Value priority);
  // The priority with that stored name (a task card's role); any other text reads as low.
  Q_INVOKABLE [[nodiscard]] static vellora::TodoPriorityLevel::Value fromName(const QString& name);
};

}  // namespace vellora
