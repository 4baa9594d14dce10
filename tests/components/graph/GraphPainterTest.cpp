#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
  GraphTextCache texts;
  {
    QPainter painter(&image);
    painter.translate(-2400, -2400);
    GraphPainter{nodes, edges, {}, {}, Qt::blue, Qt::gray, false, &texts}.paint(painter, QRectF(2400, 2400, 200, 200));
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

}  // namespace
