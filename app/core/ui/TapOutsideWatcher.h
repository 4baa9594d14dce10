#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace vellora {

// Reports presses in the window that land outside `target`, without taking them from whatever they land on.
// AppTextField uses it to drop the focus (and so close the on-screen keyboard) on a tap elsewhere.
//
//   TapOutsideWatcher { target: field; active: field.activeFocus; onTappedOutside: field.focus = false }
class TapOutsideWatcher : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY changed)
  // Watching only while active (typically while the target has the focus).
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)

 public:
  explicit TapOutsideWatcher(QObject* parent = nullptr) : QObject(parent) {}

  [[nodiscard]] QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);
  [[nodiscard]] bool active() const { return active_; }
  void setActive(bool active);

  // Whether a press at `scenePosition` lies outside the target.
  [[nodiscard]] bool isOutside(const QPointF& scenePosition) const;

 signals:
  void changed();
  void tappedOutside();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rewatch();

  QPointer<QQuickItem> target_;
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection windowConnection_;
  bool active_ = false;
};

}  // namespace vellora
