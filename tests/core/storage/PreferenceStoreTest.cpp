/*
 * Puts raw JSON in the preference file and checks how the store treats members it has no type for.
 * They read as absent but survive the saving of other keys, and they go only when their own key is
 * set or removed. The file is parsed again after the store has gone, so the checks see what was
 * saved and not what the store held.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/storage/PreferenceStore.h"

using namespace vellora;
using nlohmann::ordered_json;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Uses dir, so it must stay declared after it.
  QString path = dir.filePath("preferences.json");

  // A failed ASSERT returns from this helper only; callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  void write(const QByteArray& json) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
  }
  [[nodiscard]] QByteArray contents() const {
    QFile file(path);
    // A file that cannot be opened gives empty bytes, which the JSON parse in the tests then
    // rejects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// What a hand edit or another version may have left under an integer key.
TEST_F(PreferenceStoreTest, AValueOfNoKnownTypeReadsAsAbsentAndIsKeptUntilItsKeyIsWritten) {
  struct Case {
    const char* stored;
    std::optional<PreferenceValue> read;
  };
  // The written form decides: 2.0 is whole but parses as a floating-point number, so it is absent.
  // 2^63 still fits the parser's unsigned type and 2^64 becomes a double; neither is a signed
  // 64-bit integer. Both ends of the signed range are accepted.
  const Case cases[] = {
      {"null", std::nullopt},
      {"1.5", std::nullopt},
      {"1e300", std::nullopt},
      {"2.0", std::nullopt},
      {"[3]", std::nullopt},
      {R"({"id": 3})", std::nullopt},
      {"9223372036854775808", std::nullopt},  // 2^63: one past the largest integer
      {"-9223372036854775809", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"9223372036854775807", std::int64_t{9223372036854775807}},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"7", std::int64_t{7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_NO_FATAL_FAILURE(write(R"({"active_project_id": )" + QByteArray(c.stored) + "}"));
    {
      PreferenceStore store(path);
      EXPECT_EQ(store.value("active_project_id"), c.read);
      // Writing another key keeps the member as it was, neither dropped nor turned into something else.
      store.setValue("locale", QString("en"));
    }
    const ordered_json saved = ordered_json::parse(contents().toStdString());
    // As text: JSON's equality takes 2^63 and a wrapped -2^63 for one number.
    EXPECT_EQ(saved.at("active_project_id").dump(), ordered_json::parse(c.stored).dump()) << contents().toStdString();
    EXPECT_EQ(saved.at("locale"), "en");
    EXPECT_EQ(PreferenceStore(path).value("active_project_id"), c.read);
  }
}

TEST_F(PreferenceStoreTest, SettingOrRemovingAKeyOfNoKnownTypeReplacesIt) {
  ASSERT_NO_FATAL_FAILURE(write(R"({"active_project_id": null, "timeline_zoom": [1, 2]})"));
  {
    PreferenceStore store(path);
    store.setValue("active_project_id", std::int64_t{4});
    store.remove("timeline_zoom");
    EXPECT_EQ(store.value("active_project_id"), PreferenceValue(std::int64_t{4}));
  }
  // The whole document is compared, so a leftover timeline_zoom would fail too.
  EXPECT_EQ(ordered_json::parse(contents().toStdString()), ordered_json::parse(R"({"active_project_id": 4})"));
}

}  // namespace
