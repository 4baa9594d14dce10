/*
 * Checks when the application may ask for a store review: a request hides the question for seven
 * whole days. The service reads the time of the last request as decimal milliseconds from secure
 * storage and writes it there after a request, while the tests plant or read that text directly
 * and move the clock by assigning now. The last tests put the two notifiers on top: one makes the
 * request, the other reloads after it and decides whether the settings row shows. Answers arrive
 * through futures and the event loop, so the tests await them or wait for a state.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "fakes/ReviewFakes.h"
#include "features/review/data/LinuxInAppReview.h"
#include "features/review/data/ReviewServiceImpl.h"
#include "features/review/notifiers/ReviewNotifier.h"
#include "features/review/notifiers/ShowReviewNotifier.h"

namespace vellora {
namespace {

using test::await;
using test::errorOf;
using test::waitUntil;

constexpr qint64 kNow = 1'760'000'000'000;  // 2025-10-09, milliseconds since the epoch
constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 24 * kHour;
const QString kKey = QStringLiteral("last_rate_attempt");

// The service under test with a fake store prompt, a storage held in memory and a clock that
// stands still until a test moves it.
class ReviewServiceImplTest : public ::testing::Test {
 protected:
  ReviewServiceImplTest() {
    // The lambda reads now at the time of the call, so a later assignment to now takes effect
    // without setting the clock again.
    service.setClock([this] { return now; });
  }

  // Writes the same form the service records, a plain decimal number under kKey, without going
  // through a request.
  void storeLastAttempt(qint64 ms) { secure->texts[kKey] = QString::number(ms); }

  qint64 now = kNow;
  std::shared_ptr<test::MemorySecureStorage> secure = std::make_shared<test::MemorySecureStorage>();
  std::shared_ptr<test::FakeInAppReview> review = std::make_shared<test::FakeInAppReview>();
  // Declared after review and secure because it is initialised from them.
  ReviewServiceImpl service{review, secure};
};

TEST_F(ReviewServiceImplTest, HiddenForSevenWholeDaysAfterTheLastRequest) {
  struct Case {
    const char* name;
    // Without a value the key is absent from the storage, which is different from a stored 0.
    std::optional<qint64> lastAttempt;
    bool hidden;
  };
  // The limit is 168 hours: 167 hours ago still hides, exactly 168 does not. A time in the future
  // gives a negative age, which is below the limit and hides as well.
  const Case cases[] = {
      {"never asked", std::nullopt, false},
      {"just now", kNow, true},
      {"6 days 23 hours ago", kNow - 6 * kDay - 23 * kHour, true},
      {"exactly 7 days ago", kNow - 7 * kDay, false},
      {"a year ago", kNow - 365 * kDay, false},
      {"3 days in the future", kNow + 3 * kDay, true},
      {"8 days in the future", kNow + 8 * kDay, true},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the text of the previous case has to go first.
    secure->texts.clear();
    if (c.lastAttempt) storeLastAttempt(*c.lastAttempt);
    EXPECT_EQ(await(service.isHide()), c.hidden) << c.name;
    EXPECT_EQ(await(service.canReview()), !c.hidden) << c.name;
  }
}

TEST_F(ReviewServiceImplTest, FutureTimeHidesUntilSevenDaysAfterIt) {
  storeLastAttempt(kNow + 2 * kDay);
  // The request lies on day 2, so it stops hiding on day 2 + 7 = 9. One millisecond before that
  // the age is still short of seven days.
  now = kNow + 9 * kDay - 1;
  EXPECT_TRUE(await(service.isHide()));
  now = kNow + 9 * kDay;
  EXPECT_FALSE(await(service.isHide()));
}

TEST_F(ReviewServiceImplTest, StoredTextThatIsNoIntegerCountsAsNoRequest) {
  secure->texts[kKey] = "yesterday";
  EXPECT_FALSE(await(service.isHide()));
}

TEST_F(ReviewServiceImplTest, StoredTimeOutsideTheDateRangeFailsEveryQuestion) {
  // The number fits a qint64, so it parses. It fails later, as a date, and the future then carries
  // an error instead of an answer.
  storeLastAttempt(9'000'000'000'000'000'000);
  EXPECT_NE(errorOf(service.isHide()).find("out of range"), std::string::npos);
  EXPECT_NE(errorOf(service.canReview()), "");
  EXPECT_NE(errorOf(service.requestReview()), "");
  // The error comes before the prompt: a request that cannot read the last time must not show one.
  EXPECT_EQ(review->requests, 0);
}

TEST_F(ReviewServiceImplTest, PlatformAnswerDecidesWhenNotHidden) {
  struct Case {
    const char* name;
    test::FakeInAppReview::Answer answer;
    bool canReview;
  };
  // A failing platform answer turns into a plain false here, unlike a stored time out of range,
  // which reaches the caller as an error.
  const Case cases[] = {
      {"available", test::FakeInAppReview::Answer::available, true},
      {"not available", test::FakeInAppReview::Answer::unavailable, false},
      {"failed answer", test::FakeInAppReview::Answer::fails, false},
  };
  for (const Case& c : cases) {
    review->answer = c.answer;
    EXPECT_EQ(await(service.canReview()), c.canReview) << c.name;
  }
}

TEST_F(ReviewServiceImplTest, RequestShowsTheStoresPromptThenRecordsItAndAnnounces) {
  QSignalSpy events(&service, &ReviewServiceImpl::event);
  await(service.requestReview());
  EXPECT_EQ(review->requests, 1);
  EXPECT_EQ(secure->texts[kKey], QString::number(kNow));
  // The announcement may arrive through the event loop after the request's future has finished,
  // hence the wait.
  ASSERT_TRUE(waitUntil([&] { return events.count() == 1; }));

  // Hidden now: a second request changes nothing and announces nothing.
  now += 6 * kDay;
  await(service.requestReview());
  // Gives a wrongly sent second announcement the chance to arrive before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(review->requests, 1);
  // The clock has moved six days on, so a second recording would show as a different number.
  EXPECT_EQ(secure->texts[kKey], QString::number(kNow));
  EXPECT_EQ(events.count(), 1);
}

TEST_F(ReviewServiceImplTest, LinuxHasNoReviewPrompt) {
  ReviewServiceImpl desktop(std::make_shared<LinuxInAppReview>(), secure);
  EXPECT_FALSE(await(desktop.canReview()));
  // Completes without an error but records nothing: a request that showed no prompt must not start
  // the seven days.
  await(desktop.requestReview());
  EXPECT_TRUE(secure->texts.empty());
}

TEST_F(ReviewServiceImplTest, RowDisappearsAfterARequestWithoutLeavingTheScreen) {
  ShowReviewNotifier show(service);
  ReviewNotifier request(service);
  // The notifier loads by itself once constructed; the test does not ask it to.
  ASSERT_TRUE(waitUntil([&] { return show.status() == ShowReviewNotifier::Status::success; }));
  EXPECT_TRUE(show.showsRow());

  QSignalSpy shows(&show, &ShowReviewNotifier::stateChanged);
  request.fetch();
  ASSERT_TRUE(waitUntil([&] { return request.status() == ReviewNotifier::Status::success; }));
  // The status is still success from the first load, so waiting for it alone could end before the
  // reload. Two changes mean that it left that state and came back.
  ASSERT_TRUE(waitUntil([&] { return shows.count() >= 2 && show.status() == ShowReviewNotifier::Status::success; }));
  EXPECT_FALSE(show.showsRow());
}

TEST_F(ReviewServiceImplTest, NotifierErrorsEndInTheExceptionStates) {
  // Lies beyond the other end of the date range from the earlier test, and must fail the same way.
  storeLastAttempt(-9'000'000'000'000'000'000);
  ShowReviewNotifier show(service);
  ReviewNotifier request(service);
  request.fetch();
  ASSERT_TRUE(waitUntil([&] { return show.status() == ShowReviewNotifier::Status::exception; }));
  ASSERT_TRUE(waitUntil([&] { return request.status() == ReviewNotifier::Status::exception; }));
  EXPECT_FALSE(show.showsRow());
}

TEST_F(ReviewServiceImplTest, ProvidersBuildOneNotifierEachOverTheContainersService) {
  ProviderScope scope;
  // The service is a member of the fixture, so the pointer has a deleter that does nothing; a
  // normal one would delete it a second time.
  const std::shared_ptr<ReviewServiceImpl> shared(&service, [](ReviewServiceImpl*) {});
  scope.overrideWith(dependProvider, std::make_shared<RootContainer>(RootContainer{.reviewService = shared}));
  EXPECT_EQ(&scope.read(showReviewNotifierProvider), &scope.read(showReviewNotifierProvider));
  ReviewNotifier& request = scope.read(reviewNotifierProvider);
  request.fetch();
  ASSERT_TRUE(waitUntil([&] { return request.status() == ReviewNotifier::Status::success; }));
  EXPECT_EQ(review->requests, 1);

  // A container without a review service makes the read throw rather than give a notifier over a
  // null service.
  ProviderScope empty;
  empty.overrideWith(dependProvider, std::make_shared<RootContainer>(RootContainer{}));
  EXPECT_THROW(empty.read(showReviewNotifierProvider), std::logic_error);
}

}  // namespace
}  // namespace vellora
