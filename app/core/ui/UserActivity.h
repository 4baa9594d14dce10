#pragma once

#include <QtQml/qqmlregistration.h>

#include <QTimer>

#include "core/ui/ItemWindowFilter.h"
#include "core/ui/KitClock.h"

namespace vellora {

// Whether the user is at the target's window now: the window is the active one and took an input (a key, a press,
// a pointer move, a wheel turn) within the last `quietAfter` milliseconds; becoming active counts as an input.
// What moves on its own only to draw the eye (the voice button's breathing) runs only while `recent`: every frame
// of it redraws the window, which on a machine without a GPU costs whole cores for a user who is not looking.
//
//   UserActivity { id: activity; target: root }
//   NumberAnimation on phase { running: root.visible && activity.recent }
class UserActivity : public vellora::ItemWindowFilter {
  Q_OBJECT
  QML_ELEMENT

  // The window is active and took an input lately.
  Q_PROPERTY(bool recent READ recent NOTIFY recentChanged)
  // How long after the last input the user counts as gone, in milliseconds.
  Q_PROPERTY(int quietAfter READ quietAfter WRITE setQuietAfter NOTIFY quietAfterChanged)

 public:
  static constexpr int kQuietAfterMs = 5000;

  explicit UserActivity(QObject* parent = nullptr) : UserActivity(kit::monotonicClock(), parent) {}
  // `clock` gives the time of each input and of each check (tests pass their own).
  explicit UserActivity(kit::Clock clock, QObject* parent = nullptr);

  [[nodiscard]] bool recent() const { return recent_; }
  [[nodiscard]] int quietAfter() const { return quietAfter_; }
  void setQuietAfter(int milliseconds);

  // What the window's events and activation report; public so that the rule can be driven without a window.
  void noteInput();
  void setWindowActive(bool active);
  // Takes `recent` from the clock now; the timer calls it when the quiet span may have ended.
  void recheck();

 signals:
  void recentChanged();
  void quietAfterChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  [[nodiscard]] bool watching() const override { return true; }
  void windowWatched() override;

 private:
  kit::Clock clock_;
  int quietAfter_ = kQuietAfterMs;
  bool windowActive_ = false;
  bool recent_ = false;
  qint64 lastInputMs_ = 0;
  bool hadInput_ = false;
  // Runs only until the quiet span may end; an input while it runs does not restart it.
  QTimer quietEnd_;
  QMetaObject::Connection activeConnection_;
};

}  // namespace vellora
