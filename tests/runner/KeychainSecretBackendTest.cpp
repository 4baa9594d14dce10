#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "PrivateSessionBus.h"
#include "TestHelpers.h"
#include "plugins/KeychainSecretBackend.h"
#include "plugins/SecureStoragePlugin.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

// A real Secret Service for the test: GNOME Keyring on a private session bus, with a fresh keyring unlocked by
// a password on its standard input.
class KeychainSecretBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime = new QTemporaryDir;
    qputenv("XDG_RUNTIME_DIR", runtime->path().toUtf8());
    QDir(QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("keyrings")).removeRecursively();
    bus = new test::PrivateSessionBus;
    keyring = new QProcess;
    keyring->start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    keyring->write("test-password");
    keyring->closeWriteChannel();
  }
  static void TearDownTestSuite() {
    keyring->terminate();
    keyring->waitForFinished(5000);
    delete keyring;
    delete bus;
    delete runtime;
  }
  void SetUp() override {
    ASSERT_TRUE(keyring->waitForStarted(5000)) << "gnome-keyring-daemon is not installed";
    ASSERT_TRUE(test::waitUntil(&KeychainSecretBackend::serviceRunning)) << "no Secret Service came up";
  }

  static inline QTemporaryDir* runtime = nullptr;
  static inline test::PrivateSessionBus* bus = nullptr;
  static inline QProcess* keyring = nullptr;
};

TEST_F(KeychainSecretBackendTest, TextsLiveInTheSecretServiceAndMissingKeysReadAsAbsent) {
  KeychainSecretBackend store("com.orvane.Vellora.test");
  EXPECT_EQ(test::await(store.read("last_rate_attempt")), std::nullopt);
  test::await(store.write("last_rate_attempt", "1734264000123"));
  EXPECT_EQ(test::await(store.read("last_rate_attempt")), QString("1734264000123"));
  EXPECT_EQ(test::await(KeychainSecretBackend("com.orvane.Vellora.test").read("last_rate_attempt")),
            QString("1734264000123"));
  test::await(store.remove("last_rate_attempt"));
  test::await(store.remove("never_written"));
  EXPECT_EQ(test::await(store.read("last_rate_attempt")), std::nullopt);
}

TEST_F(KeychainSecretBackendTest, ThePluginPrefersARunningSecretService) {
  SecureStoragePlugin plugin(&SecureStoragePlugin::systemBackend);
  test::await(plugin.handle("write", {{"key", "k"}, {"value", "v"}}));
  EXPECT_EQ(test::await(KeychainSecretBackend("com.orvane.Vellora").read("k")), QString("v"));
  test::await(plugin.handle("delete", {{"key", "k"}}));
}

}  // namespace
