#include "components/graph/GraphPainter.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <map>

#include "components/graph/GraphSimulation.h"

namespace vellora {

namespace {

QFont initialsFont() {
  QFont font;
  font.setPixelSize(20);
  font.setWeight(QFont::Bold);
  return font;
}

QFont labelFont() {
  QFont font;
  font.setPixelSize(10);
  return font;
}

const QEasingCurve& easeOutBack() {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1, 1));
    return c;
  }();
  return curve;
}

QPointF canvasPoint(const GraphVector& position) {
  return {position.dx + GraphPainter::kCanvasCentre, position.dy + GraphPainter::kCanvasCentre};
}

// The boundaries between user-perceived characters of `text`, the end included.
std::vector<qsizetype> graphemeEnds(const QString& text) {
  std::vector<qsizetype> ends;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) ends.push_back(at);
  return ends;
}

QStaticText laidOut(const QString& text, const QFont& font) {
  QStaticText staticText(text);
  staticText.setTextFormat(Qt::PlainText);
  staticText.setPerformanceHint(QStaticText::AggressiveCaching);
  staticText.prepare(QTransform(), font);
  return staticText;
}

}  // namespace

const QStaticText& GraphTextCache::initials(const QString& label) {
  auto found = initials_.find(label);
  if (found == initials_.end()) found = initials_.insert(label, laidOut(GraphPainter::initials(label), initialsFont()));
  return *found;
}

const QStaticText& GraphTextCache::label(const QString& label) {
  auto found = labels_.find(label);
  if (found == labels_.end())
    found = labels_.insert(label, laidOut(GraphPainter::elidedLabel(label, GraphPainter::kLabelWidth), labelFont()));
  return *found;
}

void GraphTextCache::clear() {
  initials_.clear();
  labels_.clear();
}

std::optional<QLineF> GraphPainter::edgeLine(const GraphEdge& edge) {
  if (edge.source->reveal == 0 || edge.target->reveal == 0) return std::nullopt;
  const QPointF p = canvasPoint(edge.source->position);
  const QPointF q = canvasPoint(edge.target->position);
  const GraphVector u = (edge.target->position - edge.source->position).normalized();
  const QPointF trim(u.dx * GraphSimulation::kNodeRadius, u.dy * GraphSimulation::kNodeRadius);
  return QLineF(p + trim, q - trim);
}

int GraphPainter::edgeAlpha(const GraphEdge& edge) {
  return int(std::lround(100 * std::min(edge.source->reveal, edge.target->reveal)));
}

double GraphPainter::nodeRadius(const GraphNode& node, bool hovered) {
  const double r = GraphSimulation::kNodeRadius * easeOutBack().valueForProgress(std::clamp(node.reveal, 0.0, 1.0));
  return hovered ? r * 1.15 : r;
}

QString GraphPainter::initials(const QString& label) {
  const std::vector<qsizetype> ends = graphemeEnds(label);
  if (ends.empty()) return {};
  return label.left(ends[std::min<std::size_t>(1, ends.size() - 1)]).toUpper();
}

QString GraphPainter::elidedLabel(const QString& label, double width) {
  const QFontMetricsF metrics(labelFont());
  if (metrics.horizontalAdvance(label) <= width) return label;
  const QString dots = QStringLiteral("...");
  const std::vector<qsizetype> ends = graphemeEnds(label);
  // The longest run of whole characters that fits with the dots.
  QString best = dots;
  for (qsizetype end : ends) {
    const QString candidate = label.left(end) + dots;
    if (metrics.horizontalAdvance(candidate) > width) break;
    best = candidate;
  }
  return best;
}

void GraphPainter::paint(QPainter& painter, const QRectF& visible) const {
  painter.setRenderHint(QPainter::Antialiasing);
  // Anything within a node's reach of the visible rectangle may show.
  const QRectF reach = visible.adjusted(-40, -40, 40, 60);

  // Edges that fade in share a pen per alpha; the highlighted ones are drawn over them.
  std::map<int, std::vector<QLineF>> faint;
  std::vector<QLineF> highlighted;
  for (const GraphEdge& edge : edges) {
    const std::optional<QLineF> line = edgeLine(edge);
    if (!line) continue;
    const QRectF box = QRectF(line->p1(), line->p2()).normalized();
    if (!box.intersects(reach) && !reach.contains(line->p1())) continue;
    if (!selectedId.isEmpty() && (edge.source->id == selectedId || edge.target->id == selectedId))
      highlighted.push_back(*line);
    else
      faint[edgeAlpha(edge)].push_back(*line);
  }
  for (const auto& [alpha, lines] : faint) {
    QColor color = lineColor;
    color.setAlpha(alpha);
    painter.setPen(QPen(color, 1.5));
    painter.drawLines(lines.data(), int(lines.size()));
  }
  if (!highlighted.empty()) {
    painter.setPen(QPen(primaryColor, 3));
    painter.drawLines(highlighted.data(), int(highlighted.size()));
  }

  const QPen rim(QColor(255, 255, 255, 180), 2);
  const QPen selectedRim(primaryColor, 3);
  const QColor shadow(0, 0, 0, 0x42);
  const QFont font = initialsFont();
  const QFont smallFont = labelFont();
  for (const GraphNodePtr& node : nodes) {
    const QPointF p = canvasPoint(node->position);
    if (!reach.contains(p)) continue;
    const bool hovered = !hoveredId.isEmpty() && node->id == hoveredId;
    const bool selected = !selectedId.isEmpty() && node->id == selectedId;
    const double r = nodeRadius(*node, hovered);
    if (r <= 0) continue;
    // A disc at alpha 80 under one at alpha 220 of the same colour is one disc at 1 − (175/255)(35/255).
    QColor fill = QColor::fromRgba(node->color);
    fill.setAlpha(231);
    painter.setBrush(fill);
    painter.setPen(selected ? selectedRim : rim);
    painter.drawEllipse(p, r, r);
    if (!showsText(*node) || !texts) continue;
    const QStaticText& initials = texts->initials(node->label);
    if (!initials.text().isEmpty()) {
      const QSizeF size = initials.size();
      const QPointF at(p.x() - size.width() / 2, p.y() - size.height() / 2);
      painter.setFont(font);
      painter.setPen(shadow);
      painter.drawStaticText(at + QPointF(0, 1), initials);
      painter.setPen(Qt::white);
      painter.drawStaticText(at, initials);
    }
    if (showLabels && !node->label.isEmpty()) {
      const QStaticText& label = texts->label(node->label);
      const QSizeF size = label.size();
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0, 0, 0, 0xDD));
      painter.drawRoundedRect(QRectF(p.x() - size.width() / 2 - 6, p.y() + 29, size.width() + 12, size.height() + 4), 4,
                              4);
      painter.setFont(smallFont);
      painter.setPen(Qt::white);
      painter.drawStaticText(QPointF(p.x() - size.width() / 2, p.y() + 31), label);
    }
  }
}

}  // namespace vellora
