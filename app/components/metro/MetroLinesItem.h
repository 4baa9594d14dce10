#pragma once

#include <QtQml/qqmlregistration.h>

#include <QPointer>
#include <QQuickItem>
#include <map>
#include <utility>

#include "components/metro/MetroMapModel.h"

class QSGImageNode;

namespace vellora {

// Draws a metro map's lines: one cubic curve per line, 5 px with round caps, leaving and entering along the
// map's orientation; a line into an open station at 45 % of its colour's strength. The drawing is cut into
// square tiles, each a scene-graph image node painted with the lines that cross it; only the tiles within the
// map's reach exist, so a pan paints the few tiles that come into reach and a drawing of any size costs the
// memory of what is near the screen. A new drawing paints again only the tiles whose lines changed.
class MetroLinesItem : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The drawing whose lines are drawn.
  Q_PROPERTY(vellora::MetroMapModel* map READ map WRITE setMap NOTIFY mapChanged)

 public:
  explicit MetroLinesItem(QQuickItem* parent = nullptr);

  [[nodiscard]] MetroMapModel* map() const { return map_; }
  void setMap(MetroMapModel* map);

  // How many tiles were painted so far (a tile no line crosses is never painted).
  [[nodiscard]] int paintedTiles() const { return paintedTiles_; }

  // A tile's side, in logical pixels.
  static constexpr int kTile = 256;

 signals:
  void mapChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

 private:
  void linesChanged();

  QPointer<MetroMapModel> map_;
  struct Tile {
    // Null where no line crosses; the node belongs to the scene graph's node tree under this item's node.
    QSGImageNode* node = nullptr;
    // The lines it shows, in drawing order.
    std::vector<MetroLine> lines;
  };
  // The tiles within reach by column and row.
  std::map<std::pair<int, int>, Tile> tiles_;
  std::vector<MetroLine> drawn_;
  bool horizontalDrawn_ = true;
  // The orientation changed: every tile is painted again.
  bool reshaped_ = false;
  int paintedTiles_ = 0;
};

}  // namespace vellora
