#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QTextLayout>

#include "core/theme/AppFonts.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeScope.h"
#include "fakes/ThemeTestSupport.h"

using namespace vellora;

namespace {

// The fonts come in the way the application and the QML test harnesses get them: by attaching a theme scope.
class AppFontsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static ThemeScope scope{std::make_shared<ThemeRepository>(std::make_shared<test::MemoryStorage>(),
                                                              std::make_shared<test::FakeBrightnessSource>())};
    static QQmlEngine engine;
    engine.addImportPath("qrc:/");
    ThemeProvider::attach(engine, scope);
    engine_ = &engine;
  }

  // The 'head' table tells one font file from every other: its checksum covers the whole file.
  static QByteArray headTableOf(const QString& resource) {
    QFile file(resource);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << resource.toStdString();
    return QRawFont(file.readAll(), 16).fontTable("head");
  }

  static QFont fontOf(const QString& family, QFont::Weight weight) {
    QFont font(family);
    font.setPixelSize(16);
    font.setWeight(weight);
    return font;
  }

  static inline QQmlEngine* engine_ = nullptr;
};

TEST_F(AppFontsTest, ThemeFamiliesResolveToTheirInterFace) {
  struct Case {
    QString family;
    QFont::Weight weight;
    const AppFontFace& face;
    QString style;
  };
  const Case cases[] = {
      {"Reqular", QFont::Normal, regularFontFace(), "Regular"},
      // The kit's DemiBold labels in the regular family take the real semi-bold face, not an emboldened regular.
      {"Reqular", QFont::DemiBold, semiBoldFontFace(), "Semi Bold"},
      {"SemiBold", QFont::Normal, semiBoldFontFace(), "Semi Bold"},
      {"SemiBold", QFont::DemiBold, semiBoldFontFace(), "Semi Bold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family.toStdString() + " at weight " + std::to_string(c.weight));
    const QFont font = fontOf(c.family, c.weight);
    const QFontInfo info(font);
    EXPECT_TRUE(info.family().startsWith("Inter")) << info.family().toStdString();
    EXPECT_EQ(info.styleName(), c.style);
    EXPECT_EQ(QRawFont::fromFont(font).fontTable("head"), headTableOf(c.face.resource));
  }
}

TEST_F(AppFontsTest, TextOfEveryLocaleIsDrawnInInterWithoutFallback) {
  // Portuguese, Spanish, Russian and Kazakh letters beside digits and punctuation: a glyph missing from the face
  // would be drawn by another font, in a glyph run of its own.
  const QString text = QStringLiteral("Configurações · Añadir tarea 12:45 — Настройки, Қазақша тіл: ӘҒҚҢӨҰҮҺІ");
  for (const AppFontFace* face : {&regularFontFace(), &semiBoldFontFace()}) {
    QTextLayout layout(text, fontOf(face->family, QFont::Normal));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs) {
      EXPECT_EQ(run.rawFont().fontTable("head"), headTableOf(face->resource))
          << face->family.toStdString() << " drew " << run.glyphIndexes().size() << " glyphs in "
          << run.rawFont().familyName().toStdString() << " " << run.rawFont().styleName().toStdString();
    }
  }
}

TEST_F(AppFontsTest, QmlTextsDrawTheThemeFaces) {
  QQmlComponent component(engine_);
  component.setData(
      "import QtQuick\nimport Vellora\nItem {\n"
      "  property Text regular: Text { text: 'Vellora'; font.family: ThemeProvider.fontFamily }\n"
      "  property Text label: Text { text: 'Vellora'; font.family: ThemeProvider.semiBoldFamily;"
      " font.weight: Font.DemiBold }\n"
      "  property Text unnamed: Text { text: 'Vellora' }\n"
      "}",
      QUrl("qrc:/AppFontsProbe.qml"));
  std::unique_ptr<QObject> item(component.create());
  ASSERT_TRUE(item) << component.errorString().toStdString();
  const auto styleOf = [&](const char* name) {
    const QObject* text = item->property(name).value<QObject*>();
    return text->property("fontInfo").toMap().value("styleName").toString();
  };
  EXPECT_EQ(styleOf("regular"), "Regular");
  EXPECT_EQ(styleOf("label"), "Semi Bold");
  // A text that names no family gets the application's default font, the regular face.
  EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), "Inter");
  EXPECT_EQ(item->property("unnamed").value<QObject*>()->property("fontInfo").toMap().value("family"), "Inter");
  EXPECT_EQ(styleOf("unnamed"), "Regular");
}

}  // namespace
