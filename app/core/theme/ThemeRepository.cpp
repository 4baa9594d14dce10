#include "core/theme/ThemeRepository.h"

#include <QFuture>

#include "core/storage/PreferenceStore.h"
#include "core/theme/ThemeLogging.h"
#include "core/utils/Futures.h"

namespace vellora {

ThemeRepository::ThemeRepository(std::shared_ptr<LocaleStorage> storage, std::shared_ptr<SystemBrightnessSource> system)
    : storage_(std::move(storage)), system_(std::move(system)) {}

Brightness ThemeRepository::getSystemBrightness() const { return system_->brightness(); }

std::shared_ptr<const AppTheme> ThemeRepository::initialTheme() const { return themeFor(getSystemBrightness()); }

Brightness ThemeRepository::currentBrightness() const {
  std::optional<bool> stored;
  try {
    stored = storage_->getBool(QString::fromLatin1(kIsDarkModeKey));
  } catch (const PreferenceTypeError& error) {
    // A value of another type is no choice: follow the desktop until the next toggle writes a proper bool.
    qCWarning(lcTheme).noquote() << error.what() << "- following the desktop's colour scheme";
  }
  if (!stored) return getSystemBrightness();
  return *stored ? Brightness::dark : Brightness::light;
}

QFuture<Brightness> ThemeRepository::getCurrentBrightness() const { return readyFuture(currentBrightness()); }

QFuture<std::shared_ptr<const AppTheme>> ThemeRepository::getCurrentTheme() const {
  return readyFuture(themeFor(currentBrightness()));
}

QFuture<std::shared_ptr<const AppTheme>> ThemeRepository::toggleTheme() {
  const bool wasDark = currentBrightness() == Brightness::dark;
  return storage_->setBool(QString::fromLatin1(kIsDarkModeKey), !wasDark).then(QtFuture::Launch::Sync, [wasDark] {
    return wasDark ? lightTheme() : darkTheme();
  });
}

}  // namespace vellora
