/*
 * Runs the secure integer storage against an in-memory channel. setInt must send the number as
 * decimal text, getInt must turn that text back into a number, and text that is not exactly a
 * signed 64-bit decimal reads as absent. A failure of the channel has to reach the caller with its
 * message instead of looking like an absent value.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestHelpers.h"
#include "core/platform/PlatformChannel.h"
#include "core/storage/SecureLocaleStorageImpl.h"
#include "core/utils/Futures.h"

using namespace vellora;

namespace {

// The secure storage plugin as the module sees it: texts by key, or a failure when `broken` is set.
class FakeSecureChannel final : public PlatformChannel {
 public:
  // The call is recorded before the failure check, so a broken channel logs it too but leaves
  // texts untouched. A write stores its text and then answers null, like every method other than
  // read.
  QFuture<QVariant> invoke(const QString& plugin, const QString& method, const QVariantMap& arguments) override {
    calls.append(plugin + "." + method);
    if (broken) return failedFuture<QVariant>(PlatformChannelError("The secure store failed: locked"));
    if (method == "write") texts[arguments.value("key").toString()] = arguments.value("value").toString();
    if (method != "read") return readyFuture(QVariant());
    // A missing key answers with a null QVariant, which differs from a key that holds empty text.
    const auto it = texts.find(arguments.value("key").toString());
    return readyFuture(it == texts.end() ? QVariant() : QVariant(it->second));
  }

  std::map<QString, QString> texts;
  QStringList calls;
  bool broken = false;
};

TEST(SecureLocaleStorageImplTest, IntegersTravelAsDecimalTextAndAbsentStaysAbsent) {
  FakeSecureChannel channel;
  SecureLocaleStorageImpl store(channel);
  EXPECT_EQ(test::await(store.getInt("last_rate_attempt")), std::nullopt);
  // This number needs more than 32 bits, so a narrowing anywhere on the way would show.
  test::await(store.setInt("last_rate_attempt", 1734264000123));
  EXPECT_EQ(channel.texts["last_rate_attempt"], "1734264000123");
  EXPECT_EQ(test::await(store.getInt("last_rate_attempt")), 1734264000123);
  test::await(store.setInt("negative", -5));
  EXPECT_EQ(test::await(store.getInt("negative")), -5);
  EXPECT_EQ(channel.calls.first(), "secure_storage.read");
}

TEST(SecureLocaleStorageImplTest, TextsThatAreNotDecimalIntegersReadAsAbsent) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  // The rules are stricter than those of strtoll, which skips leading spaces, takes a plus sign
  // and stops quietly at the point in 4.2. The text 9223372036854775808 is INT64_MAX plus one and
  // reads as absent rather than being clamped or wrapped.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"4.2", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"+5", std::nullopt},
      {"0x10", std::nullopt},
      {"abc", std::nullopt},
  };
  FakeSecureChannel channel;
  SecureLocaleStorageImpl store(channel);
  for (const Case& c : cases) {
    // Set directly in the channel, since setInt could not produce most of these texts.
    channel.texts["k"] = QString::fromLatin1(c.text);
    EXPECT_EQ(test::await(store.getInt("k")), c.value) << '"' << c.text << '"';
  }
}

TEST(SecureLocaleStorageImplTest, APlatformFailureFailsTheCaller) {
  FakeSecureChannel channel;
  channel.broken = true;
  SecureLocaleStorageImpl store(channel);
  // Reading and writing are both checked, because an absent value here would hide that the store
  // is locked.
  EXPECT_EQ(test::errorOf(store.getInt("last_rate_attempt")), "The secure store failed: locked");
  EXPECT_EQ(test::errorOf(store.setInt("last_rate_attempt", 1)), "The secure store failed: locked");
}

}  // namespace
