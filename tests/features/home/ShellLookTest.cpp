#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QQuickItem>
#include <QRawFont>
#include <QTextLayout>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "core/theme/AppFonts.h"
#include "features/todo/data/TodoRepository.h"
#include "features/views/notifiers/TodoViewNotifier.h"

using namespace vellora;

namespace {

// Sizes and shapes of the shell and the kit as the user meets them in the real shell, over the real database.
class ShellLookTest : public test::AppMainFixture {
 public:
  // The shell at `width` x `height` with one task titled `title` in the active project, and every view enabled.
  void openShell(int width, int height, const QString& title = "Buy groceries") {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [title](RootContainer& container) {
      const QDateTime start(QDate::currentDate(), QTime(9, 0), Qt::LocalTime);
      test::await(container.todoRepository->createTodo(
          {.title = title, .startedAt = start, .completedAt = start.addSecs(3600), .projectId = 1}));
    }));
  }
  void openListPage(const QString& title) {
    ASSERT_NO_FATAL_FAILURE(tapNamed(window.width() >= 900 ? "rail-todo" : "pill-todo"));
    ASSERT_TRUE(test::waitUntil([&] { return tile(title) != nullptr; })) << tileTitles().join(", ").toStdString();
  }
  // The title bar of the page named `page`.
  [[nodiscard]] QQuickItem* titleBarOf(const QString& page) const {
    for (QQuickItem* bar : itemsNamed("pageTitleBar", page)) return bar;
    return nullptr;
  }
  // The families that draw the part `part` of `text` in `item`'s font.
  [[nodiscard]] static QStringList familiesDrawing(const QString& text, const QString& part, QQuickItem* item) {
    QTextLayout layout(text, item->property("font").value<QFont>());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns(static_cast<int>(text.indexOf(part)), static_cast<int>(part.size())))
      families << run.rawFont().familyName();
    families.removeDuplicates();
    return families;
  }
};

TEST_F(ShellLookTest, TheTaskEditDialogAndTheTileMenuHaveTheirOwnSizes) {
  ASSERT_NO_FATAL_FAILURE(openShell(1280, 720));
  ASSERT_NO_FATAL_FAILURE(openListPage("Buy groceries"));

  ASSERT_NO_FATAL_FAILURE(tap(tile("Buy groceries")));
  QQuickItem* panel = waitFor("modalPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->property("radius").toDouble(), 24);
  shoot("shell-look-edit-dialog.png");
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("modalPanel") == nullptr; }));

  // The create dialog keeps the theme's dialog corners.
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  panel = waitFor("modalPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->property("radius").toDouble(), 18);
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("modalPanel") == nullptr; }));

  ASSERT_NO_FATAL_FAILURE(longPress(tile("Buy groceries")));
  const std::vector<QQuickItem*> icons = itemsNamed("previewMenuIcon");
  ASSERT_EQ(icons.size(), 2U);
  for (QQuickItem* icon : icons) {
    EXPECT_EQ(icon->width(), 20);
    EXPECT_EQ(icon->height(), 20);
  }
  shoot("shell-look-tile-menu.png");
}

TEST_F(ShellLookTest, ThePageTitleBarSnapsAllTheWayWhenAScrollStops) {
  ASSERT_NO_FATAL_FAILURE(openShell(1280, 720));
  ASSERT_NO_FATAL_FAILURE(tapNamed("rail-settings"));
  QQuickItem* bar = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (bar = titleBarOf("settingsScreen")) != nullptr; }));
  auto* flickable = bar->property("flickable").value<QQuickItem*>();
  ASSERT_NE(flickable, nullptr);
  const auto contentY = [&] { return flickable->property("contentY").toDouble(); };
  const auto barTop = [&] { return bar->y(); };
  // A slow drag by `dy` that rests before letting go, so that the content does not fling on.
  const auto dragBy = [&](int dy) {
    const QPoint from(640, 400);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 10;
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(&window, from + QPoint(0, dy * i / steps), 16);
    QTest::mouseMove(&window, from + QPoint(0, dy), 150);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy), 150);
    // The snap plays over 200 ms once the content has come to rest.
    settle(400);
  };

  // Pulling the content down past its top is no scroll: the bar stays where it is.
  dragBy(120);
  ASSERT_TRUE(test::waitUntil([&] { return contentY() == 0; }));
  EXPECT_EQ(barTop(), 0);

  // A short scroll down from the top: the bar moves away with the content, no further.
  dragBy(-50);
  ASSERT_GT(contentY(), 0);
  ASSERT_LT(contentY(), bar->height());
  EXPECT_EQ(barTop(), -contentY());

  // Scrolled well down, the bar is gone; a short scroll up brings all of it back.
  dragBy(-300);
  ASSERT_GT(contentY(), 2 * bar->height());
  EXPECT_EQ(barTop(), -bar->height());
  dragBy(30);
  EXPECT_EQ(barTop(), 0);

  // A short scroll down again: the bar, partly hidden when the drag ends, goes all the way out.
  dragBy(-30);
  EXPECT_EQ(barTop(), -bar->height());
}

TEST_F(ShellLookTest, ThePillBarFadesAtAClippedEdgeOnlyWhileItsPillsOverflow) {
  ASSERT_NO_FATAL_FAILURE(openShell(420, 760));
  const auto fades = [&] { return std::pair(find("pillFadeStart") != nullptr, find("pillFadeEnd") != nullptr); };

  // Eight pills do not fit: the row fades out at its end, where the next pill is cut off.
  EXPECT_EQ(fades(), std::pair(false, true));
  shoot("shell-look-pill-bar-overflowing.png");

  // Scrolled to its end, the row fades at its start instead.
  QQuickItem* bar = waitFor("pillBar");
  ASSERT_NE(bar, nullptr);
  const QRectF area = sceneRect(bar);
  const int y = static_cast<int>(area.center().y());
  dragOnWindow({static_cast<int>(area.right()) - 80, y}, {static_cast<int>(area.left()) + 10, y});
  dragOnWindow({static_cast<int>(area.right()) - 80, y}, {static_cast<int>(area.left()) + 10, y});
  ASSERT_TRUE(test::waitUntil([&] { return fades() == std::pair(true, false); }));
  shoot("shell-look-pill-bar-scrolled.png");

  // With only the list and the settings pages the pills fit, and neither edge fades.
  TodoViewNotifier& views = app->scope().read(todoViewNotifier);
  for (TodoView view :
       {TodoView::calendar, TodoView::kanban, TodoView::graph, TodoView::goals, TodoView::timeline, TodoView::chat})
    test::await(views.removeView(view));
  ASSERT_TRUE(test::waitUntil([&] { return find("pill-kanban") == nullptr; }));
  settle();
  EXPECT_EQ(fades(), std::pair(false, false));
}

TEST_F(ShellLookTest, AnEmojiInATitleIsDrawnByTheColourEmojiFont) {
  if (!QFontDatabase::families().contains(kEmojiFontFamily))
    GTEST_SKIP() << kEmojiFontFamily << " is not installed here (Debian package fonts-noto-color-emoji)";
  // A party popper, and an aeroplane that older symbol fonts also draw, in black and white.
  const QString title = QString::fromUtf8("Party \xF0\x9F\x8E\x89 then \xE2\x9C\x88\xEF\xB8\x8F to Lisbon");
  ASSERT_NO_FATAL_FAILURE(openShell(1280, 720, title));
  ASSERT_NO_FATAL_FAILURE(openListPage(title));

  QQuickItem* titleText = findWhere(
      [&](QQuickItem* item) { return item->inherits("QQuickText") && item->property("text").toString() == title; });
  ASSERT_NE(titleText, nullptr);
  struct Case {
    const char* part;
    QString family;
  };
  const Case cases[] = {
      {"Party", "Inter"},
      {"\xF0\x9F\x8E\x89", kEmojiFontFamily},
      // The aeroplane itself; the variation selector after it draws nothing.
      {"\xE2\x9C\x88", kEmojiFontFamily},
      {"Lisbon", "Inter"},
  };
  for (const Case& c : cases) {
    const QStringList families = familiesDrawing(title, QString::fromUtf8(c.part), titleText);
    EXPECT_EQ(families.size(), 1) << c.part << ": " << families.join(", ").toStdString();
    EXPECT_EQ(families.value(0).toLower().toStdString(), c.family.toLower().toStdString()) << c.part;
  }
  shoot("shell-look-emoji-title.png");
}

}  // namespace
