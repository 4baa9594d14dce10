#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTimer>

#include "core/ui/KitClock.h"

namespace vellora {

// When a control's tooltip shows. Hovering shows it after 500 ms (or `hoverDelay`) and leaving hides it; pressing
// hides it. Holding the pointer down for 500 ms (a long press) shows it too, keeps it 1.5 s after the release, and
// swallows the tap that the release would otherwise make, so a long press tells what a button does without doing it.
// Without a text nothing shows and no tap is swallowed. Time comes from a monotonic clock in milliseconds; the model
// wakes itself at its next deadline, and tests that set their own clock call tick() instead.
//
//   AppTooltipModel { id: tip; text: root.tooltip }
//   MouseArea { onPressed: tip.pointerDown(); onReleased: tip.pointerUp(); onCanceled: tip.pointerUp()
//               onEntered: tip.hoverEnter(); onExited: tip.hoverLeave()
//               onClicked: if (!tip.tapSwallowed) press.tap() }
class AppTooltipModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  // How long hovering takes to show it, in milliseconds.
  Q_PROPERTY(int hoverDelay MEMBER hoverDelay_ NOTIFY hoverDelayChanged)
  Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
  // The last press became a long press: its release is not a tap.
  Q_PROPERTY(bool tapSwallowed READ tapSwallowed NOTIFY tapSwallowedChanged)

 public:
  using Clock = kit::Clock;
  static constexpr qint64 kHoverDelayMs = 500;
  static constexpr qint64 kLongPressMs = 500;
  // How long a tooltip shown by a long press stays after the release.
  static constexpr qint64 kLongPressShowMs = 1500;

  explicit AppTooltipModel(QObject* parent = nullptr);
  // For tests: the model then no longer wakes itself; call tick() after moving the clock.
  void setClock(Clock clock);

  [[nodiscard]] QString text() const { return text_; }
  void setText(const QString& text);
  [[nodiscard]] bool visible() const { return visible_; }
  [[nodiscard]] bool tapSwallowed() const { return tapSwallowed_; }

  Q_INVOKABLE void hoverEnter();
  Q_INVOKABLE void hoverLeave();
  Q_INVOKABLE void pointerDown();
  // Released or cancelled.
  Q_INVOKABLE void pointerUp();
  // Shows the tooltip at once, as a notice, for `ms`, whatever the pointer does meanwhile (a press hides it).
  Q_INVOKABLE void showFor(int ms);
  // Hides it now and drops what was due (the control went out of sight).
  Q_INVOKABLE void hide();
  // Applies whatever has come due by the clock's present time.
  Q_INVOKABLE void tick();

  // Where the tooltip goes for a control at `anchor` in a layer of `layer` size (see overlay::tooltipPosition).
  Q_INVOKABLE static QPointF position(const QRectF& anchor, const QSizeF& tooltip, const QSizeF& layer);

 signals:
  void textChanged();
  void hoverDelayChanged();
  void visibleChanged();
  void tapSwallowedChanged();

 private:
  enum class Pending { none, hoverShow, longPress, hide };
  void schedule(Pending what, qint64 delayMs);
  void setVisible(bool visible);
  void setTapSwallowed(bool swallowed);

  Clock clock_;
  bool ownClock_ = true;
  QTimer timer_;
  QString text_;
  int hoverDelay_ = kHoverDelayMs;
  bool visible_ = false;
  bool tapSwallowed_ = false;
  bool hovered_ = false;
  bool down_ = false;
  // Shown for a set time (a long press or showFor): leaving the control does not hide it.
  bool shownForATime_ = false;
  Pending pending_ = Pending::none;
  qint64 due_ = 0;
};

}  // namespace vellora
