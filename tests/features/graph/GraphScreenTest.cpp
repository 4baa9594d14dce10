#include <gtest/gtest.h>

#include <QQuickItem>
#include <algorithm>
#include <optional>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "components/graph/GraphController.h"
#include "components/graph/GraphView.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

// The graph page in the real shell over the real database: 200 tasks of the active project in its three
// statuses and three priorities, each after the first related to an earlier one, and a task of another project.
class GraphScreenTest : public test::AppMainFixture {
 public:
  void openGraph(int width = 1280, int height = 800) {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home", "Work"}, "en", [](RootContainer& container) {
      TodoRepository& todos = *container.todoRepository;
      const QDateTime start(QDate::currentDate(), QTime(9, 0), Qt::LocalTime);
      std::vector<std::int64_t> ids;
      for (int i = 0; i < 200; ++i) {
        CreateTodoParams task{.title = QStringLiteral("Task %1").arg(i),
                              .startedAt = start,
                              .completedAt = start.addSecs(3600),
                              .priority = TodoPriority(i % 3),
                              .statusId = i % 3 + 1,
                              .projectId = 1};
        // A tree of three children per task.
        if (!ids.empty()) task.relatedTodoIds = {ids[std::size_t((i - 1) / 3)]};
        ids.push_back(test::await(todos.createTodo(task)).id);
      }
      test::await(todos.createTodo({.title = "Elsewhere",
                                    .startedAt = start,
                                    .completedAt = start.addSecs(60),
                                    .projectId = 2,
                                    .relatedTodoIds = {ids[0]}}));
    }));
    ASSERT_NO_FATAL_FAILURE(openShellPage("graph"));
    view = qobject_cast<GraphView*>(waitFor("graphView"));
    ASSERT_NE(view, nullptr);
    controller = view->controller();
    ASSERT_NE(controller, nullptr);
  }
  // Waits until every node has appeared and the layout has cooled down: the view asks for no more frames.
  void waitSettled() {
    ASSERT_TRUE(test::waitUntil([&] { return controller->nodesById().size() == 200 && controller->idle(); }, 60000));
    ASSERT_TRUE(test::waitUntil([&] { return !view->running(); }));
  }
  QPoint onWindow(const QString& id) const { return view->mapToScene(view->nodeViewPosition(id)).toPoint(); }
  // The middle of an edge, on the window, that lies clear of every node; none when no edge has one.
  std::optional<QPoint> clearEdgeMiddle() const {
    for (const GraphEdge& edge : controller->simulation().edges) {
      const GraphVector middle = (edge.source->position + edge.target->position) / 2;
      const bool clear =
          std::none_of(controller->simulation().nodes.begin(), controller->simulation().nodes.end(),
                       [&](const GraphNodePtr& node) { return (node->position - middle).length() < 40; });
      if (clear) return (QPointF(onWindow(edge.source->id)) + QPointF(onWindow(edge.target->id))).toPoint() / 2;
    }
    return std::nullopt;
  }
  // The lightest grey around `at` once the window has settled (a theme change fades in).
  int lightestAround(QPoint at) {
    settle(600);
    const QImage frame = window.grabWindow();
    int lightest = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) lightest = std::max(lightest, qGray(frame.pixel(at + QPoint(dx, dy))));
    return lightest;
  }

  GraphView* view = nullptr;
  GraphController* controller = nullptr;
};

TEST_F(GraphScreenTest, SettlesOverTwoHundredTasksAndADragMovesANode) {
  ASSERT_NO_FATAL_FAILURE(openGraph());
  ASSERT_NO_FATAL_FAILURE(waitSettled());
  EXPECT_EQ(controller->simulation().nodes.size(), 200u);
  // 199 relations among the project's tasks; the one to another project's task draws nothing.
  EXPECT_EQ(controller->simulation().edges.size(), 199u);
  for (const GraphNodePtr& node : controller->simulation().nodes) {
    ASSERT_TRUE(node->position.isFinite());
    EXPECT_EQ(node->reveal, 1);
  }
  shoot("graph-status-light.png");
  const std::optional<QPoint> edgeMiddle = clearEdgeMiddle();
  ASSERT_TRUE(edgeMiddle);
  const int lightEdge = lightestAround(*edgeMiddle);
  setDark(true);
  shoot("graph-status-dark.png");
  // The settled graph is drawn again in the dark theme's line colour: its edges show light on the dark page.
  const int darkEdge = lightestAround(*edgeMiddle);
  const QPoint emptyCorner = view->mapToScene(QPointF(4, view->height() - 4)).toPoint();
  EXPECT_GT(darkEdge, qGray(window.grabWindow().pixel(emptyCorner)) + 15);
  setDark(false);
  EXPECT_EQ(lightestAround(*edgeMiddle), lightEdge);

  // A node away from the others, dragged 90 px right and 60 px down on the window.
  const GraphNodePtr node = controller->simulation().nodes.back();
  const QPoint from = onWindow(node->id);
  const QPoint to = from + QPoint(90, 60);
  const QPointF panBefore = view->pan();
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 6; ++i) {
    QTest::mouseMove(&window, from + (to - from) * i / 6);
    QTest::qWait(16);
  }
  EXPECT_EQ(view->draggedId(), node->id);
  EXPECT_TRUE(controller->node(node->id)->pinned);
  QTest::qWait(200);
  // Pinned under the pointer while the others move; the canvas did not pan.
  EXPECT_LT(QLineF(QPointF(onWindow(node->id)), QPointF(to)).length(), 2.0);
  EXPECT_EQ(view->pan(), panBefore);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_FALSE(controller->node(node->id)->pinned);
  EXPECT_EQ(view->selectedId(), node->id);
  EXPECT_TRUE(view->running());
}

TEST_F(GraphScreenTest, SettingsRecolourOnOkAndCancelChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(openGraph());
  ASSERT_NO_FATAL_FAILURE(waitSettled());
  const double restingAlpha = controller->simulation().alpha;

  // Cancel: the labels box ticked, then the page closed by its back button.
  ASSERT_NO_FATAL_FAILURE(tapNamed("graphSettingsButton"));
  ASSERT_NE(waitFor("graphSettingsScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("graphShowLabels"));
  QQuickItem* back = findWhere([](QQuickItem* item) {
    return item->property("isSquare").toBool() && item->property("tooltip").toString() == "Cancel";
  });
  ASSERT_NE(back, nullptr);
  ASSERT_NO_FATAL_FAILURE(tap(back));
  ASSERT_TRUE(test::waitUntil([&] { return find("graphSettingsScreen") == nullptr; }));
  EXPECT_FALSE(view->showLabels());
  EXPECT_EQ(controller->simulation().alpha, restingAlpha);

  // OK with colour by priority and labels on.
  ASSERT_NO_FATAL_FAILURE(tapNamed("graphSettingsButton"));
  QQuickItem* modes = waitFor("graphColorMode");
  ASSERT_NE(modes, nullptr);
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                    modes->mapToScene(QPointF(modes->width() / 4, modes->height() / 2)).toPoint());
  ASSERT_NO_FATAL_FAILURE(tapNamed("graphShowLabels"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("graphSettingsOk"));
  ASSERT_TRUE(test::waitUntil([&] { return find("graphSettingsScreen") == nullptr; }));
  EXPECT_TRUE(view->showLabels());
  const QRgb priorityColors[] = {0xFF06D6A0, 0xFFF77F00, 0xFFE63946};
  for (const GraphNodePtr& node : controller->simulation().nodes) {
    const int index = node->label.mid(5).toInt();
    EXPECT_EQ(node->color, priorityColors[index % 3]) << node->label.toStdString();
  }
  // Every force was set again, so the layout warmed up.
  EXPECT_GT(controller->simulation().alpha, 0.5);
  ASSERT_NO_FATAL_FAILURE(waitSettled());
  shoot("graph-priority-light.png");
  setDark(true);
  shoot("graph-priority-dark.png");
}

// The four force sliders from the keyboard, in the short sheet of a narrow window: Tab reaches each in turn and
// scrolls it into view, the arrows move it a step, End and Home to its ends.
TEST_F(GraphScreenTest, TabReachesTheFourForceSlidersAndTheArrowsMoveThem) {
  ASSERT_NO_FATAL_FAILURE(openGraph(420, 760));
  ASSERT_NO_FATAL_FAILURE(tapNamed("graphSettingsButton"));
  QQuickItem* screen = waitFor("graphSettingsScreen");
  ASSERT_NE(screen, nullptr);
  settle(400);
  const QRectF shown = sceneRect(find("modalScroller")).intersected(QRectF(0, 0, 420, 760));
  auto* settings = screen->property("model").value<QObject*>();
  const auto positions = [&] { return settings->property("positions").value<QList<int>>(); };
  const QList<int> before = positions();
  for (int force = 0; force < 4; ++force) {
    const QString name = "graphForceSlider_" + QString::number(force);
    ASSERT_TRUE(tabTo(name)) << name.toStdString();
    EXPECT_TRUE(find(name)->findChild<QQuickItem*>("focusRing")->isVisible());
    EXPECT_TRUE(shown.contains(sceneRect(find(name)))) << name.toStdString() << " is out of view";
    const int at = positions()[force];
    press(at < 100 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(positions()[force], at < 100 ? at + 1 : at - 1) << name.toStdString();
  }
  if (before[0] == 0) shoot("graph-settings-slider-keyboard-light.png");
  press(Qt::Key_End);
  EXPECT_EQ(positions()[3], 100);
  press(Qt::Key_Home);
  EXPECT_EQ(positions()[3], 0);
}

// A pan or a zoom draws the settled graph again where it now lies: the layout neither steps nor warms up, and
// the view asks for no frames of its own.
TEST_F(GraphScreenTest, TheMouseAndTheKeysPanAndZoomWithoutSteppingTheLayout) {
  ASSERT_NO_FATAL_FAILURE(openGraph());
  ASSERT_NO_FATAL_FAILURE(waitSettled());
  const double restingAlpha = controller->simulation().alpha;
  const GraphNodePtr node = controller->simulation().nodes.front();
  const GraphVector place = node->position;

  // Dragging empty canvas (a corner of the view) pans it, and the press gives the view the keys.
  const QPoint from = view->mapToScene(QPointF(8, view->height() - 8)).toPoint();
  ASSERT_EQ(controller->hitTest({view->toSimulation(QPointF(8, view->height() - 8)).x(),
                                 view->toSimulation(QPointF(8, view->height() - 8)).y()}),
            nullptr);
  QPointF pan = view->pan();
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(&window, from + QPoint(20 * i, -10 * i));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from + QPoint(100, -50));
  EXPECT_EQ(view->pan(), pan + QPointF(100, -50));
  EXPECT_TRUE(view->hasActiveFocus());
  const auto ring = [&] {
    for (QQuickItem* child : view->childItems())
      if (child->objectName() == "focusRing") return child;
    return static_cast<QQuickItem*>(nullptr);
  };
  ASSERT_NE(ring(), nullptr);
  EXPECT_TRUE(ring()->isVisible()) << "a keyboard user sees that the drawing has the keys";

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPointF panned;  // by how much the canvas moves, with the zoom unchanged
    double zoomed;   // by what factor the zoom changes, about the middle of the view
  } const cases[] = {
      {Qt::Key_Right, Qt::NoModifier, {-60, 0}, 1}, {Qt::Key_Left, Qt::NoModifier, {60, 0}, 1},
      {Qt::Key_Down, Qt::NoModifier, {0, -60}, 1},  {Qt::Key_Up, Qt::ShiftModifier, {0, view->height() / 3}, 1},
      {Qt::Key_Plus, Qt::NoModifier, {}, 1.2},      {Qt::Key_Minus, Qt::NoModifier, {}, 1 / 1.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    pan = view->pan();
    const double zoom = view->zoom();
    const QPointF middle(view->width() / 2, view->height() / 2);
    const QPointF underMiddle = view->toSimulation(middle);
    QTest::keyClick(&window, c.key, c.modifiers);
    EXPECT_NEAR(view->zoom(), zoom * c.zoomed, 1e-9);
    if (c.zoomed == 1) {
      EXPECT_EQ(view->pan(), pan + c.panned);
    } else {
      const QPointF stays = view->toSimulation(middle);
      EXPECT_NEAR(stays.x(), underMiddle.x(), 1e-6);
      EXPECT_NEAR(stays.y(), underMiddle.y(), 1e-6);
    }
    EXPECT_FALSE(view->running());
  }
  EXPECT_EQ(controller->simulation().alpha, restingAlpha);
  EXPECT_EQ(node->position, place);
  EXPECT_TRUE(controller->idle());
}

// However the window changes size the graph stays in view: the point in the middle of the view stays there, and a
// graph that the new size would leave out of sight comes back to the middle.
TEST_F(GraphScreenTest, AResizeKeepsTheMiddleOfTheViewAndBringsALostGraphBack) {
  // The nodes drawn whole inside the view.
  const auto nodesInView = [&] {
    int shown = 0;
    const QRectF inside = QRectF(0, 0, view->width(), view->height()).adjusted(10, 10, -10, -10);
    for (const GraphNodePtr& node : controller->simulation().nodes)
      shown += inside.contains(view->toView({node->position.dx, node->position.dy}));
    return shown;
  };
  const auto middle = [&] { return view->toSimulation(QPointF(view->width() / 2, view->height() / 2)); };
  ASSERT_NO_FATAL_FAILURE(openGraph(420, 800));
  ASSERT_NO_FATAL_FAILURE(waitSettled());
  EXPECT_GT(nodesInView(), 20) << "the narrow window opens on the graph";
  shoot("graph-narrow-light.png");

  struct Step {
    int width, height;
  };
  for (const Step& step : {Step{720, 800}, Step{1280, 800}, Step{420, 600}, Step{1280, 800}}) {
    SCOPED_TRACE(step.width);
    const QPointF before = middle();
    window.resize(step.width, step.height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == step.width; }));
    // The shell may change its layout on the way (the rail, the pills).
    settle(300);
    const QPointF after = middle();
    EXPECT_NEAR(after.x(), before.x(), 1);
    EXPECT_NEAR(after.y(), before.y(), 1);
    EXPECT_GT(nodesInView(), 20);
  }
  shoot("graph-widened-again-light.png");

  // Panned far away, then narrowed: the graph comes back to the middle of the view.
  view->panBy({5000, 0});
  ASSERT_EQ(nodesInView(), 0);
  window.resize(720, 800);
  ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 720; }));
  settle(200);
  EXPECT_GT(nodesInView(), 20);
  GraphBounds box;
  for (const GraphNodePtr& node : controller->simulation().nodes) box.include(node->position.dx, node->position.dy);
  EXPECT_NEAR(middle().x(), (box.minX + box.maxX) / 2, 30);
  EXPECT_NEAR(middle().y(), (box.minY + box.maxY) / 2, 30);
  EXPECT_FALSE(view->running()) << "a resize draws the graph again and steps nothing";
}

TEST_F(GraphScreenTest, PauseFreezesAndTappingANodeOpensItsTask) {
  ASSERT_NO_FATAL_FAILURE(openGraph());
  ASSERT_NO_FATAL_FAILURE(waitSettled());
  ASSERT_NO_FATAL_FAILURE(tapNamed("graphPauseButton"));
  EXPECT_FALSE(controller->physicsEnabled());
  const GraphNodePtr node = controller->simulation().nodes.front();
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, onWindow(node->id));
  EXPECT_EQ(view->selectedId(), node->id);
  QQuickItem* editor = waitFor("todoUpdateScreen");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == node->label; }))
      << fieldText("todoTitleField").toStdString();
}

}  // namespace
