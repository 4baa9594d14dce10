/*
 * Runs the kit's QML tests with a setup object that owns the theme scope and the locale changer
 * and attaches both to the engine, with storage held in memory.
 */
#include <QQmlEngine>

#include "QuickTestMain.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "fakes/ThemeTestSupport.h"
#include "features/localizations/notifiers/LocaleChanger.h"

using namespace vellora;

// Gives every QML test engine the application module, a theme that starts light and follows toggles, and the
// English texts.
class KitQmlSetup : public QObject {
  Q_OBJECT

 public:
  KitQmlSetup()
      : scope_(std::make_shared<ThemeRepository>(std::make_shared<test::MemoryStorage>(),
                                                 std::make_shared<test::FakeBrightnessSource>())) {
    // Written before the changer is made, so the locale is there whenever the changer reads it.
    localeStorage_.strings["locale"] = "en";
    localeChanger_ = std::make_unique<LocaleChanger>(localeStorage_);
  }

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath("qrc:/");
    ThemeProvider::attach(*engine, scope_);
    localeChanger_->attachTo(*engine);
  }

 private:
  ThemeScope scope_;
  // Declared before the changer that is built on it, so it is destroyed after it.
  test::MemoryStorage localeStorage_;
  std::unique_ptr<LocaleChanger> localeChanger_;
};

VELLORA_QUICK_TEST_MAIN(KitQml, KitQmlSetup)

#include "KitQmlTestMain.moc"
