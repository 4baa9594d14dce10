#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace vellora {

// Keeps the children of `target` in the order they are shown, top to bottom, then left to right, so that Tab
// walks them as the user reads them. A view makes its delegates in whatever order it needs them (a list filled
// from its end, a row inserted at the top made last), and Tab follows the order the children were made in; this
// puts them back in place whenever one is added or moves. Their drawing order changes with it, which is no
// matter for children that do not overlap, as a list's rows do not.
//
//   ListView { id: list; TabOrderByPosition { target: list.contentItem } }
class TabOrderByPosition : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

 public:
  using QObject::QObject;

  [[nodiscard]] QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);
  // Puts the children of `parent` in the shown order now; true when any moved.
  static bool arrange(QQuickItem* parent);

 signals:
  void targetChanged();

 private:
  void watchChildren();
  void schedule();

  QPointer<QQuickItem> target_;
  bool scheduled_ = false;
};

}  // namespace vellora
