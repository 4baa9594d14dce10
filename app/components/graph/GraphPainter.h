#pragma once

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QStaticText>
#include <optional>
#include <vector>

#include "components/graph/GraphNode.h"

class QPainter;

namespace vellora {

// The texts a view draws on its nodes, laid out once per label and kept across frames.
class GraphTextCache {
 public:
  [[nodiscard]] const QStaticText& initials(const QString& label);
  [[nodiscard]] const QStaticText& label(const QString& label);
  void clear();

 private:
  QHash<QString, QStaticText> initials_;
  QHash<QString, QStaticText> labels_;
};

// The drawing of one frame of a graph in canvas coordinates (the simulation origin at (2500, 2500)): edges
// trimmed at the node rims, then nodes in list order, so later nodes lie on top. Only what lies in the visible
// rectangle is drawn.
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
  GraphTextCache* texts = nullptr;

  void paint(QPainter& painter, const QRectF& visible) const;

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
};

}  // namespace vellora
