#include "core/theme/ThemeScope.h"

#include <QDebug>

namespace vellora {

ThemeScope::ThemeScope(std::shared_ptr<ThemeRepository> repository, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), theme_(repository_->initialTheme()) {
  // Deferred to the event loop, so the first frame is always drawn with the desktop's brightness.
  QMetaObject::invokeMethod(
      this,
      [this] {
        repository_->getCurrentTheme()
            .then(this, [this](std::shared_ptr<const AppTheme> theme) { setTheme(std::move(theme)); })
            .onFailed(this, [](const std::exception& error) {
              qWarning().noquote() << "Could not read the stored theme:" << error.what();
            });
      },
      Qt::QueuedConnection);
}

QFuture<void> ThemeScope::toggleTheme() {
  return repository_->toggleTheme()
      .then(this, [this](std::shared_ptr<const AppTheme> theme) { setTheme(std::move(theme)); })
      .onFailed(this, [](const std::exception& error) {
        qWarning().noquote() << "Could not store the theme choice:" << error.what();
      });
}

void ThemeScope::setTheme(std::shared_ptr<const AppTheme> theme) {
  if (theme == theme_) return;
  theme_ = std::move(theme);
  emit themeChanged();
}

}  // namespace vellora
