#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace vellora {

// The press look shared by buttons and cards: a control with a shadow sits 4 px higher than its slot, with the
// shadow below it; pressed, the body moves 4 px down onto the shadow and the shadow disappears. A control
// without shadow never moves. Only an enabled control can be pressed; hovering is tracked either way.
//
//   PressFeedback { id: press; enabled: root.enabled; hasShadow: style.shadow.a > 0 }
//   Item { y: press.topMargin }   // the body
class PressFeedback : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // Whether the control takes presses and taps (for buttons: it has a `clicked` handler, is enabled and nothing
  // is loading).
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
  // Whether the control's shadow colour is visible at all (alpha above 0).
  Q_PROPERTY(bool hasShadow READ hasShadow WRITE setHasShadow NOTIFY changed)
  // A pointer is down on the control.
  Q_PROPERTY(bool pressed READ pressed NOTIFY changed)
  // A pointer hovers over the control.
  Q_PROPERTY(bool hovered READ hovered NOTIFY changed)
  // The body shows pressed: pressed and with a shadow.
  Q_PROPERTY(bool pressedLook READ pressedLook NOTIFY changed)
  // Space above and below the body; they always add up to the press distance.
  Q_PROPERTY(double topMargin READ topMargin NOTIFY changed)
  Q_PROPERTY(double bottomMargin READ bottomMargin NOTIFY changed)
  // Whether the hard shadow is drawn below the body.
  Q_PROPERTY(bool shadowVisible READ shadowVisible NOTIFY changed)
  // Qt::PointingHandCursor while enabled, else Qt::ArrowCursor.
  Q_PROPERTY(int cursorShape READ cursorShape NOTIFY changed)
  // How far the body moves when pressed (and how far below it the shadow lies), and how long that animates.
  Q_PROPERTY(double pressDistance READ pressDistance CONSTANT)
  Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)

 public:
  // How far the body moves and how far the shadow lies below it; and how long the change animates.
  static constexpr double kPressDistance = 4;
  static constexpr int kPressAnimationMs = 80;

  explicit PressFeedback(QObject* parent = nullptr);

  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool hasShadow() const { return hasShadow_; }
  void setHasShadow(bool hasShadow);
  [[nodiscard]] bool pressed() const { return pressed_; }
  [[nodiscard]] bool hovered() const { return hovered_; }
  [[nodiscard]] bool pressedLook() const { return pressed_ && hasShadow_; }
  [[nodiscard]] double topMargin() const { return pressedLook() ? kPressDistance : 0; }
  [[nodiscard]] double bottomMargin() const { return pressedLook() ? 0 : kPressDistance; }
  [[nodiscard]] bool shadowVisible() const { return hasShadow_ && !pressedLook(); }
  [[nodiscard]] int cursorShape() const;
  [[nodiscard]] static double pressDistance() { return kPressDistance; }
  [[nodiscard]] static int animationDuration() { return kPressAnimationMs; }

  // Pointer events from the control's input area.
  Q_INVOKABLE void pointerDown();
  Q_INVOKABLE void pointerUp();
  Q_INVOKABLE void pointerCancel();
  Q_INVOKABLE void hoverEnter();
  Q_INVOKABLE void hoverLeave();
  // A completed tap: emits tapped() only while enabled.
  Q_INVOKABLE void tap();

 signals:
  void changed();
  void tapped();

 protected:
  void setPressed(bool pressed);

 private:
  bool enabled_ = true;
  bool hasShadow_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace vellora
