#pragma once

#include <QEasingCurve>
#include <algorithm>

namespace vellora {

// The ease-out of the voice button's waveform and ripples: a cubic from (0, 0) through (0.58, 1) to (1, 1).
inline double aiVoiceEaseOut(double t) {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
  }();
  return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

}  // namespace vellora
