#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/ui/ItemWindowFilter.h"

namespace vellora {

// Reports presses in the window that land outside `target`, without taking them from whatever they land on.
// AppTextField uses it to drop the focus (and so close the on-screen keyboard) on a tap elsewhere.
//
//   TapOutsideWatcher { target: field; active: field.activeFocus; onTappedOutside: field.focus = false }
class TapOutsideWatcher : public vellora::ItemWindowFilter {
  Q_OBJECT
  QML_ELEMENT

  // Watching only while active (typically while the target has the focus).
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)

 public:
  explicit TapOutsideWatcher(QObject* parent = nullptr) : ItemWindowFilter(parent) {}

  [[nodiscard]] bool active() const { return active_; }
  void setActive(bool active);

  // Whether a press at `scenePosition` lies outside the target.
  [[nodiscard]] bool isOutside(const QPointF& scenePosition) const;

 signals:
  void tappedOutside();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  [[nodiscard]] bool watching() const override { return active_; }

 private:
  bool active_ = false;
};

}  // namespace vellora
