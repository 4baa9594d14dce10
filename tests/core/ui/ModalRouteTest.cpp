/*
 * Checks how a modal route picks its form and how it ends. The form follows from the window width,
 * with the limit at 900, together with the kind or presentation the route was made with. A route
 * is open once constructed and finishes its future exactly once: with the value given to pop(), or
 * with an invalid QVariant when it is dismissed or destroyed.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TestHelpers.h"
#include "core/ui/ModalRoute.h"

using namespace vellora;

namespace {

TEST(ModalRouteTest, FormIsChosenFromTheWindowWidthWhenItOpens) {
  const struct {
    double width;
    ModalRoute::Kind kind;
    const char* form;
    double maxWidth;
  } cases[] = {{899, ModalRoute::Kind::component, "bottomSheet", 0},
               {899.9, ModalRoute::Kind::selfPresenting, "bottomSheet", 0},
               {900, ModalRoute::Kind::component, "dialog", 420},
               {900, ModalRoute::Kind::selfPresenting, "dialog", 600},
               {1280, ModalRoute::Kind::component, "dialog", 420}};
  // The dialog starts at exactly 900, so 899.9 still gives the sheet. The kind only sets the
  // dialog's width, 420 or 600; the sheet reports 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ModalRoute route(c.width, c.kind);
    EXPECT_EQ(route.formName(), c.form);
    EXPECT_EQ(route.maxWidth(), c.maxWidth);
    EXPECT_FALSE(route.isPage());
    EXPECT_TRUE(route.canPop());
  }
}

TEST(ModalRouteTest, AModalWithASizeOfItsOwnKeepsItInTheDialogOnly) {
  const ModalRoute dialog(900, QSizeF(400, 300));
  EXPECT_EQ(dialog.formName(), "dialog");
  EXPECT_EQ(dialog.maxWidth(), 400);
  EXPECT_EQ(dialog.dialogHeight(), 300);
  // One unit narrower the same size is ignored, and both measures come back as 0.
  const ModalRoute sheet(899, QSizeF(400, 300));
  EXPECT_EQ(sheet.formName(), "bottomSheet");
  EXPECT_EQ(sheet.maxWidth(), 0);
  EXPECT_EQ(sheet.dialogHeight(), 0);
}

TEST(ModalRouteTest, EachPresentationHasItsFormOnEitherLayout) {
  using Kind = ModalPresentation::Kind;
  const struct {
    Kind kind;
    double width;
    const char* form;
    bool isPage;
  } cases[] = {{Kind::draggableSheet, 1280, "draggableSheet", false},
               {Kind::draggableSheet, 400, "draggableSheet", false},
               {Kind::alert, 1280, "alert", false},
               {Kind::alert, 400, "alert", false},
               {Kind::dialogOrPage, 900, "dialog", false},
               {Kind::dialogOrPage, 899, "page", true},
               {Kind::pageFromLeft, 1280, "slidingPage", true},
               {Kind::pageFromLeft, 400, "slidingPage", true},
               {Kind::sized, 899, "bottomSheet", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form + std::to_string(c.width));
    // The presentation carries the kind, the size and the corner radius. The radius of 24 is
    // reported in every form, even for the pages and sheets.
    const ModalRoute route({c.kind, {400, 500}, 24}, c.width);
    EXPECT_EQ(route.formName(), c.form);
    EXPECT_EQ(route.isPage(), c.isPage);
    EXPECT_TRUE(route.canPop());
    EXPECT_EQ(route.dialogRadius(), 24);
  }
  const ModalRoute page({Kind::dialogOrPage, {400, 500}}, 900);
  EXPECT_EQ(page.maxWidth(), 400);
  EXPECT_EQ(page.dialogHeight(), 500);
}

TEST(ModalRouteTest, DismissingCompletesWithNoneAndPoppingWithTheValue) {
  ModalRoute dismissed(1000, ModalRoute::Kind::component);
  QSignalSpy closed(&dismissed, &ModalRoute::closed);
  QSignalSpy popRequested(&dismissed, &KitRoute::popRequested);
  // Asks to pop first, which sends popRequested, and then closes the route without a value.
  dismissed.maybePop();
  EXPECT_FALSE(dismissed.isOpen());
  EXPECT_FALSE(test::await(dismissed.future()).isValid());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(popRequested.count(), 1);

  ModalRoute picked(400, ModalRoute::Kind::component);
  // The first pop settles the result at 42; the later pop and dismiss must neither replace it nor
  // finish the future a second time.
  picked.pop(42);
  // Only the first close counts.
  picked.pop(7);
  picked.dismiss();
  EXPECT_EQ(test::await(picked.future()), 42);
  EXPECT_EQ(picked.result(), 42);
  EXPECT_FALSE(picked.canPop());
}

TEST(ModalRouteTest, AModalRemovedWithItsWindowCountsAsDismissed) {
  QFuture<QVariant> future;
  {
    ModalRoute route(1000, ModalRoute::Kind::component);
    // Taken while the route is alive: the future shares its state and can still be read after the
    // route is destroyed at the end of this block.
    future = route.future();
  }
  // Must stop the test on failure, because result() on an unfinished future would block for good.
  ASSERT_TRUE(future.isFinished());
  EXPECT_FALSE(future.result().isValid());
}

}  // namespace
