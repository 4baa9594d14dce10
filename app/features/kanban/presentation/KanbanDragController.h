#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <functional>

#include "features/kanban/presentation/KanbanCardsModel.h"
#include "features/kanban/presentation/KanbanDragMotion.h"

namespace vellora {

// One card's drag across the board: what is carried, its tilt, the target under the pointer, and the scrolling
// while the pointer rests near a window edge (the board's row sideways, the page up and down; the side zones
// first). Positions are window coordinates. The scrolling follows time, not its timer's ticks: a tick that comes
// late moves as far as the ticks it stands for. Ending or cancelling a drag stops the scrolling and puts the tilt
// back; only `end` hands the target over, so a cancelled drag stores nothing.
//
//   KanbanDragController { id: drag; horizontalFlickable: row; verticalFlickable: page }
//   onPositionChanged: drag.move(mapToItem(null, mouse.x, mouse.y), Qt.size(Window.width, Window.height))
class KanbanDragController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // A card is being carried.
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)
  // The carried card (the last one carried once the drag is over).
  Q_PROPERTY(vellora::KanbanCard card READ card NOTIFY activeChanged)
  Q_PROPERTY(qint64 todoId READ todoId NOTIFY activeChanged)
  // The carried card's lean, in radians: within ±0.1, 0 at rest.
  Q_PROPERTY(double tilt READ tilt NOTIFY tiltChanged)
  // The pointer's last position in the window.
  Q_PROPERTY(QPointF pointer READ pointer NOTIFY pointerChanged)
  // The target under the pointer: the column's index (-1 for none) and the slot's card index (-1 for the
  // column's free part).
  Q_PROPERTY(int hoverColumn READ hoverColumn NOTIFY hoverChanged)
  Q_PROPERTY(int hoverSlot READ hoverSlot NOTIFY hoverChanged)
  // Which way the edges scroll now: -1, 0 or 1 each.
  Q_PROPERTY(int horizontalScroll READ horizontalScroll NOTIFY scrollDirectionChanged)
  Q_PROPERTY(int verticalScroll READ verticalScroll NOTIFY scrollDirectionChanged)
  // The Flickables the edges scroll: the board's row of columns and the page.
  Q_PROPERTY(
      QObject* horizontalFlickable READ horizontalFlickable WRITE setHorizontalFlickable NOTIFY flickablesChanged)
  Q_PROPERTY(QObject* verticalFlickable READ verticalFlickable WRITE setVerticalFlickable NOTIFY flickablesChanged)

 public:
  // Milliseconds on a clock that never goes back.
  using Clock = std::function<qint64()>;

  explicit KanbanDragController(QObject* parent = nullptr);

  // For tests: the clock the scrolling measures its ticks with; empty for the system's steady one.
  void setClock(Clock clock);

  [[nodiscard]] bool active() const { return active_; }
  [[nodiscard]] const KanbanCard& card() const { return card_; }
  [[nodiscard]] qint64 todoId() const { return active_ ? qint64(card_.id) : 0; }
  [[nodiscard]] double tilt() const { return tilt_; }
  [[nodiscard]] QPointF pointer() const { return pointer_; }
  [[nodiscard]] int hoverColumn() const { return hoverColumn_; }
  [[nodiscard]] int hoverSlot() const { return hoverSlot_; }
  [[nodiscard]] int horizontalScroll() const { return scroll_.horizontal; }
  [[nodiscard]] int verticalScroll() const { return scroll_.vertical; }
  [[nodiscard]] QObject* horizontalFlickable() const { return horizontal_; }
  void setHorizontalFlickable(QObject* flickable);
  [[nodiscard]] QObject* verticalFlickable() const { return vertical_; }
  void setVerticalFlickable(QObject* flickable);

  // The card was lifted with the pointer at `pointer`; a drag already running is cancelled first.
  Q_INVOKABLE void begin(const vellora::KanbanCard& card, QPointF pointer);
  // The pointer moved to `pointer` in a window of `window`: the tilt leans with the sideways movement, and the
  // edge scrolling starts, changes or stops.
  Q_INVOKABLE void move(QPointF pointer, QSizeF window);
  // The target under the pointer changed.
  Q_INVOKABLE void setHover(int column, int slot);
  // The card was released: the drag is over. True when one was running; `hoverColumn` and `hoverSlot` still
  // name where it was released.
  Q_INVOKABLE bool end();
  // The drag stops without a drop (Escape, a lost grab, the window losing focus, the card going away).
  Q_INVOKABLE void cancel();

  // One tick of the edge scrolling, as its timer runs it: the distance for the time since the scrolling started
  // or the previous tick.
  void tick();

 signals:
  void activeChanged();
  void tiltChanged();
  void pointerChanged();
  void hoverChanged();
  void scrollDirectionChanged();
  void flickablesChanged();
  // A tick moved a Flickable: what lies under the resting pointer may have changed.
  void scrolled();
  // The drag stopped without a drop.
  void cancelled();

 private:
  void stop();
  void setTilt(double tilt);
  void setScroll(KanbanDragMotion::EdgeScroll scroll);
  // Moves the Flickable by `distance` along its axis; true when it moved.
  static bool step(QObject* flickable, bool horizontal, int direction, double distance);

  bool active_ = false;
  KanbanCard card_;
  double tilt_ = 0;
  QPointF pointer_;
  int hoverColumn_ = -1;
  int hoverSlot_ = -1;
  KanbanDragMotion::EdgeScroll scroll_;
  QTimer timer_;
  Clock clock_;
  // When the scrolling last moved on: its start or its previous tick.
  qint64 lastTick_ = 0;
  QPointer<QObject> horizontal_;
  QPointer<QObject> vertical_;
};

}  // namespace vellora
