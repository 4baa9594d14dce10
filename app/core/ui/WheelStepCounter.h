#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace vellora {

// Turns wheel rotation into whole steps of a control that moves one entry per notch (the time picker's wheels).
// A mouse wheel's notch is 120 units of angle delta; a touchpad's small deltas add up until they make a notch,
// and what is left over carries on to the next delta. Turning back the other way first drops what had added up,
// so a reversed gesture never moves the first way. Turning towards the user (negative delta) steps forward.
//
//   WheelStepCounter { id: steps }
//   WheelHandler { target: null; onWheel: (event) => wheel.turn(steps.add(event.angleDelta.y)) }
class WheelStepCounter : public QObject {
  Q_OBJECT
  QML_ELEMENT

 public:
  // Angle delta units of one notch of a mouse wheel.
  static constexpr int kNotch = 120;

  explicit WheelStepCounter(QObject* parent = nullptr) : QObject(parent) {}

  // Adds a wheel event's vertical angle delta; returns the whole steps it completes (positive: forward).
  Q_INVOKABLE int add(int angleDelta);

 private:
  int pending_ = 0;
};

}  // namespace vellora
