#include "features/todo/presentation/TodoPriorityIcon.h"

namespace vellora {

QColor TodoPriorityIcon::color(const QString& priority) {
  if (priority == QLatin1String("high")) return QColor::fromRgba(0xFFF44336);
  if (priority == QLatin1String("medium")) return QColor::fromRgba(0xFFFF9800);
  return QColor::fromRgba(0xFF4CAF50);
}

QString TodoPriorityIcon::icon(const QString& priority) {
  if (priority == QLatin1String("high")) return QStringLiteral("arrow_up");
  if (priority == QLatin1String("medium")) return QStringLiteral("dash");
  return QStringLiteral("arrow_down");
}

}  // namespace vellora
