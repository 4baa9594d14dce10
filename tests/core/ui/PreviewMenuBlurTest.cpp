#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <cstdlib>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

// The tile menu's backdrop in a real X window, drawn by OpenGL (software GL under Xvfb, as on a machine without
// a GPU): the offscreen platform draws with the software renderer, which hides how the GPU path samples.
class PreviewMenuBlurTest : public test::AppMainFixture {};

// The largest step between neighbouring pixels (any channel) inside `area`.
int largestStep(const QImage& image, const QRect& area) {
  int largest = 0;
  const auto step = [](QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
  };
  for (int y = area.top(); y < area.bottom(); ++y) {
    for (int x = area.left(); x < area.right(); ++x) {
      const QRgb here = image.pixel(x, y);
      largest = std::max({largest, step(here, image.pixel(x + 1, y)), step(here, image.pixel(x, y + 1))});
    }
  }
  return largest;
}

TEST_F(PreviewMenuBlurTest, TheBackdropIsSmoothWithoutBlocksOrSpecks) {
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [](RootContainer& container) {
    const QDateTime start(QDate::currentDate(), QTime(9, 0), Qt::LocalTime);
    for (const char* title : {"Write the quarterly report", "Call the plumber", "Buy groceries"})
      test::await(container.todoRepository->createTodo(
          {.title = title, .startedAt = start, .completedAt = start.addSecs(3600), .projectId = 1}));
  }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("rail-todo"));
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles().size() == 3; }));
  QQuickItem* last = tile("Buy groceries");
  const QRectF tiles = sceneRect(tile("Write the quarterly report")).united(sceneRect(last));

  // The tiles come in with a short animation: pressed while still moving, a tile may not take the long press.
  settle(600);
  ASSERT_NO_FATAL_FAILURE(longPress(last));
  // The blur grows over 300 ms of animation, which a loaded machine's slow frames can stretch out.
  const auto blurred = [&] {
    QQuickItem* blur = find("previewMenuBlur");
    return blur != nullptr && blur->property("currentSigma").toDouble() >= blur->property("sigma").toDouble();
  };
  if (!test::waitUntil(blurred, 3000)) {
    ASSERT_NO_FATAL_FAILURE(longPress(last));
  }
  ASSERT_TRUE(test::waitUntil(blurred));
  settle(200);
  const QImage shot = window.grabWindow().convertToFormat(QImage::Format_RGB32);
  shoot("preview-menu-blur.png");
  const qreal ratio = shot.devicePixelRatio();
  // Behind the menu: the two tiles above the pressed one and the page around them, text and edges included.
  const QRectF above(tiles.left() - 40, tiles.top() - 60, tiles.width() + 80, sceneRect(last).top() - tiles.top());
  // Cards drawn at once (already shown on the calendar page) stand full width, so the margin may leave the window.
  const QRect area = QRect(int(above.left() * ratio), int(above.top() * ratio), int(above.width() * ratio),
                           int(above.height() * ratio))
                         .intersected(shot.rect().adjusted(0, 0, -1, -1));
  ASSERT_GT(area.width(), 400);
  ASSERT_GT(area.height(), 100);
  // A Gaussian of sigma 18 under 50 % black turns the sharpest edge of the page into a ramp of a few levels a
  // pixel; a small copy drawn large shows its blocks as steps, a copy made by picking pixels shows specks.
  EXPECT_LE(largestStep(shot, area), 8);
}

}  // namespace
