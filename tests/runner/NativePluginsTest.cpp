#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>

#include "PluginRegistry.h"
#include "TestHelpers.h"
#include "core/storage/SecureLocaleStorageImpl.h"
#include "plugins/AudioRecorderPlugin.h"
#include "plugins/PermissionsPlugin.h"
#include "plugins/PrivateFileSecretBackend.h"
#include "plugins/SecureStoragePlugin.h"
#include "plugins/SqliteLibraryPlugin.h"
#include "plugins/TimeZonePlugin.h"
#include "plugins/UrlLauncherPlugin.h"
#include "plugins/WavFileWriter.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

QString error(QFuture<QVariant> future) { return QString::fromStdString(test::errorOf(future)); }

TEST(NativePluginsTest, UrlLauncherOpensOnlyWebAndMailLinks) {
  struct Case {
    const char* url;
    bool launchable;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:support@example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"http:///no-host", false},
      {"mailto:", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  QList<QUrl> opened;
  UrlLauncherPlugin plugin([&](const QUrl& url) {
    opened.append(url);
    return true;
  });
  for (const Case& c : cases) {
    const QVariantMap arguments{{"url", QString::fromLatin1(c.url)}};
    EXPECT_EQ(test::await(plugin.handle("canLaunch", arguments)).toBool(), c.launchable) << c.url;
    const QString failure = error(plugin.handle("launch", arguments));
    EXPECT_EQ(failure.isEmpty(), c.launchable) << c.url << " " << failure.toStdString();
    if (!c.launchable) {
      EXPECT_TRUE(failure.startsWith("Only http, https and mailto links can be opened")) << c.url;
    }
  }
  EXPECT_EQ(opened.size(), 4);
  EXPECT_EQ(error(plugin.handle("launch", {})), "Missing argument \"url\"");
}

TEST(NativePluginsTest, SmallPluginsAnswerFromTheSystem) {
  TimeZonePlugin timeZone;  // the tests run with TZ=Europe/Berlin
  EXPECT_EQ(test::await(timeZone.handle("getLocalTimezone", {})).toString(), "Europe/Berlin");
  SqliteLibraryPlugin sqlite;
  EXPECT_EQ(test::await(sqlite.handle("libraryVersion", {})).toString(), QString::fromLatin1(SQLITE_VERSION));
  PermissionsPlugin permissions;
  EXPECT_EQ(error(permissions.handle("checkPermissionStatus", {{"permission", "camera"}})),
            "Unknown permission \"camera\"");
  const QString microphone =
      test::await(permissions.handle("checkPermissionStatus", {{"permission", "microphone"}})).toString();
  EXPECT_EQ(microphone, AudioRecorderPlugin::microphoneAvailable() ? "granted" : "denied");
  EXPECT_EQ(error(sqlite.handle("open", {})), "The sqlite_library plugin has no method \"open\"");
}

class SecureStoragePluginTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath("store/secure-storage.json"); }
  SecureStoragePlugin plugin() const { return SecureStoragePlugin(std::make_unique<PrivateFileSecretBackend>(path())); }
};

TEST_F(SecureStoragePluginTest, FallbackFileKeepsTextsPrivatelyAcrossRestarts) {
  {
    auto store = plugin();
    EXPECT_FALSE(test::await(store.handle("read", {{"key", "last_rate_attempt"}})).isValid());
    test::await(store.handle("write", {{"key", "last_rate_attempt"}, {"value", "1700000000000"}}));
    test::await(store.handle("delete", {{"key", "never_written"}}));
  }
  auto store = plugin();
  EXPECT_EQ(test::await(store.handle("read", {{"key", "last_rate_attempt"}})).toString(), "1700000000000");
  EXPECT_EQ(QFile::permissions(path()) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
  EXPECT_EQ(QFile::permissions(dir.filePath("store")) & 0x0FFF,
            QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
  test::await(store.handle("delete", {{"key", "last_rate_attempt"}}));
  EXPECT_FALSE(test::await(plugin().handle("read", {{"key", "last_rate_attempt"}})).isValid());
  EXPECT_EQ(error(store.handle("write", {{"key", "k"}})), "Missing argument \"value\"");
}

TEST_F(SecureStoragePluginTest, TheModulesSecureStoreReachesThePluginOverTheChannel) {
  PluginRegistry channel;
  channel.registerPlugin("secure_storage",
                         std::make_unique<SecureStoragePlugin>(std::make_unique<PrivateFileSecretBackend>(path())));
  SecureLocaleStorageImpl store(channel);
  EXPECT_EQ(test::await(store.getInt("last_rate_attempt")), std::nullopt);
  test::await(store.setInt("last_rate_attempt", 1734264000123));
  EXPECT_EQ(test::await(plugin().handle("read", {{"key", "last_rate_attempt"}})).toString(), "1734264000123");
  EXPECT_EQ(test::await(store.getInt("last_rate_attempt")), 1734264000123);
}

TEST_F(SecureStoragePluginTest, AMalformedFileFailsTheCallAndIsKept) {
  QDir().mkpath(dir.filePath("store"));
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[broken");
  file.close();
  auto store = plugin();
  EXPECT_FALSE(error(store.handle("read", {{"key", "last_rate_attempt"}})).isEmpty());
  QFile again(path());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("[broken"));
}

TEST(NativePluginsTest, WavWriterWritesA16kMonoPcmHeaderWithFinalSizes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("dictation.wav");
  WavFileWriter writer;
  writer.open(path, 16000, 1);
  QByteArray samples(3200, '\0');  // 0.1 s of silence
  writer.append(samples);
  writer.append(samples);
  writer.finish();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray wav = file.readAll();
  ASSERT_EQ(wav.size(), 44 + 6400);
  const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
  const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
  EXPECT_EQ(wav.left(4), "RIFF");
  EXPECT_EQ(u32(4), 36u + 6400u);
  EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);       // PCM
  EXPECT_EQ(u16(22), 1);       // mono
  EXPECT_EQ(u32(24), 16000u);  // sample rate
  EXPECT_EQ(u32(28), 32000u);  // bytes per second
  EXPECT_EQ(u16(32), 2);       // block align
  EXPECT_EQ(u16(34), 16);      // bits per sample
  EXPECT_EQ(wav.mid(36, 4), "data");
  EXPECT_EQ(u32(40), 6400u);
}

TEST(NativePluginsTest, AmplitudeIsThePeakInDecibelsBelowFullScale) {
  const auto block = [](std::initializer_list<qint16> values) {
    QByteArray bytes;
    for (qint16 v : values) {
      char le[2];
      qToLittleEndian(v, le);
      bytes.append(le, 2);
    }
    return bytes;
  };
  EXPECT_DOUBLE_EQ(WavFileWriter::peakDecibels({}), -160.0);
  EXPECT_DOUBLE_EQ(WavFileWriter::peakDecibels(block({0, 0, 0})), -160.0);
  EXPECT_NEAR(WavFileWriter::peakDecibels(block({100, 32767, -5})), 0.0, 1e-9);
  EXPECT_NEAR(WavFileWriter::peakDecibels(block({0, -32768})), 0.0, 0.001);
  EXPECT_NEAR(WavFileWriter::peakDecibels(block({16384})), -6.02, 0.01);
}

// A recording is the user's voice: only the user may read it, and a link planted where it goes is refused
// rather than followed to overwrite the file it points to.
TEST(NativePluginsTest, WavWriterCreatesAPrivateFileAndRefusesALinkAtItsPath) {
  QTemporaryDir dir;
  const QString path = dir.filePath("dictation.wav");
  {
    QFile loose(path);
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  }
  WavFileWriter writer;
  writer.open(path, 16000, 1);
  writer.finish();
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "narrowed to the owner";

  const QString target = dir.filePath("target.txt");
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  const QString link = dir.filePath("planted.wav");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_THROW(writer.open(link, 16000, 1), std::runtime_error);
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

TEST(NativePluginsTest, RecorderRefusesSettingsItDoesNotRecordWith) {
  QTemporaryDir dir;
  AudioRecorderPlugin recorder;
  const QVariantMap base{{"path", dir.filePath("dictation.wav")}};
  for (const auto& [name, value] : std::vector<std::pair<QString, QVariant>>{
           {"encoder", "aacLc"}, {"sampleRate", 44100}, {"numChannels", 2}, {"noiseSuppress", true}}) {
    QVariantMap arguments = base;
    arguments.insert(name, value);
    EXPECT_TRUE(error(recorder.handle("start", arguments)).startsWith("The recorder cannot record with"))
        << name.toStdString();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("dictation.wav")));
}

TEST(NativePluginsTest, RecorderWithoutAMicrophoneSaysSoAndWritesNothing) {
  if (AudioRecorderPlugin::microphoneAvailable()) GTEST_SKIP() << "this machine has a microphone";
  QTemporaryDir dir;
  AudioRecorderPlugin recorder;
  EXPECT_FALSE(test::await(recorder.handle("hasPermission", {})).toBool());
  EXPECT_EQ(test::await(recorder.handle("hasMicrophone", {})).toBool(), !QMediaDevices::audioInputs().isEmpty());
  EXPECT_EQ(error(recorder.handle("start", {{"path", dir.filePath("dictation.wav")}})), "No microphone is available");
  EXPECT_FALSE(QFile::exists(dir.filePath("dictation.wav")));
  EXPECT_FALSE(test::await(recorder.handle("isRecording", {})).toBool());
  EXPECT_FALSE(test::await(recorder.handle("stop", {})).isValid());
  EXPECT_FALSE(test::await(recorder.handle("stop", {{"path", dir.filePath("dictation.wav")}})).isValid());
  const auto amplitude = test::await(recorder.handle("getAmplitude", {})).toMap();
  EXPECT_DOUBLE_EQ(amplitude.value("current").toDouble(), -160.0);
}

}  // namespace
