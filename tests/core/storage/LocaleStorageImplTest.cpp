/*
 * Exercises the preference storage on a real file in a temporary directory. Values written through
 * one storage are read back through another made on the same path, which stands for a restart.
 * Types must survive that trip, reads must see a write at once, and a file that cannot be parsed
 * must be refused without being changed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/storage/LocaleStorageImpl.h"

using namespace vellora;

namespace {

class LocaleStorageImplTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // The prefs directory does not exist at first, so a write has to create it.
  QString path() const { return dir.filePath("prefs/preferences.json"); }
  // Each call makes a new PreferenceStore, so what it knows comes from the file and not from an
  // earlier store's memory.
  LocaleStorageImpl open() const { return LocaleStorageImpl(std::make_shared<PreferenceStore>(path())); }
};

TEST_F(LocaleStorageImplTest, ValuesKeepTheirTypeAcrossARestart) {
  {
    auto storage = open();
    storage.setString("locale", "ru_CAT").waitForFinished();
    storage.setBool("onboarding_completed", true).waitForFinished();
    storage.setInt("active_project_id", 42).waitForFinished();
    storage.setString("timeline_zoom", "7").waitForFinished();  // digits stay text
  }
  const auto storage = open();
  EXPECT_EQ(storage.getString("locale"), QString("ru_CAT"));
  EXPECT_EQ(storage.getBool("onboarding_completed"), true);
  EXPECT_EQ(storage.getInt("active_project_id"), 42);
  EXPECT_EQ(storage.getString("timeline_zoom"), QString("7"));
  // A stored value of another known type throws rather than reading as absent, even where the text
  // "7" could be converted.
  EXPECT_THROW((void)storage.getInt("timeline_zoom"), PreferenceTypeError);
  EXPECT_THROW((void)storage.getString("onboarding_completed"), PreferenceTypeError);
  // Only the user may read or write the file (group and others have no bits).
  EXPECT_EQ(QFile::permissions(path()) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(LocaleStorageImplTest, ReadsAnswerAtOnceAndRemoveIsIdempotent) {
  auto storage = open();
  EXPECT_EQ(storage.getString("locale"), std::nullopt);
  (void)storage.setString("locale", "ru_CAT");
  // The write's future was dropped, so the new value must be visible before anything waits for the
  // save.
  EXPECT_EQ(storage.getString("locale"), QString("ru_CAT"));
  storage.remove("locale").waitForFinished();
  storage.remove("never_written").waitForFinished();
  EXPECT_EQ(storage.getString("locale"), std::nullopt);
  EXPECT_EQ(open().getString("locale"), std::nullopt);
}

TEST_F(LocaleStorageImplTest, AMalformedFileIsRefusedAndKept) {
  QDir().mkpath(dir.filePath("prefs"));
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{not json");
  file.close();
  // The braces matter: with parentheses this statement would declare a function named path instead
  // of making a store.
  EXPECT_THROW(PreferenceStore{path()}, std::runtime_error);
  QFile again(path());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("{not json"));
}

}  // namespace
