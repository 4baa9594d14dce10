#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

class QQuickItem;

namespace vellora {

// Brings a control that took the keyboard focus into view: each Flickable around it (a list, a page that scrolls
// its content, the inner one first; not a view with a highlight range, which places its current item itself) scrolls
// the least that shows the item whole with `margin` px to spare, never past its content's ends. A focus that Tab moved
// to a card below the fold then lands on a card the user sees, so Enter never opens what is out of sight.
//
//   Item { activeFocusOnTab: true; onActiveFocusChanged: if (activeFocus) FocusReveal.reveal(this) }
class FocusReveal : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  static constexpr double kMargin = 8;

  Q_INVOKABLE static void reveal(QQuickItem* item, double margin = kMargin);
  // The same in the one Flickable `view` around `item` alone: the lists between them keep their scroll (a wheel
  // whose scroll is its value).
  Q_INVOKABLE static void revealIn(QQuickItem* item, QQuickItem* view, double margin = kMargin);
  // The scroll offset that shows [start, end) (in the view's coordinates at `offset`) inside a view of `extent`,
  // `margin` px in from its edges where there is room, clamped to [first, last].
  [[nodiscard]] static double offsetShowing(double offset, double start, double end, double extent, double margin,
                                            double first, double last);
};

}  // namespace vellora
