#pragma once

// Finding the items of a window's scene the way a screen test does: by their objectName, among the visible ones.

#include <QQuickItem>
#include <QString>
#include <functional>

namespace vellora::bench {

// The first visible item under `item` (itself included) that `matches`, depth first; the children of a hidden
// item are hidden too.
inline QQuickItem* findItem(QQuickItem* item, const std::function<bool(QQuickItem*)>& matches) {
  if (item == nullptr || !item->isVisible()) return nullptr;
  if (matches(item)) return item;
  const QList<QQuickItem*> children = item->childItems();
  for (QQuickItem* child : children) {
    if (QQuickItem* found = findItem(child, matches)) return found;
  }
  return nullptr;
}

// The first visible item named `name`.
inline QQuickItem* findNamed(QQuickItem* root, const QString& name) {
  return findItem(root, [&name](QQuickItem* item) { return item->objectName() == name; });
}

}  // namespace vellora::bench
