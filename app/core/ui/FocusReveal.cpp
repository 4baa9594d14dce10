#include "core/ui/FocusReveal.h"

#include <QQuickItem>
#include <algorithm>

namespace vellora {

double FocusReveal::offsetShowing(double offset, double start, double end, double extent, double margin, double first,
                                  double last) {
  double delta = 0;
  if (end > extent - margin) delta = end - (extent - margin);
  // An item taller than the view shows from its start.
  if (start - delta < margin) delta = start - margin;
  return std::clamp(offset + delta, first, std::max(first, last));
}

namespace {

// Scrolls the Flickable `view` the least that shows `item` whole, `margin` px in from its edges.
void show(QQuickItem* item, QQuickItem* view, double margin) {
  const QRectF shown = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
  const auto axis = [&](const char* offsetName, double start, double end, double extent, const char* originName,
                        const char* sizeName, const char* beforeName, const char* afterName) {
    const double size = view->property(sizeName).toDouble();
    if (size <= extent) return;
    const double origin = view->property(originName).toDouble();
    const double first = origin - view->property(beforeName).toDouble();
    const double last = origin + size + view->property(afterName).toDouble() - extent;
    const double offset = view->property(offsetName).toDouble();
    const double next = FocusReveal::offsetShowing(offset, start, end, extent, margin, first, last);
    if (next != offset) view->setProperty(offsetName, next);
  };
  axis("contentY", shown.top(), shown.bottom(), view->height(), "originY", "contentHeight", "topMargin",
       "bottomMargin");
  axis("contentX", shown.left(), shown.right(), view->width(), "originX", "contentWidth", "leftMargin", "rightMargin");
}

}  // namespace

void FocusReveal::reveal(QQuickItem* item, double margin) {
  if (item == nullptr) return;
  for (QQuickItem* view = item->parentItem(); view != nullptr; view = view->parentItem()) {
    // A wheel keeps its current row in its highlight range itself; moving it would change the row picked.
    if (view->inherits("QQuickFlickable") && view->property("highlightRangeMode").toInt() == 0)
      show(item, view, margin);
  }
}

void FocusReveal::revealIn(QQuickItem* item, QQuickItem* view, double margin) {
  if (item == nullptr || view == nullptr || !view->inherits("QQuickFlickable") || !view->isAncestorOf(item)) return;
  show(item, view, margin);
}

}  // namespace vellora
