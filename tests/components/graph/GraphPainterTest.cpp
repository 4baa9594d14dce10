#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <random>

#include "components/graph/GraphPainter.h"

using namespace vellora;

namespace {

GraphNodePtr nodeAt(double x, double y, double reveal = 1, const QString& label = {}) {
  auto node = std::make_shared<GraphNode>();
  node->position = {x, y};
  node->reveal = reveal;
  node->label = label;
  node->color = 0xFF1E40AF;
  return node;
}

TEST(GraphPainterTest, EdgesStopAtTheRimsAndFadeInWithTheirEnds) {
  const GraphEdge edge{nodeAt(0, 0, 0.5), nodeAt(100, 0, 0.8)};
  const std::optional<QLineF> line = GraphPainter::edgeLine(edge);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->p1(), QPointF(2525, 2500));
  EXPECT_EQ(line->p2(), QPointF(2575, 2500));
  EXPECT_EQ(GraphPainter::edgeAlpha(edge), 50);
  EXPECT_EQ(GraphPainter::edgeAlpha({nodeAt(0, 0, 0.996), nodeAt(1, 1)}), 100);
  // An end not shown yet: no line. Coincident ends: no direction to trim along.
  EXPECT_FALSE(GraphPainter::edgeLine({nodeAt(0, 0, 0), nodeAt(10, 0)}));
  EXPECT_EQ(GraphPainter::edgeLine({nodeAt(5, 5), nodeAt(5, 5)})->length(), 0);
}

TEST(GraphPainterTest, NodesGrowWithAnOvershootAndSwellUnderTheMouse) {
  EXPECT_EQ(GraphPainter::nodeRadius(*nodeAt(0, 0, 0), false), 0);
  EXPECT_DOUBLE_EQ(GraphPainter::nodeRadius(*nodeAt(0, 0, 1), false), 25);
  EXPECT_DOUBLE_EQ(GraphPainter::nodeRadius(*nodeAt(0, 0, 1), true), 25 * 1.15);
  EXPECT_GT(GraphPainter::nodeRadius(*nodeAt(0, 0, 0.7), false), 25);
}

TEST(GraphPainterTest, InitialsAreTheFirstTwoCharactersAsAPersonCountsThem) {
  const std::pair<QString, QString> cases[] = {
      {"", ""},
      {"x", "X"},
      {"write report", "WR"},
      {QString::fromUtf8("\u00e9t\u00e9"), QString::fromUtf8("\u00c9T")},
      // A letter with a combining accent, a flag of two code points, an emoji with a skin tone.
      {QString::fromUtf8("e\u0301cole"), QString::fromUtf8("E\u0301C")},
      {QString::fromUtf8("\U0001F1E9\U0001F1EA trip"), QString::fromUtf8("\U0001F1E9\U0001F1EA ")},
      {QString::fromUtf8("\U0001F44D\U0001F3FDok"), QString::fromUtf8("\U0001F44D\U0001F3FDO")},
  };
  for (const auto& [label, initials] : cases) EXPECT_EQ(GraphPainter::initials(label), initials) << label.toStdString();
}

TEST(GraphPainterTest, LabelsAreCutWithDotsBetweenCharacters) {
  EXPECT_EQ(GraphPainter::elidedLabel("Short", 100), "Short");
  const QString cut = GraphPainter::elidedLabel(QString(60, QLatin1Char('w')), 100);
  EXPECT_TRUE(cut.endsWith("...")) << cut.toStdString();
  EXPECT_LT(cut.size(), 60);
  const QString flags = GraphPainter::elidedLabel(QString::fromUtf8("\U0001F1E9\U0001F1EA").repeated(40), 100);
  // Never half a flag.
  EXPECT_EQ((flags.size() - 3) % 4, 0) << flags.toStdString();
}

// Counts the near-white pixels in the middle of a node drawn at the canvas centre.
int whiteInTheMiddle(const GraphNodePtr& node) {
  QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  std::vector<GraphNodePtr> nodes{node};
  std::vector<GraphEdge> edges;
  GraphPaintCache cache;
  {
    QPainter painter(&image);
    painter.translate(-2400, -2400);
    GraphPainter{nodes, edges, {}, {}, Qt::blue, Qt::gray, false, &cache}.paint(painter, QRectF(2400, 2400, 200, 200));
  }
  int white = 0;
  for (int y = 88; y < 112; ++y)
    for (int x = 88; x < 112; ++x)
      if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) > 200) ++white;
  return white;
}

TEST(GraphPainterTest, OnlyAFullyShownNodeCarriesItsInitials) {
  EXPECT_GT(whiteInTheMiddle(nodeAt(0, 0, 1, "Mm")), 10);
  EXPECT_EQ(whiteInTheMiddle(nodeAt(0, 0, 0.95, "Mm")), 0);
  EXPECT_EQ(whiteInTheMiddle(nodeAt(0, 0, 1, "")), 0);
}

// A node whose label reaches into the view is drawn, though its centre and its disc lie outside it, at every
// edge and through both ways of drawing; a node whose drawing cannot reach the view is not even laid out.
// A square view of `side` canvas pixels around the canvas centre, painted at `zoom` over `background`: through
// the pixels below a zoom of 0.8, through QPainter above.
QImage paintView(const std::vector<GraphNodePtr>& nodes, const std::vector<GraphEdge>& edges, double zoom,
                 GraphPaintCache& cache, double side = 200, bool labels = false, QColor background = Qt::white) {
  const int pixels = int(std::ceil(side * zoom));
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  QPainter painter(&image);
  painter.scale(zoom, zoom);
  const double corner = GraphPainter::kCanvasCentre - side / 2;
  painter.translate(-corner, -corner);
  GraphPainter{nodes, edges, {}, {}, Qt::blue, Qt::black, labels, &cache}.paint(painter,
                                                                                QRectF(corner, corner, side, side));
  return image;
}

TEST(GraphPainterTest, ANodeIsDrawnWhileItsLabelReachesIntoTheView) {
  struct Case {
    const char* name;
    QPointF offset;  // from the view's centre, in canvas pixels
    QRect strip;     // the part of the 200 x 200 view the label reaches
  };
  // The view is 200 canvas pixels wide; its centre is the canvas centre. A label is at most 112 px wide, boxed,
  // and hangs 29 to about 45 px below its node.
  const Case cases[] = {
      {"left of the view", {-150, 0}, QRect(0, 0, 4, 200)},
      {"right of the view", {150, 0}, QRect(196, 0, 4, 200)},
      {"above the view", {0, -142}, QRect(0, 0, 200, 2)},
  };
  for (const double zoom : {0.5, 1.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (zoom < 0.8 ? ", into pixels" : ", through QPainter"));
      std::vector<GraphNodePtr> nodes{nodeAt(c.offset.x(), c.offset.y(), 1, QString(40, QLatin1Char('M'))),
                                      nodeAt(600, 600, 1, "Far away")};
      GraphPaintCache cache;
      const QImage image = paintView(nodes, {}, zoom, cache, 200, true);
      int ink = 0;
      const QRect strip(c.strip.topLeft() * zoom, c.strip.size() * zoom);
      for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x) ink += qGray(image.pixel(x, y)) < 128;
      EXPECT_GT(ink, 0) << "the label's box shows at the edge";
      EXPECT_EQ(cache.textCount(), 2) << "the near node's initials and label, nothing of the far one";
    }
  }
}

// A level or upright edge between two nodes outside the view on either side still crosses it.
TEST(GraphPainterTest, AStraightEdgeAcrossTheViewIsDrawnThoughBothEndsLieOutsideIt) {
  struct Case {
    const char* name;
    QPointF from, to;  // from the view's centre, in canvas pixels
  };
  const Case cases[] = {
      {"level", {-500, 0}, {500, 0}},
      {"upright", {0, -500}, {0, 500}},
      {"slanting", {-500, -20}, {500, 20}},
  };
  for (const double zoom : {0.5, 1.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (zoom < 0.8 ? ", into pixels" : ", through QPainter"));
      std::vector<GraphNodePtr> nodes{nodeAt(c.from.x(), c.from.y()), nodeAt(c.to.x(), c.to.y())};
      GraphPaintCache cache;
      const QImage image = paintView(nodes, {{nodes[0], nodes[1]}}, zoom, cache);
      int ink = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 250;
      EXPECT_GT(ink, image.width() / 2);
    }
  }
}

// The initials' shadow is soft, spread evenly around the glyphs: the disc darkens just above them as well as
// just below, and less the further from them.
TEST(GraphPainterTest, TheInitialsCastASoftShadowAllRound) {
  for (const double zoom : {0.6, 2.0}) {
    SCOPED_TRACE(zoom < 0.8 ? "into pixels" : "through QPainter");
    std::vector<GraphNodePtr> nodes{nodeAt(0, 0, 1, "II")};
    nodes[0]->color = 0xFFE0A000;
    GraphPaintCache cache;
    const QImage image = paintView(nodes, {}, zoom, cache, 80, false, Qt::black);
    const int side = image.width();
    // The glyphs are white; the disc and the page have no blue of their own.
    const auto ink = [&](int x, int y) { return qBlue(image.pixel(x, y)) > 180; };
    int top = side, bottom = -1;
    std::vector<int> columns;
    for (int y = 0; y < side; ++y)
      for (int x = int(side * 0.3); x < int(side * 0.7); ++x)
        if (ink(x, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_LT(top, bottom);
    for (int x = 0; x < side; ++x)
      if (ink(x, top + 1) && ink(x, bottom - 1)) columns.push_back(x);
    ASSERT_FALSE(columns.empty());
    // How much darker than the bare disc (its red, well away from the glyphs) a row is over the glyphs' columns.
    const int disc = qRed(image.pixel(side / 2, int(side / 2 + 19 * zoom)));
    const auto darkening = [&](double canvasPixels, bool above) {
      const int y = int(std::lround(above ? top - canvasPixels * zoom : bottom + canvasPixels * zoom));
      double sum = 0;
      for (int x : columns) sum += disc - qRed(image.pixel(x, y));
      return sum / double(columns.size());
    };
    const double above = darkening(1.5, true), below = darkening(1.5, false);
    EXPECT_GT(above, 6) << "darker just above the glyphs";
    EXPECT_GT(below, 6) << "and just below";
    EXPECT_LT(std::max(above, below) / std::min(above, below), 2.5) << above << " above, " << below << " below";
    EXPECT_LT(darkening(4, true), above) << "fading with the distance";
  }
}

}  // namespace

namespace {

// A ring of labelled nodes, each linked to the next two, painted at `zoom` into `device`.
void paintRing(QPaintDevice& device, GraphPaintCache& cache, double zoom, const QString& selectedId = {}) {
  std::vector<GraphNodePtr> nodes;
  std::vector<GraphEdge> edges;
  for (int i = 0; i < 24; ++i) {
    const double angle = i * 2 * M_PI / 24;
    GraphNodePtr node =
        nodeAt(300 * std::cos(angle), 200 * std::sin(angle), i == 3 ? 0.6 : 1, QStringLiteral("Mm %1").arg(i));
    node->id = QString::number(i);
    node->color = i % 2 ? 0xFF06D6A0 : 0xFFE63946;
    nodes.push_back(node);
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    edges.push_back({nodes[i], nodes[(i + 1) % nodes.size()]});
    edges.push_back({nodes[i], nodes[(i + 2) % nodes.size()]});
  }
  QPainter painter(&device);
  painter.fillRect(QRect(0, 0, device.width(), device.height()), Qt::white);
  const QPointF pan(device.width() / 2.0 - 2500 * zoom, device.height() / 2.0 - 2500 * zoom);
  painter.translate(pan);
  painter.scale(zoom, zoom);
  GraphPainter{nodes, edges, selectedId, {}, Qt::blue, QColor(0xFF131112), false, &cache}.paint(
      painter, QRectF(-pan / zoom, QSizeF(device.width(), device.height()) / zoom));
}

// The mean difference of two same-sized images, per channel, and the darkness each holds (the sum of 255 − grey).
struct Comparison {
  double meanDifference = 0;
  double inkA = 0, inkB = 0;
};

Comparison compare(const QImage& a, const QImage& b) {
  Comparison result;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      result.meanDifference +=
          std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
      result.inkA += 255 - qGray(p);
      result.inkB += 255 - qGray(q);
    }
  result.meanDifference /= 3.0 * a.width() * a.height();
  return result;
}

// Zoomed out, an image is drawn into its pixels (node pictures, own lines); any other device through QPainter.
// Both must show the same graph.
TEST(GraphPainterTest, DrawingIntoPixelsShowsWhatQPainterShows) {
  for (const double zoom : {0.3, 0.6}) {
    SCOPED_TRACE(zoom);
    for (const QString& selected : {QString(), QStringLiteral("5")}) {
      GraphPaintCache direct;
      // Lower than the ring at the larger zoom: lines and nodes cut at the edges.
      QImage image(480, 220, QImage::Format_ARGB32_Premultiplied);
      paintRing(image, direct, zoom, selected);
      // Every unmarked node came from a picture: one per colour and initials, and the growing node's disc.
      EXPECT_EQ(direct.spriteCount(), 3);

      GraphPaintCache painted;
      QPixmap pixmap(480, 220);
      paintRing(pixmap, painted, zoom, selected);
      EXPECT_EQ(painted.spriteCount(), 0);

      const Comparison difference = compare(image, pixmap.toImage().convertToFormat(image.format()));
      // Measured: about 0.4 and 0.2 % apart; without the lines 0.7 and 3 %.
      EXPECT_LT(difference.meanDifference, 0.8);
      EXPECT_NEAR(difference.inkA / difference.inkB, 1, 0.01);
    }
  }
}

// A frame drawn into the pixels is cut into bands of rows drawn side by side: however it is cut, it draws exactly
// the pixels of one band. A crowded random graph crosses its lines everywhere; some of its nodes are still growing
// in (drawn through QPainter between the pictures), one is selected and one hovered.
TEST(GraphPainterTest, EveryCutIntoBandsDrawsTheSamePixels) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(-900, 900);
  std::vector<GraphNodePtr> nodes;
  for (int i = 0; i < 600; ++i) {
    GraphNodePtr node =
        nodeAt(place(random), place(random) * 0.6, i % 50 == 7 ? 0.5 : 1, QStringLiteral("Task %1").arg(i % 40));
    node->id = QString::number(i);
    node->color = i % 3 ? 0xFF06D6A0 : 0xFFE63946;
    nodes.push_back(node);
  }
  std::vector<GraphEdge> edges;
  std::uniform_int_distribution<std::size_t> any(0, nodes.size() - 1);
  for (int e = 0; e < 1800; ++e) edges.push_back({nodes[any(random)], nodes[any(random)]});
  const auto draw = [&](int bands, bool labels, double zoom) {
    GraphPaintCache cache;
    QImage image(700, 530, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPointF pan(350 - 2500 * zoom, 265 - 2500 * zoom);
    painter.translate(pan);
    painter.scale(zoom, zoom);
    GraphPainter graph{nodes, edges, "5", "9", Qt::blue, QColor(0xFF131112), labels, &cache};
    graph.bands = bands;
    graph.paint(painter, QRectF(-pan / zoom, QSizeF(image.size()) / zoom));
    return image;
  };
  for (const bool labels : {false, true}) {
    for (const double zoom : {0.3, 0.55}) {
      SCOPED_TRACE(testing::Message() << "labels " << labels << ", zoom " << zoom);
      const QImage whole = draw(1, labels, zoom);
      for (const int bands : {2, 3, 5, 0}) EXPECT_EQ(draw(bands, labels, zoom), whole) << bands << " bands";
    }
  }
}

TEST(GraphPainterTest, ZoomedInOrTurnedAnImageIsDrawnThroughQPainter) {
  for (const bool rotated : {false, true}) {
    GraphPaintCache cache;
    QImage image(480, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    if (rotated) painter.rotate(10);
    std::vector<GraphNodePtr> nodes{nodeAt(0, 0, 1, "Mm")};
    std::vector<GraphEdge> edges;
    painter.scale(rotated ? 0.5 : 1.2, rotated ? 0.5 : 1.2);
    GraphPainter{nodes, edges, {}, {}, Qt::blue, Qt::gray, false, &cache}.paint(painter, QRectF(0, 0, 5000, 5000));
    EXPECT_EQ(cache.spriteCount(), 0) << rotated;
  }
}

}  // namespace

namespace {

// Every key made or used since the last turn of a RecentValues, and those of the turn before, are kept; no more.
TEST(GraphPainterTest, RecentValuesKeepTheKeysInUseWithinTheirBound) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // got in this order
    int made;               // values made
    qsizetype kept;         // keys kept at the end
  };
  // A bound of 3.
  const Case cases[] = {
      {"a working set below the bound is made once", {1, 2, 3, 1, 2, 3, 1, 2, 3}, 3, 3},
      {"new keys turn the kept ones over", {1, 2, 3, 4, 5, 6, 7}, 7, 4},
      {"a key used in the turn before moves up", {1, 2, 3, 4, 1, 5, 6, 1}, 6, 4},
  };
  for (const Case& c : cases) {
    RecentValues<int, int> values(3);
    int made = 0;
    for (int key : c.keys) EXPECT_EQ(values.get(key, [&] { return ++made, key * 10; }), key * 10) << c.name;
    EXPECT_EQ(made, c.made) << c.name;
    EXPECT_EQ(values.size(), c.kept) << c.name;
  }
  RecentValues<int, int> renamed(3);
  for (int key = 0; key < 10000; ++key) (void)renamed.get(key, [key] { return key; });
  EXPECT_LE(renamed.size(), 6) << "ten thousand keys stay within twice the bound";
}

TEST(GraphPainterTest, TheTextsOfRenamedNodesDoNotPileUp) {
  GraphPaintCache cache;
  cache.keepTextsFor(10);  // a small graph: the fewest kept
  for (int rename = 0; rename < 3 * GraphPaintCache::kFewestTextsKept; ++rename) {
    const QString title = QStringLiteral("Renamed %1").arg(rename);
    EXPECT_EQ(cache.label(title).text(), GraphPainter::elidedLabel(title, GraphPainter::kLabelWidth));
    (void)cache.initials(title);
  }
  EXPECT_LE(cache.textCount(), 4 * GraphPaintCache::kFewestTextsKept);
  EXPECT_EQ(cache.label(QStringLiteral("Renamed 0")).text(), QStringLiteral("Renamed 0")) << "made again when gone";
}

}  // namespace
