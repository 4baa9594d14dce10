#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "core/ui/KitClock.h"

namespace vellora {

// The hold-to-confirm button's state. While pressed the fill runs forward over `holdDuration`; released early it
// runs back at the rate of 300 ms for the full bar. When it fills, `holdCompleted` is emitted once and the bar stays
// full for the life of the button: later presses still move the body but change nothing else.
// Time comes from a monotonic clock (milliseconds); the view calls tick() on every frame while `animating`.
//
//   AppHoldButtonModel { id: hold; holdDuration: 10000; onHoldCompleted: root.complete() }
//   FrameAnimation { running: hold.animating; onTriggered: hold.tick() }
class AppHoldButtonModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // Milliseconds of pressing that fill the bar.
  Q_PROPERTY(int holdDuration READ holdDuration WRITE setHoldDuration NOTIFY holdDurationChanged)
  // While loading a spinner replaces the label and presses are ignored.
  Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY changed)
  // A pointer is down on the button.
  Q_PROPERTY(bool pressed READ pressed NOTIFY changed)
  // The filled share of the bar, 0..1, as of the last tick.
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  // The bar filled once; it stays full.
  Q_PROPERTY(bool completed READ completed NOTIFY changed)
  // The bar is moving: keep calling tick().
  Q_PROPERTY(bool animating READ animating NOTIFY changed)

 public:
  using Clock = kit::Clock;
  // Time to empty a full bar after an early release.
  static constexpr int kReverseDurationMs = 300;

  explicit AppHoldButtonModel(QObject* parent = nullptr);
  // For tests and screens with their own time source.
  void setClock(Clock clock);

  [[nodiscard]] int holdDuration() const { return holdDuration_; }
  void setHoldDuration(int milliseconds);
  [[nodiscard]] bool isLoading() const { return isLoading_; }
  void setIsLoading(bool isLoading);
  [[nodiscard]] bool pressed() const { return pressed_; }
  [[nodiscard]] double progress() const { return progress_; }
  [[nodiscard]] bool completed() const { return completed_; }
  [[nodiscard]] bool animating() const { return direction_ != 0; }

  Q_INVOKABLE void pointerDown();
  // Pointer up or cancelled.
  Q_INVOKABLE void release();
  // Moves the bar to the clock's present time.
  Q_INVOKABLE void tick();

 signals:
  void changed();
  void progressChanged();
  void holdDurationChanged();
  void holdCompleted();

 private:
  void run(int direction);

  Clock clock_;
  int holdDuration_ = 10000;
  bool isLoading_ = false;
  bool pressed_ = false;
  bool completed_ = false;
  double progress_ = 0;
  int direction_ = 0;  // +1 filling, -1 emptying, 0 still
  qint64 lastTick_ = 0;
};

}  // namespace vellora
