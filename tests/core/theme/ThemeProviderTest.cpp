#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include "FailOnQmlWarnings.h"
#include "TestHelpers.h"
#include "core/theme/TextTone.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeScope.h"
#include "core/ui/AppButtonModel.h"
#include "fakes/ThemeTestSupport.h"

using namespace vellora;

namespace {

class ThemeProviderTest : public ::testing::Test {
 protected:
  std::shared_ptr<test::MemoryStorage> storage = std::make_shared<test::MemoryStorage>();
  std::shared_ptr<test::FakeBrightnessSource> desktop = std::make_shared<test::FakeBrightnessSource>();
  ThemeScope scope{std::make_shared<ThemeRepository>(storage, desktop)};
};

TEST_F(ThemeProviderTest, PublishesRolesAndFollowsToggles) {
  ThemeProvider provider(&scope);
  provider.setAnimationDuration(0);
  QSignalSpy changed(&provider, &ThemeProvider::colorsChanged);
  EXPECT_FALSE(provider.dark());
  EXPECT_EQ(provider.surface().rgba(), 0xFFF4F4F4u);
  EXPECT_EQ(provider.buttons()["danger"].toMap()["background"].value<QColor>().rgba(), 0xFFD93A2Eu);
  EXPECT_EQ(provider.colorScheme()["primary"].value<QColor>().rgba(), 0xFF2FA866u);
  EXPECT_EQ(provider.fontFamily(), "Reqular");
  EXPECT_EQ(provider.semiBoldFamily(), "SemiBold");
  EXPECT_EQ(provider.textStyles()["bodyMedium"].toMap()["size"].toDouble(), 14);

  provider.toggleTheme();
  ASSERT_TRUE(test::waitUntil([&] { return provider.dark(); }));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(provider.surface().rgba(), 0xFF2C2C2Cu);
  EXPECT_EQ(provider.buttons()["primary"].toMap()["shadow"].value<QColor>().rgba(), 0xFF6E6E6Eu);
  EXPECT_EQ(provider.displayedTheme().brightness, Brightness::dark);
}

TEST_F(ThemeProviderTest, AButtonWearsItsTypesStyleThroughAThemeChange) {
  ThemeProvider provider(&scope);
  provider.setAnimationDuration(0);
  AppButtonModel button;
  button.setType(AppButtonType::danger);
  button.setTheme(&provider);
  EXPECT_EQ(button.style(), AppButtonThemeExtension::light().danger);
  button.setType(AppButtonType::ghost);
  EXPECT_EQ(button.style(), AppButtonThemeExtension::light().ghost);
  provider.toggleTheme();
  ASSERT_TRUE(test::waitUntil([&] { return provider.dark(); }));
  EXPECT_EQ(button.style(), AppButtonThemeExtension::dark().ghost);
  EXPECT_EQ(button.foreground(), AppButtonThemeExtension::dark().ghost.foreground);
}

TEST_F(ThemeProviderTest, ListsTextStylesByRoleAndTonesByColourRole) {
  ThemeProvider provider(&scope);
  const QVariantList styles = provider.textStyleList();
  ASSERT_EQ(styles.size(), kTextRoleCount);
  const QVariantMap small = styles[TextRole::BodySmall].toMap();
  EXPECT_EQ(small["role"].toString(), "bodySmall");
  EXPECT_EQ(small["size"].toDouble(), 12);
  EXPECT_EQ(small["weight"].toInt(), 400);
  EXPECT_EQ(small["family"].toString(), "Reqular");
  EXPECT_EQ(styles[TextRole::Badge].toMap()["family"].toString(), "SemiBold");
  EXPECT_EQ(provider.textStyles()["badge"], styles[TextRole::Badge]);

  struct Row {
    TextTone::Tone tone;
    QRgb light;
  };
  const Row rows[] = {{TextTone::Normal, 0xFF131112},
                      {TextTone::Secondary, 0xFFC8C8C8},
                      {TextTone::Hint, 0xFFB7B7B7},
                      {TextTone::Inverse, 0xFFFFFFFF},
                      {TextTone::AppBar, 0xFF131112}};
  const QVariantList tones = provider.textTones();
  ASSERT_EQ(tones.size(), kTextToneCount);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tone);
    EXPECT_EQ(tones[row.tone].value<QColor>().rgba(), row.light);
  }
  EXPECT_EQ(tones[TextTone::Error].value<QColor>(), provider.colorScheme()["error"].value<QColor>());
  EXPECT_EQ(tones[TextTone::OnSurface].value<QColor>(), provider.colorScheme()["onSurface"].value<QColor>());
}

TEST_F(ThemeProviderTest, AnswersBreakpointsForWindowWidths) {
  ThemeProvider provider(&scope);
  EXPECT_EQ(provider.breakpoint(899.9), "mobile");
  EXPECT_EQ(provider.breakpoint(900), "desktop");
  EXPECT_FALSE(provider.isDesktop(899));
  EXPECT_TRUE(provider.isDesktop(900));
}

TEST_F(ThemeProviderTest, QmlSeesTheSingletonOnlyWithAnAttachedScope) {
  const QByteArray source =
      "import QtQml\nimport Vellora\nQtObject { property bool dark: ThemeProvider.dark;"
      " property string breakpoint: ThemeProvider.breakpoint(900) }";
  {
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    ThemeProvider::attach(engine, scope);
    QQmlComponent component(&engine);
    component.setData(source, QUrl("qrc:/ThemeProviderProbe.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("dark").toBool(), false);
    EXPECT_EQ(object->property("breakpoint").toString(), "desktop");
  }
  // Without a scope the probe's bindings fail, as they should.
  const test::ExpectedQmlWarnings expected;
  QQmlEngine engine;
  engine.addImportPath("qrc:/");
  QQmlComponent component(&engine);
  component.setData(source, QUrl("qrc:/ThemeProviderProbe.qml"));
  std::unique_ptr<QObject> object(component.create());
  EXPECT_FALSE(object && object->property("breakpoint").toString() == "desktop");
}

}  // namespace
