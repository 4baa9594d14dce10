#include "components/graph/GraphPainter.h"

#include <sched.h>

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <latch>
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

// A picture `size` device pixels square of an unmarked node drawn `scale` device pixels to the canvas pixel, its
// centre in the middle.
QImage nodePicture(int size, double scale, QRgb color, double radius, const QStaticText* initials,
                   const GraphTextShadow* shadow) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  painter.translate(size / 2.0, size / 2.0);
  painter.scale(scale, scale);
  drawNode(painter, QPointF(0, 0), radius, color, plainRim(), initials, shadow);
  painter.end();
  return image;
}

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

// The threads that draw the bands of a frame besides the one that paints.
Q_GLOBAL_STATIC(QThreadPool, drawingThreads)

// Runs `job(band)` for every band of `count`, the first on this thread and the others on the drawing threads, and
// returns once all are done.
template <typename Job>
void inBands(int count, const Job& job) {
  if (count <= 1) {
    job(0);
    return;
  }
  QThreadPool& threads = *drawingThreads();
  if (threads.maxThreadCount() < GraphPainter::usableCores() - 1)
    threads.setMaxThreadCount(std::max(1, GraphPainter::usableCores() - 1));
  std::latch done(count - 1);
  for (int band = 1; band < count; ++band)
    threads.start([&job, &done, band] {
      job(band);
      done.count_down();
    });
  job(0);
  done.wait();
}

// Lays the pictures of `shown[from, to)` in order, fetching the rows of the pictures a few nodes on while one is
// drawn: they land all over the image, and waiting for each one's rows to arrive from memory was most of their
// cost.
void blitInOrder(GraphRaster& raster, const std::vector<GraphPaintCache::DeviceNode>& shown, std::size_t from,
                 std::size_t to) {
  constexpr std::size_t kFetchAhead = 3;
  for (std::size_t k = from; k < std::min(to, from + kFetchAhead); ++k)
    raster.prefetch(QRect(shown[k].corner, shown[k].sprite->size()));
  for (std::size_t k = from; k < to; ++k) {
    if (k + kFetchAhead < to)
      raster.prefetch(QRect(shown[k + kFetchAhead].corner, shown[k + kFetchAhead].sprite->size()));
    raster.blit(*shown[k].sprite, shown[k].corner);
  }
}

// Runs of fewer pictures than this are laid by the painting thread alone.
constexpr std::size_t kFewestNodesInBands = 64;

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

void GraphPaintCache::keepScale(double scale) {
  if (std::abs(scale - spriteScale_) <= spriteScale_ * kSpriteScaleTolerance) return;
  sprites_.clear();
  discs_.clear();
  spriteImages_.clear();
  spriteBytes_ = 0;
  spriteScale_ = scale;
}

const QImage* GraphPaintCache::kept(QImage image) {
  spriteBytes_ += image.sizeInBytes();
  spriteImages_.push_back(std::make_unique<QImage>(std::move(image)));
  return spriteImages_.back().get();
}

const QImage* GraphPaintCache::sprite(QRgb color, const QString& label, double scale) {
  keepScale(scale);
  const QStaticText& text = initials(label);
  const QPair<QRgb, QString> key(color, text.text());
  if (const auto found = sprites_.constFind(key); found != sprites_.cend()) return *found;
  if (spriteBytes_ >= kSpriteBudget) return nullptr;
  const GraphTextShadow& shadow = initialsShadow(label, scale);
  return *sprites_.insert(
      key, kept(nodePicture(spriteSide(scale), scale, color, GraphSimulation::kNodeRadius, &text, &shadow)));
}

const QImage* GraphPaintCache::discSprite(QRgb color, double radius, double scale) {
  keepScale(scale);
  const QPair<QRgb, double> key(color, radius);
  if (const auto found = discs_.constFind(key); found != discs_.cend()) return *found;
  if (spriteBytes_ >= kSpriteBudget || !(radius > 0)) return nullptr;
  // The disc and the outer half of its rim, and a pixel for the edge's smoothing on each side.
  const int size = int(std::ceil(2 * (radius + 1) * scale)) + 2;
  return *discs_.insert(key, kept(nodePicture(size, scale, color, radius, nullptr, nullptr)));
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
  discs_.clear();
  spriteImages_.clear();
  spriteBytes_ = 0;
}

std::vector<GraphRaster::Scratch>& GraphPaintCache::rasterScratch(std::size_t bands) {
  if (rasterScratch_.size() < bands) rasterScratch_.resize(bands);
  return rasterScratch_;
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

int GraphPainter::usableCores() {
  static const int cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, QThread::idealThreadCount());
  }();
  return cores;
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

  // The bands, each a whole number of the raster's own bands high, so that every cut draws the same pixels.
  const int rows = image.height();
  const int wanted = bands > 0 ? bands : std::min(usableCores(), std::max(1, rows / kFewestBandRows));
  const int perBand = std::max(1, (rows + wanted - 1) / wanted);
  const int bandRows = (perBand + GraphRaster::kBandRows - 1) / GraphRaster::kBandRows * GraphRaster::kBandRows;
  const int count = std::max(1, (rows + bandRows - 1) / bandRows);
  std::vector<GraphRaster::Scratch>& scratch = cache->rasterScratch(std::size_t(count));
  std::vector<GraphRaster> rasters;
  rasters.reserve(std::size_t(count));
  for (int b = 0; b < count; ++b)
    rasters.emplace_back(image, QRect(0, b * bandRows, image.width(), bandRows), scratch[std::size_t(b)]);

  const QRectF reach = centresShowingIn(visible, nodeReach(showLabels));
  std::vector<QLineF> highlighted;
  std::vector<GraphPaintCache::DeviceLine>& lines = cache->deviceLines();
  lines.clear();
  // A line 1.5 canvas pixels wide covers that much of a device pixel.
  const double width = 1.5 * scale;
  forEachVisibleEdge(edges, selectedId, reach, [&](const QLineF& line, int alpha, bool isHighlighted) {
    if (isHighlighted)
      highlighted.push_back(line);
    else
      lines.push_back({toDevice.map(line.p1()), toDevice.map(line.p2()), alpha / 255.0 * width});
  });
  QColor color = lineColor;
  color.setAlpha(255);
  inBands(count, [&](int b) {
    GraphRaster& raster = rasters[std::size_t(b)];
    for (const GraphPaintCache::DeviceLine& line : lines) raster.line(line.from, line.to, line.opacity);
    raster.finishLines(color.rgba());
  });
  paintHighlightedEdges(painter, highlighted);

  // To the nearest device pixel: half a pixel off at most.
  auto cornerAt = [&toDevice](QPointF p, const QImage* sprite) {
    if (!sprite) return QPoint();
    const QPointF corner = toDevice.map(p) - QPointF(sprite->width(), sprite->height()) / 2;
    return QPoint(int(std::floor(corner.x() + 0.5)), int(std::floor(corner.y() + 0.5)));
  };
  // The nodes in view with their pictures, null for a node QPainter draws (marked, or past the budget): a fully
  // shown node's with its initials, a growing one's a disc of its size.
  std::vector<GraphPaintCache::DeviceNode>& shown = cache->deviceNodes();
  shown.clear();
  for (const GraphNodePtr& node : nodes) {
    const QPointF p = canvasPoint(node->position);
    if (!reach.contains(p)) continue;
    const bool marked = isHovered(*node) || isSelected(*node);
    const double radius = nodeRadius(*node, false);
    if (!marked && radius <= 0) continue;
    const QImage* sprite = marked             ? nullptr
                           : showsText(*node) ? cache->sprite(node->color, node->label, scale)
                                              : cache->discSprite(node->color, radius, scale);
    const bool labelled = showLabels && !node->label.isEmpty() && showsText(*node);
    shown.push_back({node.get(), p, cornerAt(p, sprite), sprite, labelled});
  }
  GraphRaster whole(image, image.rect(), scratch.front());
  // Runs of pictures are laid in bands side by side; what QPainter draws comes between them, in node order.
  for (std::size_t i = 0; i < shown.size();) {
    std::size_t end = i;
    while (end < shown.size() && shown[end].sprite && !shown[end].labelled) ++end;
    if (end - i >= kFewestNodesInBands && count > 1) {
      inBands(count, [&](int b) {
        GraphRaster& raster = rasters[std::size_t(b)];
        for (std::size_t k = i; k < end; ++k) raster.blit(*shown[k].sprite, shown[k].corner);
      });
    } else {
      blitInOrder(whole, shown, i, end);
    }
    for (i = end; i < shown.size() && (!shown[i].sprite || shown[i].labelled); ++i) {
      const GraphPaintCache::DeviceNode& node = shown[i];
      if (node.sprite)
        blitInOrder(whole, shown, i, i + 1);
      else
        paintNode(painter, *node.node, node.at, scale);
      paintLabel(painter, *node.node, node.at);
    }
  }
  return true;
}

}  // namespace vellora
