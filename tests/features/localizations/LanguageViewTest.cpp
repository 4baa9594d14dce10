#include "FakeLocaleStorage.h"
#include "features/localizations/notifiers/LocaleChanger.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace vellora {
namespace {

using test::FakeLocaleStorage;

// The picker as QML draws it, in a real (offscreen) window.
class LanguageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage.values["locale"] = QString("en");
    changer = std::make_unique<LocaleChanger>(storage);
    engine.addImportPath("qrc:/");
    changer->attachTo(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import Vellora
        ApplicationWindow {
            width: 1280; height: 720; visible: true
            property alias picker: picker
            LanguageView { id: picker; desktop: true }
        })",
                      QUrl("qrc:/LanguageViewTest.qml"));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    picker = window->property("picker").value<QObject*>();
    ASSERT_NE(picker, nullptr);
    QMetaObject::invokeMethod(picker, "open");
    QCoreApplication::processEvents();
  }

  template <typename T = QQuickItem>
  T* child(const char* name) {
    return window->contentItem()->window()->findChild<T*>(name);
  }

  QString title() { return child("languageTitle")->property("text").toString(); }

  FakeLocaleStorage storage;
  std::unique_ptr<LocaleChanger> changer;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QObject* picker = nullptr;
};

TEST_F(LanguageViewTest, OpensOnTheCurrentRowAsADialogOfFixedSize) {
  EXPECT_TRUE(picker->property("opened").toBool() || picker->property("visible").toBool());
  EXPECT_EQ(picker->property("width").toInt(), 400);
  EXPECT_EQ(picker->property("height").toInt(), 300);
  EXPECT_EQ(title(), "Language");
  EXPECT_EQ(child("languageWheel")->property("currentIndex").toInt(), 0);
  EXPECT_EQ(child("languageWheel")->property("count").toInt(), 7);
  // For review: the picker as drawn, beside the test binary.
  window->grabWindow().save(QCoreApplication::applicationDirPath() + "/LanguageView.png");
}

TEST_F(LanguageViewTest, MovingTheWheelSwitchesTheLocaleAndTheTitleFollows) {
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
  QMetaObject::invokeMethod(picker, "close");
  QCoreApplication::processEvents();
  EXPECT_EQ(changer->localeText(), "en");
}

}  // namespace
}  // namespace vellora

// Qt Quick needs a GUI application; the shared test main only makes a core one.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
