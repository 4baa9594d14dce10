#include "core/theme/ThemeScope.h"

#include "core/theme/ThemeLogging.h"

namespace vellora {

ThemeScope::ThemeScope(std::shared_ptr<ThemeRepository> repository, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), theme_(repository_->initialTheme()) {
  // Deferred to the event loop, so the first frame is always drawn with the desktop's brightness.
  QMetaObject::invokeMethod(this, &ThemeScope::applyCurrentTheme, Qt::QueuedConnection);
  // A desktop that answers only after start-up: its first answer stands in for the brightness at start, so the
  // theme follows it unless a choice is stored (a toggle stores one). Later changes of the desktop move nothing.
  SystemBrightnessSource& desktop = *repository_->system();
  if (!desktop.hasAnswered()) {
    connect(&desktop, &SystemBrightnessSource::answered, this, &ThemeScope::applyCurrentTheme,
            Qt::SingleShotConnection);
  }
}

void ThemeScope::applyCurrentTheme() {
  repository_->getCurrentTheme()
      .then(this, [this](std::shared_ptr<const AppTheme> theme) { setTheme(std::move(theme)); })
      .onFailed(this, [](const std::exception& error) {
        qCWarning(lcTheme).noquote() << "Could not read the stored theme:" << error.what();
      });
}

QFuture<void> ThemeScope::toggleTheme() {
  return repository_->toggleTheme()
      .then(this, [this](std::shared_ptr<const AppTheme> theme) { setTheme(std::move(theme)); })
      .onFailed(this, [](const std::exception& error) {
        qCWarning(lcTheme).noquote() << "Could not store the theme choice:" << error.what();
      });
}

void ThemeScope::setTheme(std::shared_ptr<const AppTheme> theme) {
  if (theme == theme_) return;
  theme_ = std::move(theme);
  emit themeChanged();
}

}  // namespace vellora
