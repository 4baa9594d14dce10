#include <gtest/gtest.h>

#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QWheelEvent>

#include "AppMainFixture.h"
#include "Screenshots.h"
#include "TestHelpers.h"
#include "core/utils/DateFormats.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/timeline/presentation/TimelineScreenModel.h"
#include "features/timeline/presentation/TimelineThinBars.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

QDateTime on(const QDate& day, int hour) { return QDateTime(day, QTime(hour, 0), Qt::LocalTime); }

// The timeline page in the real shell over the real database: Home (active) with a week of tasks around today in
// its three statuses, two of them in a goal, and Work with one task.
class TimelineScreenTest : public test::AppMainFixture {
 public:
  // `more` stores further tasks of Home before the start.
  void openTimeline(int width, int height, const QByteArray& preferences = {},
                    const std::function<void(TodoRepository&)>& more = {}) {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell(
        {"Home", "Work"}, "en",
        [this, &more](RootContainer& container) {
          TodoRepository& todos = *container.todoRepository;
          const QDate today = QDate::currentDate();
          const auto add = [&](const char* title, int day, int from, int to, std::int64_t status,
                               std::vector<std::int64_t> related = {}) {
            return test::await(todos.createTodo({.title = title,
                                                 .startedAt = on(today.addDays(day), from),
                                                 .completedAt = on(today.addDays(day), to),
                                                 .priority = TodoPriority(status % 3),
                                                 .isUrgent = day == 2,
                                                 .statusId = status,
                                                 .projectId = 1,
                                                 .relatedTodoIds = std::move(related)}))
                .id;
          };
          dentist = add("Dentist", 0, 9, 12, 1);
          add("Team sync", 0, 10, 11, 2);
          add("Write the report", 1, 8, 18, 2, {dentist});
          add("Water the plants", -1, 18, 19, 3);
          add("Plan the trip", 2, 9, 20, 1);
          add("Pay the rent", 3, 7, 8, 3);
          test::await(todos.createTodo(
              {.title = "Board meeting", .startedAt = on(today, 9), .completedAt = on(today, 10), .projectId = 2}));
          if (more) more(todos);
        },
        preferences));
    ASSERT_NO_FATAL_FAILURE(openShellPage("timeline"));
    ASSERT_NE(waitFor("timelineScreen"), nullptr);
    ASSERT_NE(waitFor(barName(dentist)), nullptr);
    settle();
  }
  // The pointer leaves the bars first: resting on one would show its tooltip while the module is taken down.
  // What the module handed to deleteLater goes now: left to the end of the last test, the page's objects would
  // be destroyed with the application, and a bar's label measuring its text then aborts (no font database).
  void TearDown() override {
    QTest::mouseMove(&window, QPoint(-50, -50));
    settle(800);
    AppMainFixture::TearDown();
  }
  [[nodiscard]] TimelineScreenModel* page() const {
    return find("timelineScreen")->property("model").value<TimelineScreenModel*>();
  }
  [[nodiscard]] static QString barName(std::int64_t id) { return "timelineBar-" + QString::number(id); }
  [[nodiscard]] Todo stored(std::int64_t id) {
    return *test::await(app->started().container->todoRepository->getSingleTodo(id));
  }

  std::int64_t dentist = 0;
};

TEST_F(TimelineScreenTest, DraggingABarStoresItsNewTimesAndUndoRestoresThem) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  const QDate today = QDate::currentDate();
  QQuickItem* bar = find(barName(dentist));
  // A week is in view: one-hour steps; one day's width moves the task by exactly a day.
  const double day = page()->pixelsPerDay();
  ASSERT_GT(day, 90);
  const QPoint centre = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
  dragOnWindow(centre, centre + QPoint(int(std::lround(day)), 0));
  ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).startedAt == on(today.addDays(1), 9); }));
  EXPECT_EQ(stored(dentist).completedAt, on(today.addDays(1), 12));
  QQuickItem* snack = waitFor("timelineSnackBar");
  ASSERT_NE(snack, nullptr);
  EXPECT_EQ(find("timelineSnackText")->property("text"), "Dates changed");
  // The bar stands at the stored times once the read model brings them.
  const auto xOfStart = [&] {
    return (double(stored(dentist).startedAt.toMSecsSinceEpoch()) - page()->startMs()) / 86'400'000 * day;
  };
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* moved = find(barName(dentist));
    return moved != nullptr && std::abs(moved->x() - xOfStart()) < 1;
  }));
  shoot("timeline-after-drag.png");

  tapNamed("timelineUndo");
  ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).startedAt == on(today, 9); }));
  EXPECT_EQ(stored(dentist).completedAt, on(today, 12));
  EXPECT_EQ(find("timelineSnackBar"), nullptr);
}

TEST_F(TimelineScreenTest, ResizingTheEndKeepsTheStart) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  const QDate today = QDate::currentDate();
  QQuickItem* bar = find(barName(dentist));
  const double hour = page()->pixelsPerDay() / 24;
  const QPoint end = bar->mapToScene(QPointF(bar->width() - 3, bar->height() / 2)).toPoint();
  dragOnWindow(end, end + QPoint(int(std::lround(2 * hour)), 0));
  ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).completedAt == on(today, 14); }));
  EXPECT_EQ(stored(dentist).startedAt, on(today, 9));
}

TEST_F(TimelineScreenTest, TappingABarOpensTheTask) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  tapNamed(barName(dentist));
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Dentist"; }));
}

// From the keyboard alone: Tab reaches the lane headers (Space and Enter collapse and open a lane) and the bars
// (Control with Left or Right moves one a drag step, written with its undo and keeping the focus; Enter opens it).
TEST_F(TimelineScreenTest, TabReachesLaneHeadersAndBarsWhichTheKeysCollapseMoveAndOpen) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  const QDate today = QDate::currentDate();
  const auto tabUntil = [&](const std::function<bool(QQuickItem*)>& reached) {
    for (int i = 0; i < 40 && !(focused() && reached(focused())); ++i) press(Qt::Key_Tab);
    return focused() != nullptr && reached(focused());
  };
  ASSERT_TRUE(tabUntil([](QQuickItem* item) { return item->objectName().startsWith("timelineLane-"); }));
  QQuickItem* header = focused();
  EXPECT_TRUE(ringShown(header));
  const QString lane = header->objectName();
  press(Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([&] { return find(lane) && find(lane)->property("collapsed").toBool(); }));
  ASSERT_TRUE(test::waitUntil([&] { return focusIn(lane); })) << "the header keeps the focus";
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return find(lane) && !find(lane)->property("collapsed").toBool(); }));

  ASSERT_TRUE(tabUntil([&](QQuickItem* item) { return item->objectName() == barName(dentist); }));
  EXPECT_TRUE(ringShown(focused()));
  shoot("timeline-bar-keyboard-desktop-light.png");
  // A week is in view: a step is an hour.
  struct Step {
    int direction;
    int startHour;
  };
  for (const Step step : {Step{1, 10}, Step{-1, 9}, Step{-1, 8}}) {
    press(step.direction > 0 ? Qt::Key_Right : Qt::Key_Left, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).startedAt == on(today, step.startHour); }))
        << "to " << step.startHour << ":00; stored " << stored(dentist).startedAt.toString().toStdString();
    EXPECT_EQ(stored(dentist).completedAt, on(today, step.startHour + 3));
    EXPECT_TRUE(focusIn(barName(dentist))) << "the moved bar keeps the focus";
  }
  EXPECT_EQ(find("timelineSnackText")->property("text"), "Dates changed");
  tapNamed("timelineUndo");
  ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).startedAt == on(today, 9); }));
  // A month in view: a step is a day, which moves the bar over the next one and so onto another row of the
  // lane; the bar built there has the focus.
  page()->pickZoom(TimelineScreenModel::Month);
  ASSERT_TRUE(tabUntil([&](QQuickItem* item) { return item->objectName() == barName(dentist); }));
  press(Qt::Key_Right, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).startedAt == on(today.addDays(1), 9); }));
  EXPECT_TRUE(test::waitUntil([&] { return focusIn(barName(dentist)); }))
      << "focus on " << (focused() ? focused()->objectName().toStdString() : "nothing");
  press(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Dentist"; }));
}

// After a keyboard move the focus stays on the bar, far from the snack bar in Tab order: Ctrl+Z undoes the move
// while the snack bar offers it, and the snack bar says so beside its Undo. Once the snack bar is gone the keys
// undo nothing.
TEST_F(TimelineScreenTest, CtrlZUndoesAKeyboardMoveWhileItsSnackBarShows) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  const QDate today = QDate::currentDate();
  for (int i = 0; i < 60 && !focusIn(barName(dentist)); ++i) press(Qt::Key_Tab);
  ASSERT_TRUE(focusIn(barName(dentist)));
  press(Qt::Key_Right, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).startedAt == on(today, 10); }));
  ASSERT_TRUE(test::waitUntil([&] { return page()->snackCanUndo(); }));
  QQuickItem* keys = waitFor("timelineUndoKeys");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->property("text").toString(), "Ctrl+Z");
  shoot("timeline-undo-keys.png");
  press(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return stored(dentist).startedAt == on(today, 9); }));
  EXPECT_EQ(stored(dentist).completedAt, on(today, 12));
  EXPECT_FALSE(page()->snackVisible());
  EXPECT_TRUE(focusIn(barName(dentist))) << "the focus stays on the bar";

  press(Qt::Key_Left, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return page()->snackCanUndo(); }));
  ASSERT_EQ(stored(dentist).startedAt, on(today, 8));
  page()->dismissSnack();
  press(Qt::Key_Z, Qt::ControlModifier);
  settle();
  EXPECT_EQ(stored(dentist).startedAt, on(today, 8)) << "no snack bar, no undo";
}

// More bars in view than have delegates: the narrow ones are painted by the layer, and the pointer resting on one shows
// the tooltip a delegate bar shows (its title and dates), after the same delay.
TEST_F(TimelineScreenTest, AThinBarShowsItsTooltipAfterTheDelay) {
  const QDateTime first = on(QDate::currentDate().addDays(-2), 0);
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720, {}, [&](TodoRepository& todos) {
    for (int i = 0; i < 320; ++i)
      test::await(todos.createTodo({.title = QStringLiteral("Chore %1").arg(i + 1),
                                    .startedAt = first.addSecs(7200LL * i),
                                    .completedAt = first.addSecs(7200LL * i + 3600),
                                    .statusId = 1,
                                    .projectId = 1}));
  }));
  page()->pickZoom(TimelineScreenModel::Month);
  TimelineThinBars* thin = page()->thinBars();
  ASSERT_TRUE(test::waitUntil([&] { return thin->bars().size() > std::size_t(TimelineBarRows::kDelegateBudget); }));
  QQuickItem* layer = find("timelineBarLayer");
  ASSERT_NE(layer, nullptr);
  // A bar in the middle of the viewport, pointed at in its left part, which the next bar leaves uncovered.
  const auto bar = std::find_if(thin->bars().begin(), thin->bars().end(), [&](const TimelineThinBar& b) {
    const QRectF rect = thin->viewportRectOf(b.taskId);
    return rect.left() > layer->width() / 2 && rect.bottom() < layer->y() + layer->height();
  });
  ASSERT_NE(bar, thin->bars().end());
  const std::int64_t taskId = bar->taskId;
  const QRectF rect = thin->viewportRectOf(taskId);
  // The thin bars' rectangles are the lane list's viewport's.
  QQuickItem* viewport = layer->parentItem();
  const QPoint at = viewport->mapToScene(QPointF(rect.left() + 1, rect.center().y())).toPoint();
  QObject* tip = find("timelineArea")->findChild<QObject*>("timelineTooltip");
  ASSERT_NE(tip, nullptr);
  QTest::mouseMove(&window, at - QPoint(0, 40));
  settle(100);
  QTest::mouseMove(&window, at);
  settle(300);
  EXPECT_FALSE(tip->property("visible").toBool()) << "not before the delay";
  ASSERT_TRUE(test::waitUntil([&] { return tip->property("visible").toBool(); }));
  EXPECT_EQ(tip->property("text").toString(), page()->tooltipOf(taskId));
  EXPECT_TRUE(tip->property("text").toString().startsWith(QStringLiteral("Chore ")));
  QQuickItem* bubble = waitFor("tooltipBubble");
  ASSERT_NE(bubble, nullptr);
  shoot("timeline-thin-bar-tooltip.png");
  // Off the bars (between the rows) the tooltip goes.
  QTest::mouseMove(&window, viewport->mapToScene(QPointF(rect.left() + 1, rect.bottom() + 3)).toPoint());
  EXPECT_TRUE(test::waitUntil([&] { return !tip->property("visible").toBool(); }));
}

TEST_F(TimelineScreenTest, GroupingZoomAndCollapseInTheWindow) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  // By goal: the goal of the two related tasks, then the tasks of no goal.
  ASSERT_TRUE(test::waitUntil([&] { return find("timelineLane-goal:-") != nullptr; }));
  tapNamed("timelineGrouping-" + QString::number(TimelineScreenModel::Statuses));
  ASSERT_TRUE(test::waitUntil([&] { return find("timelineLane-status:1") != nullptr; }));
  tapNamed("timelineLane-status:1");
  EXPECT_TRUE(test::waitUntil([&] { return find(barName(dentist)) == nullptr; }));
  tapNamed("timelineLane-status:1");
  EXPECT_NE(waitFor(barName(dentist)), nullptr);
  // The presets: a day from today's midnight.
  QQuickItem* zoom = find("timelineZoom");
  const QPoint dayPreset = zoom->mapToScene(QPointF(zoom->width() / 6, zoom->height() / 2)).toPoint();
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, dayPreset);
  EXPECT_TRUE(test::waitUntil([&] { return page()->days() == 1.0; }));
  EXPECT_EQ(page()->startMs(), double(on(QDate::currentDate(), 0).toMSecsSinceEpoch()));
}

TEST_F(TimelineScreenTest, TheSnackBarGoesWhenThePageIsLeft) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  QQuickItem* bar = find(barName(dentist));
  const QPoint centre = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
  dragOnWindow(centre, centre + QPoint(int(std::lround(page()->pixelsPerDay())), 0));
  ASSERT_NE(waitFor("timelineSnackBar"), nullptr);
  ASSERT_NO_FATAL_FAILURE(openShellPage("todo"));
  ASSERT_NO_FATAL_FAILURE(openShellPage("timeline"));
  ASSERT_NE(waitFor("timelineScreen"), nullptr);
  settle();
  EXPECT_EQ(find("timelineSnackBar"), nullptr) << "its undo would revert a change the user has left behind";
}

// A tilted wheel and a touchpad's sideways swipe arrive as wheel events that move only sideways: they pan, as an
// upright wheel scrolls the lanes and leaves the span.
TEST_F(TimelineScreenTest, ASidewaysScrollPansTheTimeline) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  QQuickItem* area = find("timelineArea");
  const QPointF at = area->mapToScene(QPointF(area->width() / 2, area->height() - 40));
  const struct {
    const char* name;
    QPoint pixels;
    QPoint angle;
    bool pans;
  } cases[] = {
      {"tilted wheel", {}, {120, 0}, true},
      {"touchpad swipe", {-40, 0}, {-120, 0}, true},
      {"upright wheel", {}, {0, -120}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double before = page()->startMs();
    QWheelEvent wheel(at, window.mapToGlobal(at), c.pixels, c.angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(&window, &wheel);
    QCoreApplication::processEvents();
    EXPECT_EQ(page()->startMs() != before, c.pans);
  }
}

// While dragged, a bar casts a soft shadow that reaches past its sides (a hard one stays under the bar), and the
// pointer resting on a bar shows its tooltip after 600 ms.
TEST_F(TimelineScreenTest, ADraggedBarCastsASoftShadow) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  QObject* tip = find("timelineArea")->findChild<QObject*>("timelineTooltip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->property("hoverDelay").toInt(), 600);

  QQuickItem* bar = find(barName(dentist));
  const QPoint centre = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
  const auto besideTheBar = [&] { return bar->mapToScene(QPointF(bar->width() + 5, bar->height() / 2 + 4)).toPoint(); };
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre);
  for (int i = 1; i <= 4; ++i) {
    QTest::mouseMove(&window, centre + QPoint(4 * i, 0));
    QTest::qWait(16);
  }
  ASSERT_TRUE(test::waitUntil([&] { return page()->dragging(); }));
  const QPoint beside = besideTheBar();
  settle(300);
  const int during = qGray(window.grabWindow().pixel(beside));
  QTest::keyClick(&window, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return !page()->dragging(); }));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centre);
  settle(300);
  const int after = qGray(window.grabWindow().pixel(beside));
  EXPECT_LT(during, after - 8) << "5 px right of the dragged bar";
}

// The goal of Dentist and the report has no title: its lane is named as the goals page names it, after the task
// that ends last (one two months ahead, far outside every window), at every zoom. The axis labels put the weekday
// first and follow a switch of language at once.
TEST_F(TimelineScreenTest, GoalLanesKeepTheirNameAtEveryZoomAndLabelsFollowTheLanguage) {
  ASSERT_NO_FATAL_FAILURE(openTimeline(1280, 720));
  const QDate later = QDate::currentDate().addDays(60);
  test::await(app->started().container->todoRepository->createTodo({.title = "Celebrate",
                                                                    .startedAt = on(later, 18),
                                                                    .completedAt = on(later, 22),
                                                                    .projectId = 1,
                                                                    .relatedTodoIds = {dentist}}));
  const auto goalLaneTitle = [this] {
    QQuickItem* lane = findWhere([](QQuickItem* item) {
      return item->objectName().startsWith("timelineLane-goal:") && item->objectName() != "timelineLane-goal:-";
    });
    return lane ? lane->property("title").toString() : QString();
  };
  for (const auto zoom : {TimelineScreenModel::Day, TimelineScreenModel::Week, TimelineScreenModel::Month}) {
    page()->pickZoom(zoom);
    EXPECT_TRUE(test::waitUntil([&] { return goalLaneTitle() == "Celebrate"; }))
        << "zoom " << zoom << ": " << goalLaneTitle().toStdString();
  }

  page()->pickZoom(TimelineScreenModel::Week);
  const auto axisLabels = [this] {
    QStringList labels;
    for (QQuickItem* label : find("timelineAxis")->childItems()) labels << label->property("text").toString();
    return labels;
  };
  const QDateTime today = QDate::currentDate().startOfDay();
  const QString english = DateFormats::formatPattern(today, QStringLiteral("E d"));
  ASSERT_TRUE(test::waitUntil([&] { return axisLabels().contains(english); })) << axisLabels().join(",").toStdString();
  EXPECT_TRUE(english.startsWith(QLocale(QLocale::English).dayName(today.date().dayOfWeek(), QLocale::ShortFormat)))
      << english.toStdString();
  auto* changer = engine->singletonInstance<LocaleChanger*>(qmlTypeId("Vellora", 1, 0, "LocaleChanger"));
  ASSERT_NE(changer, nullptr);
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("ru")));
  const QString russian = DateFormats::formatPattern(today, QStringLiteral("E d"));
  ASSERT_NE(russian, english);
  EXPECT_TRUE(test::waitUntil([&] { return axisLabels().contains(russian) && !axisLabels().contains(english); }))
      << axisLabels().join(",").toStdString();
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("en")));
}

// Screenshots for review. They assert nothing the tests above do not, so they run (and start the shell) only when
// screenshots are asked for (VELLORA_SCREENSHOTS).
class TimelineGalleryTest : public TimelineScreenTest {
 public:
  void SetUp() override {
    if (test::screenshotFolder().isEmpty()) GTEST_SKIP() << "no screenshots asked for (VELLORA_SCREENSHOTS)";
    TimelineScreenTest::SetUp();
  }
  void TearDown() override {
    if (!IsSkipped()) TimelineScreenTest::TearDown();
  }
};

// Day, week and month zoom; by goal and by status; light and dark; both breakpoints.
void shootGallery(TimelineScreenTest& test, int width, int height, const char* form) {
  ASSERT_NO_FATAL_FAILURE(test.openTimeline(width, height));
  for (const bool dark : {false, true}) {
    test.setDark(dark);
    for (const auto zoom : {TimelineScreenModel::Day, TimelineScreenModel::Week, TimelineScreenModel::Month}) {
      test.page()->pickZoom(zoom);
      for (const auto grouping : {TimelineScreenModel::Goals, TimelineScreenModel::Statuses}) {
        test.page()->pickGrouping(grouping);
        test.settle(150);
        test.shoot(
            QStringLiteral("timeline-%1-%2-z%3-g%4.png").arg(form, dark ? "dark" : "light").arg(zoom).arg(grouping));
      }
    }
  }
}

TEST_F(TimelineGalleryTest, Desktop) { shootGallery(*this, 1280, 720, "desktop"); }
TEST_F(TimelineGalleryTest, Mobile) { shootGallery(*this, 390, 844, "mobile"); }

}  // namespace
