#pragma once

#include <QFuture>
#include <memory>

#include "core/storage/LocaleStorage.h"
#include "core/theme/AppTheme.h"
#include "core/theme/SystemBrightnessSource.h"

namespace vellora {

// The persisted light/dark choice: the bool preference "isDarkMode" (true dark, false light, absent: follow the
// desktop). Every theme it returns is the shared lightTheme() or darkTheme().
class ThemeRepository {
 public:
  ThemeRepository(std::shared_ptr<LocaleStorage> storage, std::shared_ptr<SystemBrightnessSource> system);

  static constexpr const char* kIsDarkModeKey = "isDarkMode";

  // The desktop's present setting (light while the desktop has not answered).
  [[nodiscard]] Brightness getSystemBrightness() const;
  // The theme of the desktop's present setting, for the first frame.
  [[nodiscard]] std::shared_ptr<const AppTheme> initialTheme() const;
  // The stored choice, or the desktop's present setting without one.
  [[nodiscard]] QFuture<Brightness> getCurrentBrightness() const;
  [[nodiscard]] QFuture<std::shared_ptr<const AppTheme>> getCurrentTheme() const;
  // Stores the opposite of getCurrentBrightness() (not of the theme on screen) and gives its theme once written.
  // A failed write fails the future with the storage's error.
  QFuture<std::shared_ptr<const AppTheme>> toggleTheme();

  [[nodiscard]] const std::shared_ptr<SystemBrightnessSource>& system() const { return system_; }

 private:
  [[nodiscard]] Brightness currentBrightness() const;

  std::shared_ptr<LocaleStorage> storage_;
  std::shared_ptr<SystemBrightnessSource> system_;
};

}  // namespace vellora
