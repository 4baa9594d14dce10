#include "components/graph/GraphPainter.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <map>

#include "components/graph/GraphRaster.h"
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

// One node's disc, rim and initials (with their shadow, when given) centred on `at`, in the painter's canvas
// coordinates.
void drawNode(QPainter& painter, QPointF at, double radius, QRgb color, const QPen& rim, const QStaticText* initials,
              const GraphTextShadow* shadow) {
  // A disc at alpha 80 under one at alpha 220 of the same colour is one disc at 1 − (175/255)(35/255).
  QColor fill = QColor::fromRgba(color);
  fill.setAlpha(231);
  painter.setBrush(fill);
  painter.setPen(rim);
  painter.drawEllipse(at, radius, radius);
  if (!initials || initials->text().isEmpty()) return;
  const QFont font = initialsFont();
  const QSizeF size = initials->size();
  const QPointF corner(at.x() - size.width() / 2, at.y() - size.height() / 2);
  if (shadow) painter.drawImage(corner + shadow->offset, shadow->image);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawStaticText(corner, *initials);
}

QPen plainRim() { return QPen(QColor(255, 255, 255, 180), 2); }

// The device pixels to the canvas pixel of what `painter` draws.
double deviceScale(const QPainter& painter) {
  const QTransform transform = painter.deviceTransform();
  return std::hypot(transform.m11(), transform.m12());
}

// Where the centre of a node that reaches `reach` from it (left, up, right, down) lies while any of it shows in
// `visible`: a label that hangs below its node shows for a node above the view.
QRectF centresShowingIn(const QRectF& visible, const QMarginsF& reach) {
  return visible.adjusted(-reach.right(), -reach.bottom(), reach.left(), reach.top());
}

// The quarter octave of a zoom, at or above it, and back.
int quarterOctave(double scale) { return int(std::ceil(std::log2(std::clamp(scale, 1.0 / 64, 64.0)) * 4 - 1e-9)); }
double scaleOfQuarterOctave(int step) { return std::exp2(step / 4.0); }

// Calls `visit(line, alpha, highlighted)` for each edge line that may show within `reach`.
template <typename Visit>
void forEachVisibleEdge(const std::vector<GraphEdge>& edges, const QString& selectedId, const QRectF& reach,
                        Visit visit) {
  for (const GraphEdge& edge : edges) {
    const std::optional<QLineF> line = GraphPainter::edgeLine(edge);
    if (!line) continue;
    // As wide as the widest stroke: the box of a level or upright line has no area, and an empty box meets
    // nothing, so such a line crossing the view from outside it would not be drawn.
    const QRectF box = QRectF(line->p1(), line->p2()).normalized().adjusted(-1.5, -1.5, 1.5, 1.5);
    if (!box.intersects(reach)) continue;
    const bool highlighted = !selectedId.isEmpty() && (edge.source->id == selectedId || edge.target->id == selectedId);
    visit(*line, GraphPainter::edgeAlpha(edge), highlighted);
  }
}

// Node pictures of one zoom are kept up to this size in all; beyond it nodes are drawn one by one.
constexpr qsizetype kSpriteBudget = 8 * 1024 * 1024;
// Zooms this close draw the same pictures.
constexpr double kSpriteScaleTolerance = 1e-3;
// Up to this zoom a frame is drawn into the pixels; beyond it lines are wider than a pixel and few nodes fit.
constexpr double kPixelPathScale = 0.8;

}  // namespace

void GraphPaintCache::keepTextsFor(qsizetype nodes) {
  const qsizetype bound = std::max(kFewestTextsKept, nodes);
  initials_.setBound(bound);
  labels_.setBound(bound);
}

const QStaticText& GraphPaintCache::initials(const QString& label) {
  return initials_.get(label, [&label] { return laidOut(GraphPainter::initials(label), initialsFont()); });
}

const QStaticText& GraphPaintCache::label(const QString& label) {
  return labels_.get(
      label, [&label] { return laidOut(GraphPainter::elidedLabel(label, GraphPainter::kLabelWidth), labelFont()); });
}

const GraphTextShadow& GraphPaintCache::initialsShadow(const QString& label, double scale) {
  const QStaticText& text = initials(label);
  const int step = quarterOctave(scale);
  return shadows_.get(QPair<QString, int>(text.text(), step), [&text, step] {
    return GraphTextShadow::make(text, initialsFont(), QColor::fromRgba(GraphPainter::kInitialsShadow),
                                 GraphPainter::kInitialsShadowBlur, scaleOfQuarterOctave(step));
  });
}

const QImage* GraphPaintCache::sprite(QRgb color, const QString& label, double scale) {
  if (std::abs(scale - spriteScale_) > spriteScale_ * kSpriteScaleTolerance) {
    sprites_.clear();
    spriteBytes_ = 0;
    spriteScale_ = scale;
  }
  const QStaticText& text = initials(label);
  const QPair<QRgb, QString> key(color, text.text());
  if (const auto found = sprites_.constFind(key); found != sprites_.cend()) return &*found;
  if (spriteBytes_ >= kSpriteBudget) return nullptr;
  const int size = spriteSide(scale);
  const GraphTextShadow& shadow = initialsShadow(label, scale);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(size / 2.0, size / 2.0);
    painter.scale(scale, scale);
    drawNode(painter, QPointF(0, 0), GraphSimulation::kNodeRadius, color, plainRim(), &text, &shadow);
  }
  spriteBytes_ += image.sizeInBytes();
  return &*sprites_.insert(key, std::move(image));
}

int GraphPaintCache::spriteSide(double scale) {
  // The disc and the outer half of its rim, and a pixel for the edge's smoothing on each side.
  return int(std::ceil(2 * (GraphSimulation::kNodeRadius + 1) * scale)) + 2;
}

void GraphPaintCache::clear() {
  initials_.clear();
  labels_.clear();
  shadows_.clear();
  sprites_.clear();
  spriteBytes_ = 0;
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

void GraphPainter::paintHighlightedEdges(QPainter& painter, const std::vector<QLineF>& highlighted) const {
  if (highlighted.empty()) return;
  painter.setPen(QPen(primaryColor, 3));
  painter.drawLines(highlighted.data(), int(highlighted.size()));
}

QMarginsF GraphPainter::nodeReach(bool labels) {
  static const double disc = [] {
    double peak = 1;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, easeOutBack().valueForProgress(i / 1000.0));
    // The selected rim is 3 px wide, half of it outside the disc.
    return GraphSimulation::kNodeRadius * peak * 1.15 + 1.5;
  }();
  if (!labels) return {disc, disc, disc, disc};
  // The label's box: 6 px either side of a text at most kLabelWidth wide, from 29 px below the centre to 4 px
  // below the text; a pixel more each way for the text's rounding.
  static const double side = kLabelWidth / 2 + 6 + 1;
  static const double below = 29 + QFontMetricsF(labelFont()).height() + 4 + 1;
  return {std::max(disc, side), disc, std::max(disc, side), std::max(disc, below)};
}

void GraphPainter::paintNode(QPainter& painter, const GraphNode& node, QPointF at, double scale) const {
  const double r = nodeRadius(node, isHovered(node));
  if (r <= 0) return;
  const GraphTextShadow* shadow = nullptr;
  const QStaticText* initials = nullptr;
  if (showsText(node) && cache) {
    // In this order: the shadow lays the initials out, and asking for them again then makes nothing.
    shadow = &cache->initialsShadow(node.label, scale);
    initials = &cache->initials(node.label);
  }
  drawNode(painter, at, r, node.color, isSelected(node) ? QPen(primaryColor, 3) : plainRim(), initials, shadow);
}

void GraphPainter::paintLabel(QPainter& painter, const GraphNode& node, QPointF at) const {
  if (!showLabels || node.label.isEmpty() || !showsText(node) || !cache) return;
  const QFont font = labelFont();
  const QStaticText& label = cache->label(node.label);
  const QSizeF size = label.size();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 0xDD));
  painter.drawRoundedRect(QRectF(at.x() - size.width() / 2 - 6, at.y() + 29, size.width() + 12, size.height() + 4), 4,
                          4);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawStaticText(QPointF(at.x() - size.width() / 2, at.y() + 31), label);
}

void GraphPainter::paint(QPainter& painter, const QRectF& visible) const {
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  if (cache != nullptr) cache->keepTextsFor(qsizetype(nodes.size()));
  if (paintIntoPixels(painter, visible)) return;
  // Anything within a node's reach of the visible rectangle may show.
  const QRectF reach = centresShowingIn(visible, nodeReach(showLabels));
  const double scale = deviceScale(painter);
  // Edges that fade in share a pen per alpha; the highlighted ones are drawn over them.
  std::map<int, std::vector<QLineF>> faint;
  std::vector<QLineF> highlighted;
  forEachVisibleEdge(edges, selectedId, reach, [&](const QLineF& line, int alpha, bool isHighlighted) {
    (isHighlighted ? highlighted : faint[alpha]).push_back(line);
  });
  for (const auto& [alpha, lines] : faint) {
    QColor color = lineColor;
    color.setAlpha(alpha);
    painter.setPen(QPen(color, 1.5));
    painter.drawLines(lines.data(), int(lines.size()));
  }
  paintHighlightedEdges(painter, highlighted);
  for (const GraphNodePtr& node : nodes) {
    const QPointF p = canvasPoint(node->position);
    if (!reach.contains(p)) continue;
    paintNode(painter, *node, p, scale);
    paintLabel(painter, *node, p);
  }
}

bool GraphPainter::paintIntoPixels(QPainter& painter, const QRectF& visible) const {
  QPaintDevice* const device = painter.device();
  if (!cache || !device || device->devType() != QInternal::Image || painter.hasClipping() ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
    return false;
  QImage& image = *static_cast<QImage*>(device);
  const QTransform toDevice = painter.deviceTransform();
  const double scale = toDevice.m11();
  if (!GraphRaster::canDrawInto(image) || toDevice.type() > QTransform::TxScale || toDevice.m22() != scale ||
      !(scale > 0) || scale > kPixelPathScale)
    return false;

  GraphRaster raster(image, image.rect(), cache->rasterScratch());
  const QRectF reach = centresShowingIn(visible, nodeReach(showLabels));
  std::vector<QLineF> highlighted;
  // A line 1.5 canvas pixels wide covers that much of a device pixel.
  const double width = 1.5 * scale;
  forEachVisibleEdge(edges, selectedId, reach, [&](const QLineF& line, int alpha, bool isHighlighted) {
    if (isHighlighted)
      highlighted.push_back(line);
    else
      raster.line(toDevice.map(line.p1()), toDevice.map(line.p2()), alpha / 255.0 * width);
  });
  QColor color = lineColor;
  color.setAlpha(255);
  raster.finishLines(color.rgba());
  paintHighlightedEdges(painter, highlighted);

  const int side = GraphPaintCache::spriteSide(scale);
  // To the nearest device pixel: half a pixel off at most.
  auto cornerAt = [&toDevice, side](QPointF p) {
    const QPointF corner = toDevice.map(p) - QPointF(side, side) / 2;
    return QPoint(int(std::floor(corner.x() + 0.5)), int(std::floor(corner.y() + 0.5)));
  };
  // The pictures land all over the image, and waiting for each one's rows to arrive from memory was most of their
  // cost: the rows of the pictures a few nodes on are fetched while this one is drawn.
  std::size_t fetched = 0;
  auto fetchUpTo = [&](std::size_t last) {
    for (; fetched < nodes.size() && fetched <= last; ++fetched) {
      const QPointF p = canvasPoint(nodes[fetched]->position);
      if (reach.contains(p)) raster.prefetch(QRect(cornerAt(p), QSize(side, side)));
    }
  };
  constexpr std::size_t kFetchAhead = 3;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    fetchUpTo(i + kFetchAhead);
    const GraphNodePtr& node = nodes[i];
    const QPointF p = canvasPoint(node->position);
    if (!reach.contains(p)) continue;
    const bool marked = isHovered(*node) || isSelected(*node);
    const QImage* sprite = marked || !showsText(*node) ? nullptr : cache->sprite(node->color, node->label, scale);
    if (sprite) {
      raster.blit(*sprite, cornerAt(p));
    } else {
      paintNode(painter, *node, p, scale);
    }
    paintLabel(painter, *node, p);
  }
  return true;
}

}  // namespace vellora
