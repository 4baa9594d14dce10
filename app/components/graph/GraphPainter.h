#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QPair>
#include <QStaticText>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "components/graph/GraphNode.h"
#include "components/graph/GraphRaster.h"
#include "components/graph/GraphTextShadow.h"

class QPainter;

namespace vellora {

// Values made once per key and kept for the keys in use: at most `bound` keys made or used since the last turn,
// plus those of the turn before (a key of that one used again moves up). A working set below the bound is never
// made twice; keys that went out of use (renamed tasks, closed projects) are gone after two turns.
template <typename Key, typename Value>
class RecentValues {
 public:
  explicit RecentValues(qsizetype bound) : bound_(bound) {}
  // The value of `key`, made by `make()` when it is not kept. The reference holds until the next call.
  template <typename Make>
  const Value& get(const Key& key, Make make) {
    if (const auto found = recent_.constFind(key); found != recent_.cend()) return *found;
    if (recent_.size() >= bound_) {
      older_ = std::move(recent_);
      recent_.clear();
    }
    const auto older = older_.find(key);
    if (older == older_.end()) return *recent_.insert(key, make());
    Value value = std::move(*older);
    older_.erase(older);
    return *recent_.insert(key, std::move(value));
  }
  [[nodiscard]] qsizetype size() const { return recent_.size() + older_.size(); }
  // Takes effect at the next turn.
  void setBound(qsizetype bound) { bound_ = bound; }
  void clear() {
    recent_.clear();
    older_.clear();
  }

 private:
  qsizetype bound_;
  QHash<Key, Value> recent_;
  QHash<Key, Value> older_;
};

// What a view keeps across frames for drawing its graph: the texts of its nodes, laid out once per label, and
// pictures of whole nodes (disc, rim and initials) at the current zoom, so that a frame of thousands of nodes
// copies pixels instead of drawing every disc and text again. Texts are kept for the labels in use, at most
// twice as many of each kind as the graph has nodes (kFewestTextsKept for a small one), so that a graph whose
// tasks an agent keeps renaming does not grow without end, and one whose nodes all show never lays them out again.
class GraphPaintCache {
 public:
  static constexpr qsizetype kFewestTextsKept = 1024;

  // The graph drawn has `nodes` nodes; the painter tells at every frame.
  void keepTextsFor(qsizetype nodes);
  [[nodiscard]] const QStaticText& initials(const QString& label);
  [[nodiscard]] const QStaticText& label(const QString& label);
  // The soft shadow of a node's initials, for `label`, drawn `scale` device pixels to the canvas pixel: made at
  // the nearest quarter octave at or above that scale, and kept for the initials and zooms in use.
  [[nodiscard]] const GraphTextShadow& initialsShadow(const QString& label, double scale);
  // The laid-out texts kept, initials and labels.
  [[nodiscard]] qsizetype textCount() const { return initials_.size() + labels_.size(); }
  // The picture of a fully shown, unmarked node of `color` and `label` drawn `scale` device pixels to the canvas
  // pixel, its centre at the middle of the image; null once the pictures of this scale fill the budget. A new
  // scale drops the pictures of the previous one. The pointer holds until a picture of another scale is asked
  // for or the cache is cleared.
  [[nodiscard]] const QImage* sprite(QRgb color, const QString& label, double scale);
  // The picture of a node of `color` still growing in, without text: its disc `radius` canvas pixels across with
  // its plain rim, as `sprite` holds it; null once the pictures of this scale fill the budget.
  [[nodiscard]] const QImage* discSprite(QRgb color, double radius, double scale);
  // The side of every node picture drawn `scale` device pixels to the canvas pixel.
  [[nodiscard]] static int spriteSide(double scale);
  // The node pictures kept, of fully shown and of growing nodes.
  [[nodiscard]] qsizetype spriteCount() const { return sprites_.size() + discs_.size(); }
  // A frame's lines and nodes in device pixels, gathered before they are drawn in bands.
  struct DeviceLine {
    QPointF from, to;
    double opacity = 0;
  };
  struct DeviceNode {
    const GraphNode* node = nullptr;
    // Its centre on the canvas and its picture's top left corner on the device.
    QPointF at;
    QPoint corner;
    // Null when QPainter draws it.
    const QImage* sprite = nullptr;
    bool labelled = false;
  };
  [[nodiscard]] std::vector<DeviceLine>& deviceLines() { return deviceLines_; }
  [[nodiscard]] std::vector<DeviceNode>& deviceNodes() { return deviceNodes_; }
  // Room for GraphRaster's lines in each of `bands` bands of rows, kept so that a frame allocates nothing. The
  // references hold until it is asked for more bands.
  [[nodiscard]] std::vector<GraphRaster::Scratch>& rasterScratch(std::size_t bands);
  void clear();

 private:
  RecentValues<QString, QStaticText> initials_{kFewestTextsKept};
  RecentValues<QString, QStaticText> labels_{kFewestTextsKept};
  // By initials and quarter octave of zoom; few show at once at any zoom where they are drawn one by one.
  RecentValues<QPair<QString, int>, GraphTextShadow> shadows_{256};
  // Drops the pictures when `scale` is another than theirs.
  void keepScale(double scale);
  [[nodiscard]] const QImage* kept(QImage image);

  QHash<QPair<QRgb, QString>, const QImage*> sprites_;
  QHash<QPair<QRgb, double>, const QImage*> discs_;
  std::vector<std::unique_ptr<QImage>> spriteImages_;
  double spriteScale_ = 0;
  qsizetype spriteBytes_ = 0;
  std::vector<GraphRaster::Scratch> rasterScratch_;
  std::vector<DeviceLine> deviceLines_;
  std::vector<DeviceNode> deviceNodes_;
};

// The drawing of one frame of a graph in canvas coordinates (the simulation origin at (2500, 2500)): edges
// trimmed at the node rims, then nodes in list order, so later nodes lie on top. Only what reaches the visible
// rectangle is drawn: a node is drawn while any of its disc or its label shows, so that nothing pops in or out
// at the edges while the view pans.
struct GraphPainter {
  static constexpr double kCanvasCentre = 2500;
  static constexpr double kLabelWidth = 100;

  const std::vector<GraphNodePtr>& nodes;
  const std::vector<GraphEdge>& edges;
  // The selected and hovered nodes by id, so that they stay marked across a replaced graph.
  QString selectedId;
  QString hoveredId;
  QColor primaryColor;
  QColor lineColor;
  bool showLabels = false;
  GraphPaintCache* cache = nullptr;
  // Into how many bands of rows, drawn side by side on as many threads, a frame drawn into the pixels is cut; 0
  // for as many as the cores this process may run on, within a band of at least kFewestBandRows rows. Every cut
  // draws the same pixels.
  int bands = 0;
  static constexpr int kFewestBandRows = 4 * GraphRaster::kBandRows;

  // Draws into a 32-bit image through a zoom without rotation straight into its pixels (lines and node pictures,
  // see GraphRaster), on any other device or transform through QPainter alone; both draw the same picture.
  void paint(QPainter& painter, const QRectF& visible) const;
  // The cores this process may run on.
  [[nodiscard]] static int usableCores();

  // The edge's line in canvas coordinates, from rim to rim; none while an end has not appeared.
  [[nodiscard]] static std::optional<QLineF> edgeLine(const GraphEdge& edge);
  // The alpha of an edge that is not highlighted: it fades in with its ends, at most 100 of 255.
  [[nodiscard]] static int edgeAlpha(const GraphEdge& edge);
  // The drawn radius: 25 px along an overshooting ease-out of the reveal, 15 % larger under the mouse.
  [[nodiscard]] static double nodeRadius(const GraphNode& node, bool hovered);
  // The first two user-perceived characters of `label`, upper-cased; empty for an empty label.
  [[nodiscard]] static QString initials(const QString& label);
  // `label` cut with "..." so that it fits `width` in the label font.
  [[nodiscard]] static QString elidedLabel(const QString& label, double width);
  // Whether the node carries text: only once it has fully appeared.
  [[nodiscard]] static bool showsText(const GraphNode& node) { return node.reveal >= 1; }
  // How far a node's drawing may reach from its centre each way, in canvas pixels: its disc at the peak of its
  // overshoot, swollen under the mouse, with the selected rim; and with `labels` the box of the widest label.
  [[nodiscard]] static QMarginsF nodeReach(bool labels);
  // The initials' shadow: black at alpha 0x42, blurred by 2 px, under the glyphs.
  static constexpr QRgb kInitialsShadow = 0x42000000;
  static constexpr double kInitialsShadowBlur = 2;

 private:
  [[nodiscard]] bool isHovered(const GraphNode& node) const { return !hoveredId.isEmpty() && node.id == hoveredId; }
  [[nodiscard]] bool isSelected(const GraphNode& node) const { return !selectedId.isEmpty() && node.id == selectedId; }
  void paintHighlightedEdges(QPainter& painter, const std::vector<QLineF>& highlighted) const;
  // One node through QPainter, in canvas coordinates, `scale` device pixels to the canvas pixel.
  void paintNode(QPainter& painter, const GraphNode& node, QPointF at, double scale) const;
  void paintLabel(QPainter& painter, const GraphNode& node, QPointF at) const;
  [[nodiscard]] bool paintIntoPixels(QPainter& painter, const QRectF& visible) const;
};

}  // namespace vellora
