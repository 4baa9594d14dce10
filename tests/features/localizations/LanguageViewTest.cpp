#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <stdexcept>

#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/ThemeTestSupport.h"
#include "features/localizations/notifiers/LocaleChanger.h"

namespace vellora {
namespace {

using test::FakeLocaleStorage;

// The picker as the kit draws it, presented through the window's modal host in a real (offscreen) window.
class LanguageViewTest : public ::testing::Test {
 protected:
  LanguageViewTest()
      : themeScope(std::make_shared<ThemeRepository>(std::make_shared<test::MemoryStorage>(),
                                                     std::make_shared<test::FakeBrightnessSource>())) {}

  void SetUp() override { storage.values["locale"] = QString("en"); }

  // Opens the picker in a window `width` px wide; returns its route.
  QObject* open(int width) {
    changer = std::make_unique<LocaleChanger>(storage);
    engine.addImportPath("qrc:/");
    ThemeProvider::attach(engine, themeScope);
    changer->attachTo(engine);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
        import QtQuick
        import Vellora
        Window {
            width: %1; height: 720; visible: true
            property alias languageView: languageView
            LanguageView { id: languageView }
            AppModalHost { width: %1; height: 720 }
        })")
                          .arg(width)
                          .toUtf8(),
                      QUrl("qrc:/LanguageViewTest.qml"));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (window == nullptr) {
      ADD_FAILURE() << component.errorString().toStdString();
      return nullptr;
    }
    QObject* view = window->property("languageView").value<QObject*>();
    QVariant route;
    QMetaObject::invokeMethod(view, "view", Q_RETURN_ARG(QVariant, route));
    QCoreApplication::processEvents();
    return route.value<QObject*>();
  }

  // An item of the window by object name; a missing one fails the test instead of crashing it.
  QQuickItem* child(const char* name) {
    auto* item = window->findChild<QQuickItem*>(name);
    if (item == nullptr) throw std::runtime_error(std::string("no item named ") + name);
    return item;
  }
  bool has(const char* name) { return window->findChild<QQuickItem*>(name) != nullptr; }
  QString title() { return child("languageTitleBar")->property("title").toString(); }

  ThemeScope themeScope;
  FakeLocaleStorage storage;
  std::unique_ptr<LocaleChanger> changer;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
};

TEST_F(LanguageViewTest, OpensOnTheCurrentRowAsADialogOfFixedSizeOnTheDesktop) {
  QObject* route = open(1280);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->property("form").toString(), "dialog");
  QQuickItem* panel = child("modalPanel");
  EXPECT_EQ(panel->width(), 400);
  EXPECT_EQ(panel->height(), 300);
  EXPECT_EQ(title(), "Language");
  EXPECT_EQ(child("languageWheel")->property("currentIndex").toInt(), 0);
  EXPECT_EQ(child("languageWheel")->property("count").toInt(), 7);
}

TEST_F(LanguageViewTest, OpensAsASheetAsHighAsItsContentOnMobile) {
  storage.values["locale"] = QString("ru_CAT");
  QObject* route = open(600);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->property("form").toString(), "bottomSheet");
  EXPECT_EQ(child("modalPanel")->width(), 600);
  // The title bar (56 px and its divider) and the 200-px wheel.
  EXPECT_EQ(child("languagePicker")->height(), 57 + 200);
  EXPECT_EQ(child("languageWheel")->property("currentIndex").toInt(), 6);
  EXPECT_EQ(changer->localeText(), "ru_CAT") << "opening the picker switches nothing";
}

TEST_F(LanguageViewTest, MovingTheWheelSwitchesTheLocaleAndTheTitleFollows) {
  ASSERT_NE(open(1280), nullptr);
  QQuickItem* wheel = child("languageWheel");
  QStringList titles;
  for (int row = 1; row <= 3; ++row) {
    wheel->setProperty("currentIndex", row);
    titles.append(title());
  }
  EXPECT_EQ(titles, (QStringList{"Язык", "Тіл", "Idioma"}));
  EXPECT_EQ(changer->localeText(), "es");
  EXPECT_EQ(storage.getString("locale"), "es");
}

TEST_F(LanguageViewTest, ClosingOnlyCloses) {
  QObject* route = open(1280);
  ASSERT_NE(route, nullptr);
  QMetaObject::invokeMethod(route, "dismiss");
  QCoreApplication::processEvents();
  EXPECT_EQ(changer->localeText(), "en");
  // The frame goes with the next turn of the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(has("languagePicker"));
}

}  // namespace
}  // namespace vellora

// Qt Quick needs a GUI application; the shared test main only makes a core one.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
