#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

namespace vellora {

// Ties an overlay (a dropdown list, a menu, a tooltip) to the control it belongs to: `rect` is the control's box
// in the overlay layer's coordinates and follows it while the control or any of its ancestors moves or resizes
// (a scrolled list, a re-laid-out page, a resized window); `layerSize` follows the layer. While the control is
// gone, hidden or in another window, `attached` is false and the overlay is not drawn.
//
//   OverlayAnchor { id: link; target: field; layer: overlay }
//   Rectangle { visible: link.attached; x: link.rect.x; y: link.rect.y + link.rect.height }
class OverlayAnchor : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
  Q_PROPERTY(QQuickItem* layer READ layer WRITE setLayer NOTIFY layerChanged)
  Q_PROPERTY(QRectF rect READ rect NOTIFY geometryChanged)
  Q_PROPERTY(QSizeF layerSize READ layerSize NOTIFY geometryChanged)
  Q_PROPERTY(bool attached READ attached NOTIFY geometryChanged)

 public:
  explicit OverlayAnchor(QObject* parent = nullptr);
  ~OverlayAnchor() override;

  [[nodiscard]] QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);
  [[nodiscard]] QQuickItem* layer() const { return layer_; }
  void setLayer(QQuickItem* layer);

  [[nodiscard]] QRectF rect() const { return rect_; }
  [[nodiscard]] QSizeF layerSize() const { return layerSize_; }
  [[nodiscard]] bool attached() const { return attached_; }

 signals:
  void targetChanged();
  void layerChanged();
  void geometryChanged();

 private:
  // Watches the target, the layer and all their ancestors anew (after a change of any parent).
  void rewire();
  void watch(QQuickItem* item);
  void update();

  QPointer<QQuickItem> target_;
  QPointer<QQuickItem> layer_;
  QList<QMetaObject::Connection> connections_;
  QRectF rect_;
  QSizeF layerSize_;
  bool attached_ = false;
};

}  // namespace vellora
