#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>

namespace vellora {

// How a priority is drawn wherever it shows: one fixed colour each (high red 0xFFF44336, medium orange
// 0xFFFF9800, low green 0xFF4CAF50) and an icon of the kit (an upward arrow head, a dash, a downward arrow head).
// Its label is the message named like the priority ("high", "medium", "low").
class TodoPriorityIcon : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // By the priority's stored name; an unknown name is drawn as low.
  Q_INVOKABLE [[nodiscard]] static QColor color(const QString& priority);
  Q_INVOKABLE [[nodiscard]] static QString icon(const QString& priority);
};

}  // namespace vellora
