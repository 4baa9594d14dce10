#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/ui/ItemWindowFilter.h"

namespace vellora {

// Keeps the keyboard inside the `target` item while it is open: Tab and Shift+Tab walk through the target's focusable
// items and wrap around at its ends instead of reaching the page behind it. A modal, a dropdown list and a menu
// each hold one; the one made last wins, so a list opened over a modal keeps the keys for itself. With
// `restoresFocus` the item that had the focus when the trap started gets it back when the trap goes (or stops
// being active), so a keyboard user goes on where the list or the modal was opened.
//
//   FocusScope { id: frame; FocusTrap { target: frame; restoresFocus: true } }
class FocusTrap : public vellora::ItemWindowFilter {
  Q_OBJECT
  QML_ELEMENT

  // Trapping only while active (default: true).
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
  // Whether the focus returns to where it was when the trap started.
  Q_PROPERTY(bool restoresFocus READ restoresFocus WRITE setRestoresFocus NOTIFY changed)

 public:
  explicit FocusTrap(QObject* parent = nullptr) : ItemWindowFilter(parent) {}
  ~FocusTrap() override;

  [[nodiscard]] bool active() const { return active_; }
  void setActive(bool active);
  [[nodiscard]] bool restoresFocus() const { return restoresFocus_; }
  void setRestoresFocus(bool restores) { restoresFocus_ = restores; }

  // The focusable item inside the target after (`forward`) or before `from`, wrapping around at the target's
  // ends; from an item outside the target, its first or last one. Null when the target holds none.
  [[nodiscard]] QQuickItem* neighbour(QQuickItem* from, bool forward) const;
  // Moves the focus as Tab (`forward`) or Shift+Tab would; false when the target holds nothing focusable.
  Q_INVOKABLE bool moveFocus(bool forward);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Always on the window, active or not: a trap keeps its place among the filters of the window.
  [[nodiscard]] bool watching() const override { return true; }
  void windowWatched() override;

 private:
  void remember();
  void restore();
  [[nodiscard]] bool holds(const QQuickItem* item) const;

  QPointer<QQuickItem> focusBefore_;
  bool active_ = true;
  bool restoresFocus_ = false;
};

}  // namespace vellora
