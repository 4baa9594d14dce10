#include "core/ui/OverlayAnchor.h"

#include <QQuickWindow>

namespace vellora {

OverlayAnchor::OverlayAnchor(QObject* parent) : QObject(parent) {}

OverlayAnchor::~OverlayAnchor() {
  for (const auto& connection : connections_) disconnect(connection);
}

void OverlayAnchor::setTarget(QQuickItem* target) {
  if (target == target_) return;
  target_ = target;
  emit targetChanged();
  rewire();
}

void OverlayAnchor::setLayer(QQuickItem* layer) {
  if (layer == layer_) return;
  layer_ = layer;
  emit layerChanged();
  rewire();
}

void OverlayAnchor::rewire() {
  for (const auto& connection : connections_) disconnect(connection);
  connections_.clear();
  for (QQuickItem* item = target_; item != nullptr; item = item->parentItem()) watch(item);
  for (QQuickItem* item = layer_; item != nullptr; item = item->parentItem()) watch(item);
  // The pointers are already cleared when `destroyed` is emitted.
  for (QQuickItem* item : {target_.data(), layer_.data()}) {
    if (item != nullptr) connections_.append(connect(item, &QObject::destroyed, this, [this] { rewire(); }));
  }
  update();
}

void OverlayAnchor::watch(QQuickItem* item) {
  const auto changed = [this] { update(); };
  for (auto signal :
       {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged,
        &QQuickItem::scaleChanged, &QQuickItem::rotationChanged, &QQuickItem::visibleChanged}) {
    connections_.append(connect(item, signal, this, changed));
  }
  connections_.append(connect(item, &QQuickItem::parentChanged, this, [this] { rewire(); }));
  connections_.append(connect(item, &QQuickItem::windowChanged, this, changed));
}

void OverlayAnchor::update() {
  QRectF rect;
  QSizeF layerSize;
  bool attached = false;
  if (layer_) layerSize = layer_->size();
  if (target_ && layer_) {
    rect = target_->mapRectToItem(layer_, QRectF(QPointF(0, 0), target_->size()));
    attached = target_->isVisible() && target_->window() == layer_->window();
  }
  if (rect == rect_ && layerSize == layerSize_ && attached == attached_) return;
  rect_ = rect;
  layerSize_ = layerSize;
  attached_ = attached;
  emit geometryChanged();
}

}  // namespace vellora
