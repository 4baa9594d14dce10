#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFont>
#include <QQuickItem>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>

#include "AppMainFixture.h"
#include "ModelHubTestServer.h"
#include "TestHelpers.h"
#include "features/ai/data/ModelCacheManager.h"

using namespace vellora;
using Fault = test::ModelHubTestServer::Fault;

namespace {

// The AI settings screen in the real shell, on the desktop (a dialog) and the mobile layout (a page), with its
// downloads coming from a model hub of the test's own through the stored hub address.
class AiSettingsScreenTest : public test::AppMainFixture, public ::testing::WithParamInterface<int> {
 protected:
  [[nodiscard]] bool mobile() const { return GetParam() < 600; }
  [[nodiscard]] QString layout() const { return mobile() ? "mobile" : "desktop"; }

  void openShell() {
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", {}, R"("ai_model_hub": ")" + hub.address().toUtf8() + '"'));
    window.resize(GetParam(), 720);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == GetParam(); }));
    settle();
  }
  void openAiSettings() {
    ASSERT_NO_FATAL_FAILURE(openShellPage("settings"));
    QQuickItem* row = waitFor("aiAssistantRow");
    ASSERT_NE(row, nullptr) << log.join("\n").toStdString();
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(row));
    ASSERT_NO_FATAL_FAILURE(tap(row));
    ASSERT_NE(waitFor("aiSettingsScreen"), nullptr) << log.join("\n").toStdString();
  }
  [[nodiscard]] QString text(const QString& objectName) const {
    QQuickItem* item = find(objectName);
    return item ? item->property("text").toString() : QString();
  }
  // Both themes of the screen as it is now.
  void shootBoth(const QString& state) {
    for (const bool dark : {false, true}) {
      ASSERT_NO_FATAL_FAILURE(setDark(dark));
      shoot(QString("ai-settings-%1-%2-%3.png").arg(state, layout(), dark ? "dark" : "light"));
    }
    ASSERT_NO_FATAL_FAILURE(setDark(false));
  }

  test::ModelHubTestServer hub;
};

TEST_P(AiSettingsScreenTest, ADownloadFromTheHubFailsThenRunsAndOpensTheAssistantInTheEditor) {
  const AiModel model = AiModel::qwen17b;
  const AiFileSource file = uris(model).front();
  hub.serveModel(model, 512 * 1024);
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openAiSettings());

  // Nothing chosen: the catalogue's recommendation, with its size on the button.
  EXPECT_EQ(text("heroLabel"), "Recommended");
  EXPECT_EQ(text("heroDownloadButton"), "Download · 1.1 GB");
  EXPECT_EQ(itemsNamed("rowDownloadButton").size(), 15U);
  ASSERT_NO_FATAL_FAILURE(shootBoth("no-model"));

  // The hub fails: the card says why and offers the download again.
  hub.setFault(file, Fault::serverError);
  ASSERT_NO_FATAL_FAILURE(tapNamed("heroDownloadButton"));
  ASSERT_NE(waitFor("heroFailure"), nullptr);
  EXPECT_EQ(text("heroFailure"), "The model server answered with an error. Try again later.");
  ASSERT_NE(find("heroDownloadButton"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("failed"));

  // Again, slowly: the bar and the cancel button, then the model in use, selected as the first of its kind.
  hub.setFault(file, Fault::slow);
  ASSERT_NO_FATAL_FAILURE(tapNamed("heroDownloadButton"));
  ASSERT_NE(waitFor("heroProgress"), nullptr);
  EXPECT_EQ(find("heroFailure"), nullptr) << "a new download clears the reason";
  ASSERT_NE(find("heroCancelButton"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("downloading"));

  // Cancelled: what arrived stays for the next download, and Delete is offered beside Download.
  ASSERT_NO_FATAL_FAILURE(tapNamed("heroCancelButton"));
  ASSERT_NE(waitFor("heroDownloadButton"), nullptr);
  ASSERT_NE(waitFor("heroDeleteButton"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("partial"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("heroDownloadButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("heroInUseBadge") != nullptr; }, 30000));
  EXPECT_EQ(text("heroLabel"), "In use");
  EXPECT_EQ(find("heroInUseBadge")->property("label").toString(), "Downloaded and in use");
  ASSERT_NO_FATAL_FAILURE(shootBoth("selected"));

  // The editor of a new task now offers the assistant.
  ASSERT_NO_FATAL_FAILURE(tapNamed("aiSettingsBack"));
  ASSERT_TRUE(test::waitUntil([&] { return find("aiSettingsScreen") == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(openShellPage("todo"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  ASSERT_NE(waitFor("todoEditorTabs"), nullptr);
  ASSERT_NE(waitFor("aiPhraseField"), nullptr);
}

TEST_P(AiSettingsScreenTest, AHostileHubEndsTheDownloadWithItsSentenceOnTheCardAndNothingInTheCache) {
  const AiModel model = AiModel::qwen17b;
  const AiFileSource file = uris(model).front();
  const ModelCacheManager cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/models");
  struct Case {
    const char* name;
    Fault fault;
    QByteArray content;
    QString sentence;
  };
  const Case cases[] = {
      {"redirect-loop", Fault::redirectLoop, test::ModelHubTestServer::ggufBytes(4096),
       "The model server sent the download round in circles (too many redirects). Try again later."},
      {"empty-gguf", Fault::none, test::ModelHubTestServer::ggufBytes(500'000, 'a', {.tensor = false}),
       "The downloaded file was damaged and has been removed. Try again."},
      {"too-large", Fault::hugeLength, test::ModelHubTestServer::ggufBytes(4096),
       "The server sent far more than this model's size, so the download was stopped and removed."},
  };
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openAiSettings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hub.serve(file, {c.content, false, false, {}});
    hub.setFault(file, c.fault, 100);
    ASSERT_NO_FATAL_FAILURE(tapNamed("heroDownloadButton"));
    ASSERT_TRUE(test::waitUntil([&] { return text("heroFailure") == c.sentence; }, 10000))
        << text("heroFailure").toStdString();
    ASSERT_NE(find("heroDownloadButton"), nullptr) << "the download is offered again";
    EXPECT_EQ(find("heroInUseBadge"), nullptr);
    EXPECT_FALSE(QFileInfo::exists(cache.entryFolder(file))) << "nothing of it is kept";
    EXPECT_EQ(find("heroDeleteButton"), nullptr) << "nothing to delete";
    shoot(QString("ai-settings-hostile-%1-%2.png").arg(c.name, layout()));
  }
}

TEST_P(AiSettingsScreenTest, TheKindSwitchShowsTheSpeechModelsUnderAFilterThatStartsAtAll) {
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openAiSettings());
  ASSERT_NO_FATAL_FAILURE(tapNamed("filterAccurate"));
  QObject* model = find("aiSettingsScreen")->property("model").value<QObject*>();
  ASSERT_NE(model, nullptr);
  const int taskAccurate = int(itemsNamed("rowDownloadButton").size());

  ASSERT_NO_FATAL_FAILURE(tap(findText("Speech recognition")));
  ASSERT_TRUE(test::waitUntil([&] { return model->property("kind").toInt() == 1; }));
  EXPECT_EQ(model->property("tier").toInt(), 0) << "back to All";
  EXPECT_EQ(text("aiKindDescription"),
            "Turns your voice into text on the device. Without this model there is no microphone button.");
  EXPECT_EQ(itemsNamed("meterBar").size(), 2 * ofKind(AiModelKind::speech).size())
      << "two meters on the card and on each row";
  EXPECT_GT(taskAccurate, 0);
  // Every knob stays on its bar, whatever the score (0 at the left end, 100 at the right).
  for (QQuickItem* knob : itemsNamed("meterKnob")) {
    EXPECT_GE(knob->x(), 0);
    EXPECT_LE(knob->x(), knob->parentItem()->width() - 16);
  }
  ASSERT_NO_FATAL_FAILURE(shootBoth("speech"));

  // Each model's "tier · size · licence" is one line of 12.5 px, cut with an ellipsis where it does not fit.
  const std::vector<QQuickItem*> details = itemsNamed("aiModelDetails");
  ASSERT_FALSE(details.empty());
  const double dpi = window.screen()->logicalDotsPerInchY();
  for (QQuickItem* line : details) {
    EXPECT_NEAR(line->property("font").value<QFont>().pointSizeF() * dpi / 72, 12.5, 0.01);
    EXPECT_EQ(line->property("lineCount").toInt(), 1) << line->property("text").toString().toStdString();
  }
  if (mobile()) {
    EXPECT_TRUE(std::any_of(details.begin(), details.end(), [](QQuickItem* line) {
      return line->property("truncated").toBool();
    })) << "the longest lines are elided on a phone's width";
  }
}

// Tab down the whole screen and back up: every control it reaches is in sight, clear of the title bar.
TEST_P(AiSettingsScreenTest, TabKeepsTheFocusedControlInSight) {
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openAiSettings());
  QQuickItem* flick = find("aiSettingsFlickable");
  const double top = find("aiSettingsTitleBar")->height();
  // The screen scrolls inside the dialog or page it fills: what shows is the part of it inside the window too.
  const QRectF window(0, 0, this->window.width(), this->window.height());
  ASSERT_TRUE(tabTo("aiKindSwitch"));
  int reachedRows = 0;
  for (const bool forward : {true, false}) {
    for (int i = 0; i < 60; ++i) {
      press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
      QQuickItem* item = focused();
      if (!focusIn("aiSettingsScreen")) break;
      if (!isInside(item, "aiSettingsFlickable")) continue;
      settle(50);
      const QRectF shown = item->mapRectToItem(flick, QRectF(0, 0, item->width(), item->height()));
      EXPECT_GE(shown.top(), top - 1) << item->objectName().toStdString() << " under the title bar";
      EXPECT_LE(shown.bottom(), flick->height() + 1) << item->objectName().toStdString() << " below the fold";
      EXPECT_TRUE(window.contains(sceneRect(item))) << item->objectName().toStdString() << " outside the window";
      if (isInside(item, "aiOtherModels")) ++reachedRows;
    }
  }
  EXPECT_GT(reachedRows, 4) << "the rows' buttons are on the Tab chain";
}

INSTANTIATE_TEST_SUITE_P(Layouts, AiSettingsScreenTest, ::testing::Values(1280, 420),
                         [](const ::testing::TestParamInfo<int>& layout) {
                           return layout.param < 600 ? std::string("Mobile") : std::string("Desktop");
                         });

}  // namespace

namespace {
// Closing the screen while the theme's colours animate, again and again at different points of the animation:
// its many buttons once took the theme's style as a map on every frame, which crashed Qt's binding write.
class AiSettingsCloseTest : public test::AppMainFixture {};
TEST_F(AiSettingsCloseTest, ClosingDuringTheThemeChangeDoesNotCrash) {
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en"));
  for (int round = 0; round < 12; ++round) {
    ASSERT_NO_FATAL_FAILURE(openShellPage("settings"));
    QQuickItem* row = waitFor("aiAssistantRow");
    ASSERT_NE(row, nullptr);
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(row));
    ASSERT_NO_FATAL_FAILURE(tap(row));
    ASSERT_NE(waitFor("aiSettingsScreen"), nullptr);
    settle(100);
    ASSERT_NO_FATAL_FAILURE(setDark(round % 2 == 0));
    settle(20 + 15 * round);
    press(Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return find("aiSettingsScreen") == nullptr; }));
    settle(300);
  }
}
}  // namespace
