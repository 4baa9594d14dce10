/*
 * Paints a metro map's curves into square images and hangs them in the Qt Quick scene graph. The
 * map's signals lead to linesChanged, which copies the lines and the orientation and requests a
 * paint; updatePaintNode later drops the tiles outside the reach and paints again those whose
 * crossing lines differ. The tile map holds plain pointers to nodes of the scene graph's tree, so
 * the two must change together: a deleted node's entry is erased or set to null.
 */
#include "components/metro/MetroLinesItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <cmath>
#include <utility>

namespace vellora {

namespace {

// How far a stroke reaches beyond its curve's points: half the pen and the edge's smoothing.
constexpr double kStrokeReach = 4;

// Both control points sit halfway along the orientation, one level with each end. Horizontally
// from (0, 0) to (100, 40) they are (50, 0) and (50, 40).
QPainterPath curveOf(const MetroLine& line, bool horizontal) {
  QPainterPath path(line.start);
  if (horizontal) {
    const double middle = (line.start.x() + line.end.x()) / 2;
    path.cubicTo(QPointF(middle, line.start.y()), QPointF(middle, line.end.y()), line.end);
  } else {
    const double middle = (line.start.y() + line.end.y()) / 2;
    path.cubicTo(QPointF(line.start.x(), middle), QPointF(line.end.x(), middle), line.end);
  }
  return path;
}

// The box of a line's stroke: its control points lie within the box of its ends, so the curve does too.
QRectF strokeBox(const MetroLine& line) {
  // The end may lie left of or above the start, hence normalized. The margin also gives a level
  // line some height; a flat rectangle intersects nothing.
  return QRectF(line.start, line.end).normalized().adjusted(-kStrokeReach, -kStrokeReach, kStrokeReach, kStrokeReach);
}

}  // namespace

MetroLinesItem::MetroLinesItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void MetroLinesItem::setMap(MetroMapModel* map) {
  if (map == map_) return;
  if (map_) disconnect(map_, nullptr, this, nullptr);
  map_ = map;
  if (map) {
    connect(map, &MetroMapModel::laidOut, this, &MetroLinesItem::linesChanged);
    connect(map, &MetroMapModel::linesRestyled, this, &MetroLinesItem::linesChanged);
    connect(map, &MetroMapModel::reachChanged, this, [this] { update(); });
  }
  emit mapChanged();
  // A map that is already laid out need not signal again, so its lines are taken at once; a null
  // map empties the drawing.
  linesChanged();
}

void MetroLinesItem::linesChanged() {
  const bool horizontal = map_ ? map_->horizontal() : true;
  const std::vector<MetroLine> none;
  const std::vector<MetroLine>& lines = map_ ? map_->lines() : none;
  if (lines == drawn_ && horizontal == horizontalDrawn_) return;
  drawn_ = lines;
  // Turning changes the curves even between the same ends, which comparing a tile's lines cannot
  // show.
  if (horizontal != horizontalDrawn_) reshaped_ = true;
  horizontalDrawn_ = horizontal;
  update();
}

QSGNode* MetroLinesItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QSGNode* root = old;
  // A node tree made again (a new window, a lost scene graph) has none of the tiles.
  if (root == nullptr) {
    root = new QSGNode;
    // The old nodes went with their tree, so their pointers are dropped without a delete.
    tiles_.clear();
  }
  const auto clear = [this] {
    for (auto& [key, tile] : tiles_) delete tile.node;
    tiles_.clear();
  };
  if (std::exchange(reshaped_, false)) clear();
  const QRectF box(0, 0, width(), height());
  const QRectF reach = map_ && !map_->reach().isNull() ? map_->reach().intersected(box) : box;
  if (drawn_.empty() || reach.isEmpty()) {
    clear();
    return root;
  }
  // A reach from 300 to 768 gives columns 1 to 2: floor(1.17) is 1 and ceil(3) - 1 is 2, so a tile
  // merely touched at its edge is left out.
  const int firstColumn = int(std::floor(reach.left() / kTile));
  const int lastColumn = int(std::ceil(reach.right() / kTile)) - 1;
  const int firstRow = int(std::floor(reach.top() / kTile));
  const int lastRow = int(std::ceil(reach.bottom() / kTile)) - 1;
  // Tiles that left the reach go.
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    const auto [column, row] = it->first;
    if (column < firstColumn || column > lastColumn || row < firstRow || row > lastRow) {
      delete it->second.node;
      it = tiles_.erase(it);
    } else {
      ++it;
    }
  }
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    for (int row = firstRow; row <= lastRow; ++row) {
      const QRectF area(column * kTile, row * kTile, kTile, kTile);
      std::vector<MetroLine> crossing;
      for (const MetroLine& line : drawn_)
        if (strokeBox(line).intersects(area)) crossing.push_back(line);
      Tile& tile = tiles_[{column, row}];
      if (tile.node != nullptr && crossing == tile.lines) continue;
      if (tile.node == nullptr && crossing.empty()) continue;
      delete std::exchange(tile.node, nullptr);
      tile.lines = std::move(crossing);
      if (tile.lines.empty()) continue;
      QImage image(QSize(int(std::ceil(kTile * ratio)), int(std::ceil(kTile * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::transparent);
      {
        // The inner scope ends the painter before the image becomes a texture.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Puts this tile's corner at the image's origin; for column 2, row 1 the shift is (-512,
        // -256).
        painter.translate(-area.topLeft());
        painter.setBrush(Qt::NoBrush);
        for (const MetroLine& line : tile.lines) {
          QColor color = line.color;
          if (!line.done) color.setAlphaF(0.45f);
          painter.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
          painter.drawPath(curveOf(line, horizontalDrawn_));
        }
      }
      tile.node = window()->createImageNode();
      tile.node->setTexture(window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
      // The texture goes with its node, so deleting a tile's node frees both.
      tile.node->setOwnsTexture(true);
      tile.node->setFiltering(QSGTexture::Linear);
      tile.node->setRect(area);
      root->appendChildNode(tile.node);
      ++paintedTiles_;
    }
  }
  return root;
}

}  // namespace vellora
