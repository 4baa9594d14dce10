#pragma once

// Finding the items of a window's scene the way a screen test does: by their objectName, among the visible ones.

#include <QHostAddress>
#include <QQuickItem>
#include <QString>
#include <QTcpServer>
#include <ctime>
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

// The Flickable that scrolls `item` (the nearest one around it), or null.
inline QQuickItem* scrollerOf(QQuickItem* item) {
  while (item != nullptr && !item->inherits("QQuickFlickable")) item = item->parentItem();
  return item;
}

// A free loopback port for the module's endpoint (it listens where VELLORA_MCP_PORT says).
inline int freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// CPU time of the calling thread, in milliseconds: what one thread (the interface's) spent, whatever the others did.
inline double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace vellora::bench
