#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>

#include "AiTestModels.h"
#include "AppMainFixture.h"
#include "FakeMicrophone.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/presentation/AiVoiceButtonModel.h"

using namespace vellora;

namespace {

// The voice button and the editor's dictation in the real shell. The runner's recorder plugin is scripted on the
// fake channel (a start writes a short silent WAV at the path); the models are a tiny task model and a fake speech
// model that hears "call the dentist tomorrow at nine", a little slowly so that the working stage can be seen.
class AiVoiceButtonTest : public test::AppMainFixture {
 protected:
  void SetUp() override {
    AppMainFixture::SetUp();
    channel.answers["audio_recorder.hasPermission"] = [this](const QVariantMap&) { return QVariant(permission); };
    channel.answers["audio_recorder.hasMicrophone"] = [this](const QVariantMap&) { return QVariant(present); };
    channel.answers["audio_recorder.start"] = [this](const QVariantMap& arguments) {
      recordingPath = arguments.value("path").toString();
      QFile file(recordingPath);
      if (!file.open(QIODevice::WriteOnly)) throw PlatformChannelError("cannot write");
      file.write(test::silentWav(8000));
      return QVariant();
    };
    channel.answers["audio_recorder.getAmplitude"] = [this](const QVariantMap&) {
      ++readings;
      return QVariant(QVariantMap{{"current", -40.0 + 30.0 * std::abs(std::sin(readings * 0.7))}, {"max", -10.0}});
    };
    channel.answers["audio_recorder.stop"] = [this](const QVariantMap& arguments) {
      if (recordingPath.isEmpty() || arguments.value("path").toString() != recordingPath) return QVariant();
      return QVariant(std::exchange(recordingPath, QString()));
    };
  }

  // The shell at `width`, with the task model ready and the speech model ready when `speech`.
  void openShell(int width, bool speech = true) {
    window.resize(width, 760);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}));
    models.installModelFile(AiModel::qwen06b);
    models.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "slow 4000 call the dentist tomorrow at nine\n");
    models.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "{}");
    service = std::make_unique<AiService>(
        std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("ai-preferences.json"))),
        models.options());
    test::await(service->setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    if (speech) test::await(service->setSelectedModel(AiModelKind::speech, AiModel::whisperTiny));
    notifier = std::make_shared<AiModelsNotifier>(*service);
    test::await(notifier->loaded());
    // The shell's button reads the models state as it is built: the module starts again with the test's state in
    // its scope from the start.
    restartModule();
    ASSERT_NO_FATAL_FAILURE(
        writePreferences(R"({"onboarding_completed": true, "locale": "en", "active_project_id": 1})"));
    ASSERT_NO_FATAL_FAILURE(start(0));
    app->scope().overrideWith(aiModelsNotifier, notifier);
    ASSERT_TRUE(test::waitUntil([&] { return app->rootView().mainApp() != nullptr || !failures.isEmpty(); }));
    ASSERT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && voice() != nullptr; }));
  }

  [[nodiscard]] AiVoiceButtonModel* voice() const {
    QQuickItem* button = find("voiceButton");
    return button ? button->property("model").value<AiVoiceButtonModel*>() : nullptr;
  }
  void shootBoth(const QString& name) {
    for (const bool dark : {false, true}) {
      ASSERT_NO_FATAL_FAILURE(setDark(dark));
      shoot(QString("%1-%2.png").arg(name, dark ? "dark" : "light"));
    }
    ASSERT_NO_FATAL_FAILURE(setDark(false));
  }

  test::AiTestModels models;
  std::unique_ptr<AiService> service;
  std::shared_ptr<AiModelsNotifier> notifier;
  bool permission = true;
  bool present = true;  // an input device exists, allowed or not
  QString recordingPath;
  int readings = 0;
};

}  // namespace

// From idle to the opened editor: a tap records (the pill grows red with the waveform and the time), the next
// tap makes it work on the task, and the create form opens filled from the speech; the recording is gone.
TEST_F(AiVoiceButtonTest, TheVoiceButtonTurnsSpeechIntoAFilledEditor) {
  ASSERT_NO_FATAL_FAILURE(openShell(1280));
  QQuickItem* button = find("voiceButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->width(), 64);
  EXPECT_NE(find("voiceMicIcon"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-idle-desktop"));

  ASSERT_NO_FATAL_FAILURE(tap(button));
  ASSERT_TRUE(test::waitUntil([&] { return voice()->stage() == AiVoiceButtonModel::Stage::Recording; }));
  ASSERT_TRUE(test::waitUntil([&] { return button->width() == 248; }));
  EXPECT_NE(find("voiceRecordingContent"), nullptr);
  const QString recorded = recordingPath;
  EXPECT_TRUE(QFile::exists(recorded));
  // This test's session has no runtime directory: the recording goes under the (test's own) cache directory.
  EXPECT_TRUE(recorded.startsWith(dir.filePath("cache") + "/")) << recorded.toStdString();
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-recording-desktop"));
  EXPECT_GT(readings, 5) << "the levels are read while recording";

  ASSERT_NO_FATAL_FAILURE(tap(button));
  EXPECT_EQ(voice()->stage(), AiVoiceButtonModel::Stage::Working);
  ASSERT_TRUE(test::waitUntil([&] { return button->width() == 212; }));
  EXPECT_NE(find("voiceWorkingContent"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-working-desktop"));

  QQuickItem* editor = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (editor = find("todoCreateScreen")) != nullptr; }, 60000))
      << log.join("\n").toStdString();
  EXPECT_EQ(voice()->stage(), AiVoiceButtonModel::Stage::Idle);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoTitleField") != nullptr && fieldText("todoTitleField") != ""; }));
  EXPECT_FALSE(QFile::exists(recorded)) << "the recording is removed once transcribed";
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-editor-desktop"));
}

TEST_F(AiVoiceButtonTest, OnTheMobileBarTheButtonRecordsToo) {
  ASSERT_NO_FATAL_FAILURE(openShell(420));
  QQuickItem* button = find("voiceButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->height(), 36);
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-idle-mobile"));
  ASSERT_NO_FATAL_FAILURE(tap(button));
  ASSERT_TRUE(test::waitUntil([&] { return button->width() == 248; }));
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-recording-mobile"));
}

// While the seconds count, nothing in the recording pill moves: the time keeps its width and each figure its
// place, the waveform keeps its width, and the stop square sits as far from the right end as the dot from the left.
TEST_F(AiVoiceButtonTest, TheRecordingPillHoldsStillWhileTheSecondsCount) {
  ASSERT_NO_FATAL_FAILURE(openShell(1280));
  QQuickItem* button = find("voiceButton");
  ASSERT_NO_FATAL_FAILURE(tap(button));
  ASSERT_TRUE(test::waitUntil([&] { return button->width() == 248; }));
  QQuickItem* content = find("voiceRecordingContent");
  QQuickItem* elapsed = find("voiceElapsed");
  QQuickItem* wave = find("voiceWave");
  const auto layoutOf = [&](const QString& time) {
    elapsed->setProperty("text", time);
    settle(50);
    QList<double> places{elapsed->width(), wave->width()};
    for (QQuickItem* figure : elapsed->childItems()) places << figure->x() << figure->width();
    return places;
  };
  const QList<double> first = layoutOf("0:00");
  for (const char* time : {"0:01", "0:11", "0:17", "0:20", "0:28"}) EXPECT_EQ(layoutOf(time), first) << time;
  const QRectF dot = find("voiceDot")->mapRectToItem(content, QRectF(0, 0, 10, 10));
  const QRectF stop = find("voiceStop")->mapRectToItem(content, QRectF(0, 0, 14, 14));
  EXPECT_EQ(dot.left(), 18);
  EXPECT_EQ(content->width() - stop.right(), 18);
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-recording-figures"));
  // The pointer leaves the button: a later hover there must be a new one.
  QTest::mouseMove(&window, QPoint(1, 1));
}

// Without a speech model the button wears a sparkle, says "Set up AI assistant" on hover, and opens the AI settings.
TEST_F(AiVoiceButtonTest, WithoutASpeechModelItOpensTheAiSettings) {
  ASSERT_NO_FATAL_FAILURE(openShell(1280, false));
  QQuickItem* button = find("voiceButton");
  ASSERT_NE(button, nullptr);
  EXPECT_NE(find("voiceSparkleIcon"), nullptr);
  const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
  QTest::mouseMove(&window, centre);
  settle(300);
  EXPECT_EQ(find("tooltipBubble"), nullptr) << "not before 600 ms";
  QQuickItem* bubble = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (bubble = find("tooltipBubble")) != nullptr; }));
  EXPECT_NE(findText("Set up AI assistant"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-setup-desktop"));

  ASSERT_NO_FATAL_FAILURE(tap(button));
  ASSERT_NE(waitFor("aiSettingsScreen"), nullptr);
  EXPECT_TRUE(channel.calls.filter("audio_recorder").isEmpty());
}

TEST_F(AiVoiceButtonTest, ARefusedMicrophoneSaysSoInASnackBar) {
  permission = false;
  ASSERT_NO_FATAL_FAILURE(openShell(1280));
  ASSERT_NO_FATAL_FAILURE(tapNamed("voiceButton"));
  ASSERT_NE(waitFor("voiceSnackBar"), nullptr);
  EXPECT_NE(findText("No access to the microphone. Allow it in system settings."), nullptr);
  EXPECT_EQ(voice()->stage(), AiVoiceButtonModel::Stage::Idle);
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-no-microphone-desktop"));
}

TEST_F(AiVoiceButtonTest, NoInputDeviceAtAllSaysNoMicrophoneWasFound) {
  permission = false;
  present = false;
  ASSERT_NO_FATAL_FAILURE(openShell(1280));
  ASSERT_NO_FATAL_FAILURE(tapNamed("voiceButton"));
  ASSERT_NE(waitFor("voiceSnackBar"), nullptr);
  EXPECT_NE(findText("No microphone was found. Connect one and try again."), nullptr);
  EXPECT_EQ(findText("No access to the microphone. Allow it in system settings."), nullptr) << "nothing to allow";
  EXPECT_EQ(voice()->stage(), AiVoiceButtonModel::Stage::Idle);
  ASSERT_NO_FATAL_FAILURE(shootBoth("voice-button-no-input-device-desktop"));
}

// The editor's assistant tab dictates into its phrase and parses it; closing the editor while it records stops
// the recording and removes the file.
TEST_F(AiVoiceButtonTest, TheAssistantTabDictatesIntoThePhrase) {
  ASSERT_NO_FATAL_FAILURE(openShell(1280));
  ASSERT_NO_FATAL_FAILURE(openShellPage("todo"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  ASSERT_NE(waitFor("aiDictateButton"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("aiDictateButton"));
  ASSERT_TRUE(test::waitUntil([&] { return !recordingPath.isEmpty(); }));
  ASSERT_NO_FATAL_FAILURE(shootBoth("ai-input-dictating-desktop"));

  ASSERT_NO_FATAL_FAILURE(tapNamed("aiDictateButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoTitleField") != nullptr; }, 60000))
      << log.join("\n").toStdString();
  EXPECT_NE(fieldText("todoTitleField"), "");
  EXPECT_EQ(find("aiInputFailure"), nullptr);
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));

  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("aiDictateButton"));
  ASSERT_TRUE(test::waitUntil([&] { return !recordingPath.isEmpty(); }));
  const QString recorded = recordingPath;
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));
  EXPECT_TRUE(test::waitUntil([&] { return recordingPath.isEmpty(); })) << "the recorder was stopped";
  EXPECT_FALSE(QFile::exists(recorded));
}

// The glow breathes only for a user at the window: left alone (the quiet span made short here), it comes to rest
// and the window draws nothing more; an input brings the breath back; where the button is hidden (the chat page)
// it never breathes.
TEST_F(AiVoiceButtonTest, AWindowLeftAloneDrawsNoBreath) {
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}));
  window.requestActivate();
  ASSERT_TRUE(test::waitUntil([&] { return window.isActive(); }));
  QQuickItem* button = waitFor("voiceButton");
  ASSERT_NE(button, nullptr);
  int frames = 0;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; });
  const auto framesOverASecond = [&] {
    frames = 0;
    settle(1000);
    return frames;
  };
  QObject* activity = button->findChild<QObject*>("voiceActivity");
  ASSERT_NE(activity, nullptr) << "the glow follows the user's activity";
  QObject* cycle = button->findChild<QObject*>("voiceBreathCycle");
  QObject* rest = button->findChild<QObject*>("voiceBreathRest");
  const auto breathing = [&] { return cycle->property("running").toBool() || rest->property("running").toBool(); };

  QTest::mouseMove(&window, QPoint(400, 300));
  ASSERT_TRUE(test::waitUntil([&] { return cycle->property("running").toBool(); }));
  EXPECT_GT(framesOverASecond(), 10) << "a user at the window sees the glow breathe";

  activity->setProperty("quietAfter", 200);
  ASSERT_TRUE(test::waitUntil([&] { return !breathing(); }, 5000)) << "the breath comes to rest";
  settle(100);  // the frame of its last step
  EXPECT_EQ(framesOverASecond(), 0) << "a window left alone draws nothing";
  EXPECT_NEAR(button->property("breath").toDouble(), 0.5, 1e-6) << "the glow rests at its middle";

  activity->setProperty("quietAfter", 60000);
  QTest::mouseMove(&window, QPoint(420, 320));
  EXPECT_TRUE(test::waitUntil([&] { return cycle->property("running").toBool(); })) << "an input wakes it again";

  ASSERT_NO_FATAL_FAILURE(openShellPage("chat"));
  ASSERT_NE(waitFor("aiChatsScreen"), nullptr);
  QTest::mouseMove(&window, QPoint(440, 340));
  ASSERT_TRUE(test::waitUntil([&] { return !breathing(); }, 5000));
  settle(1000);  // the page's own entrance
  EXPECT_EQ(framesOverASecond(), 0) << "the hidden button draws nothing on the chat page";
}
