#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace vellora {

// The base of the kit's helpers that watch the events of one item's window (TapOutsideWatcher, FocusTrap): it
// follows the `target` item into whatever window it is shown in and keeps the event filter installed on that
// window while the subclass says it is watching. Subclasses read the events in eventFilter().
class ItemWindowFilter : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

  // The item whose window is watched.
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY changed)

 public:
  [[nodiscard]] QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);

 signals:
  void changed();

 protected:
  explicit ItemWindowFilter(QObject* parent = nullptr) : QObject(parent) {}
  ~ItemWindowFilter() override;

  // Whether the filter should sit on the target's window now.
  [[nodiscard]] virtual bool watching() const = 0;
  // Called once the filter sits on a (new) window.
  virtual void windowWatched() {}
  // Installs the filter on the target's window, or removes it, as watching() now says. Filters installed later
  // see the window's events first.
  void rewatch();
  [[nodiscard]] QQuickWindow* window() const { return window_; }

  QPointer<QQuickItem> target_;

 private:
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection windowConnection_;
};

}  // namespace vellora
