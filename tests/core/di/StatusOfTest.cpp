#include <gtest/gtest.h>

#include <QString>
#include <variant>

#include "core/di/EmptyState.h"
#include "core/di/StatusOf.h"

namespace vellora {
namespace {

enum class Shown { loading, loaded, error };

using Loading = EmptyState<struct LoadingTag>;
struct Loaded {
  int rows = 0;
  friend bool operator==(const Loaded&, const Loaded&) = default;
};
using Failed = EmptyState<struct FailedTag>;
using Family = std::variant<Loading, Loaded, Failed>;

struct Holder {
  [[nodiscard]] const Family& state() const { return current; }
  Family current;
};

Shown shown(const Holder* holder) { return statusOf<Shown, Loading, Loaded, Failed>(holder); }

TEST(StatusOfTest, EachMemberShowsItsStatusAndNoHolderShowsTheFirst) {
  struct Case {
    Family state;
    Shown expected;
  };
  const Case cases[] = {{Loading{}, Shown::loading}, {Loaded{3}, Shown::loaded}, {Failed{}, Shown::error}};
  for (const Case& c : cases) {
    const Holder holder{c.state};
    EXPECT_EQ(shown(&holder), c.expected) << c.state.index();
    EXPECT_EQ((statusOf<Shown, Loading, Loaded, Failed>(c.state)), c.expected);
  }
  EXPECT_EQ(shown(nullptr), Shown::loading);
}

TEST(StatusOfTest, EmptyMembersOfOneFamilyAreDistinctTypes) {
  static_assert(!std::is_same_v<Loading, Failed>, "the tag tells them apart");
  static_assert(std::variant_size_v<Family> == 3);
  const Family failed = Failed{};
  EXPECT_TRUE(std::holds_alternative<Failed>(failed));
  EXPECT_EQ(failed, Family(Failed{}));
  EXPECT_NE(failed, Family(Loading{}));
}

}  // namespace
}  // namespace vellora
