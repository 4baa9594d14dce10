#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include "FailOnQmlWarnings.h"
#include "QmlWarningLog.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeScope.h"
#include "fakes/ThemeTestSupport.h"

using namespace vellora;

namespace {

// What AppText does with a role, a tone or a format that is not the theme's: each is a QML warning naming the
// mistake (the test programs fail on warnings), never a text drawn in some default.
TEST(AppTextTest, WarnsAboutWhatIsNotTheThemes) {
  ThemeScope scope{std::make_shared<ThemeRepository>(std::make_shared<test::MemoryStorage>(),
                                                     std::make_shared<test::FakeBrightnessSource>())};
  struct Case {
    const char* name;
    const char* properties;
    const char* warning;
  };
  const Case cases[] = {
      {"a role number past the table", "role: 999", "no text role 999"},
      {"a misspelt role", "role: TextRole.BodyMediun", "Unable to assign [undefined]"},
      {"a tone number past the table", "tone: 42", "no text tone 42"},
      {"a misspelt tone", "tone: TextTone.Hnt", "Unable to assign [undefined]"},
      {"rich text", "textFormat: Text.RichText", "plain text only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ExpectedQmlWarnings expected;
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    ThemeProvider::attach(engine, scope);
    test::QmlWarningLog log(engine);
    QQmlComponent component(&engine);
    component.setData(
        QByteArray("import QtQuick\nimport Vellora\nAppText { text: \"<b>x</b>\"; ") + c.properties + " }",
        QUrl("qrc:/AppTextProbe.qml"));
    std::unique_ptr<QObject> text(component.create());
    ASSERT_TRUE(text) << component.errorString().toStdString();
    EXPECT_TRUE(log.messages().join('\n').contains(QString::fromLatin1(c.warning)))
        << log.messages().join('\n').toStdString();
    EXPECT_EQ(text->property("textFormat").toInt(), 0) << "stays Text.PlainText";
  }
}

}  // namespace
