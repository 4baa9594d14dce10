#include "TabOrderByPosition.h"

#include <QTimer>
#include <algorithm>

namespace vellora {

void TabOrderByPosition::setTarget(QQuickItem* target) {
  if (target == target_) return;
  if (target_) disconnect(target_, nullptr, this, nullptr);
  target_ = target;
  if (target_) {
    connect(target_, &QQuickItem::childrenChanged, this, [this] {
      watchChildren();
      schedule();
    });
    watchChildren();
    schedule();
  }
  emit targetChanged();
}

void TabOrderByPosition::watchChildren() {
  for (QQuickItem* child : target_->childItems()) {
    connect(child, &QQuickItem::yChanged, this, &TabOrderByPosition::schedule, Qt::UniqueConnection);
    connect(child, &QQuickItem::xChanged, this, &TabOrderByPosition::schedule, Qt::UniqueConnection);
  }
}

void TabOrderByPosition::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  // After the view has placed every row of this change: a row inserted at the top moves all the others.
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    if (target_) arrange(target_);
  });
}

bool TabOrderByPosition::arrange(QQuickItem* parent) {
  const QList<QQuickItem*> children = parent->childItems();
  QList<QQuickItem*> shown = children;
  std::stable_sort(shown.begin(), shown.end(), [](const QQuickItem* a, const QQuickItem* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  if (shown == children) return false;
  for (qsizetype i = 1; i < shown.size(); ++i) shown[i]->stackAfter(shown[i - 1]);
  return true;
}

}  // namespace vellora
