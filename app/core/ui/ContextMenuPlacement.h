#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariantMap>

#include "core/ui/OverlayGeometry.h"

namespace vellora {

// The menus' placement rules for QML, as the singleton `ContextMenuPlacement`.
class ContextMenuPlacement : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The simple menu's offset from the anchor's top-left corner.
  Q_INVOKABLE QPointF simpleOffset(const QRectF& anchor, int itemCount, double screenHeight) const {
    return overlay::contextMenuOffset(anchor, itemCount, screenHeight);
  }
  // The preview menu's {panelWidth, panelOffset, rise, diagnostics}.
  Q_INVOKABLE QVariantMap preview(const QRectF& anchor, int itemCount, double screenHeight,
                                  double keyboardHeight) const {
    const auto placement = overlay::previewMenuPlacement(anchor, itemCount, screenHeight, keyboardHeight);
    return {{"panelWidth", placement.panelWidth},
            {"panelOffset", placement.panelOffset},
            {"rise", placement.rise},
            {"diagnostics", placement.diagnostics}};
  }
};

}  // namespace vellora
