#pragma once

#include <QRgb>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <memory>

namespace vellora {

// A displacement or a point of the graph's simulation plane: origin at the canvas centre, y downwards.
struct GraphVector {
  double dx = 0;
  double dy = 0;

  [[nodiscard]] double lengthSquared() const { return dx * dx + dy * dy; }
  [[nodiscard]] double length() const { return std::sqrt(lengthSquared()); }
  // The vector divided by its length; the zero vector when the length is 0.
  [[nodiscard]] GraphVector normalized() const {
    const double l = length();
    return l == 0 ? GraphVector{} : GraphVector{dx / l, dy / l};
  }
  [[nodiscard]] bool isFinite() const { return std::isfinite(dx) && std::isfinite(dy); }

  friend GraphVector operator+(GraphVector a, GraphVector b) { return {a.dx + b.dx, a.dy + b.dy}; }
  friend GraphVector operator-(GraphVector a, GraphVector b) { return {a.dx - b.dx, a.dy - b.dy}; }
  friend GraphVector operator*(GraphVector a, double k) { return {a.dx * k, a.dy * k}; }
  friend GraphVector operator/(GraphVector a, double k) { return {a.dx / k, a.dy / k}; }
  GraphVector& operator+=(GraphVector b) { return *this = *this + b; }
  GraphVector& operator-=(GraphVector b) { return *this = *this - b; }
  friend bool operator==(GraphVector, GraphVector) = default;
};

// The smallest box around the finite points it was given; empty until it has one.
struct GraphBounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;

  // Points that are not finite are left out.
  void include(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty) {
      minX = maxX = x;
      minY = maxY = y;
      empty = false;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  [[nodiscard]] double width() const { return maxX - minX; }
  [[nodiscard]] double height() const { return maxY - minY; }
};

// One node of a graph. The owner makes fresh nodes for every graph it hands over; the controller, its simulation
// and the view share them. `data` is the owner's payload, handed back untouched on a tap.
struct GraphNode {
  QString id;
  QString label;
  QRgb color = 0xFF888888;
  double size = 50;
  QVariant data;
  GraphVector position;
  GraphVector velocity;
  // True only while the node is being dragged: it neither moves by force nor is pushed out of an overlap.
  bool pinned = false;
  // Appearance progress: 0 not shown yet, 1 fully shown.
  double reveal = 1;

  // "GraphNode(<id>)", for logs and test failures.
  [[nodiscard]] QString toString() const { return QStringLiteral("GraphNode(") + id + QLatin1Char(')'); }
};

using GraphNodePtr = std::shared_ptr<GraphNode>;

// An edge of the simulation between two nodes of its graph; its direction carries no meaning.
struct GraphEdge {
  GraphNodePtr source;
  GraphNodePtr target;
};

// An edge as the owner names it, by node ids.
struct GraphLink {
  QString sourceId;
  QString targetId;
  friend bool operator==(const GraphLink&, const GraphLink&) = default;
};

}  // namespace vellora
