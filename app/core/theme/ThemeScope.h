#pragma once

#include <QFuture>
#include <QObject>
#include <memory>

#include "core/theme/AppTheme.h"
#include "core/theme/ThemeRepository.h"

namespace vellora {

// Holds the theme on screen for the whole application. It starts with the desktop's present brightness (so the
// first frame matches the desktop), then applies the stored choice as soon as it is read, and changes again only
// on toggleTheme(); a later change of the desktop's setting does not move it. Start-up never waits for the
// desktop: one that has not answered yet counts as light, and its first answer, whenever it comes, stands in for
// the brightness at start (it shows unless a choice is stored).
class ThemeScope : public QObject {
  Q_OBJECT

 public:
  explicit ThemeScope(std::shared_ptr<ThemeRepository> repository, QObject* parent = nullptr);

  [[nodiscard]] const std::shared_ptr<const AppTheme>& theme() const { return theme_; }
  [[nodiscard]] ThemeRepository& repository() const { return *repository_; }

  // Switches between light and dark through the repository. Callers need not wait; the future finishes once the
  // new theme is in place, and a failed write leaves the theme as it was (and is logged).
  QFuture<void> toggleTheme();

 signals:
  // The theme changed; read theme().
  void themeChanged();

 private:
  void applyCurrentTheme();
  void setTheme(std::shared_ptr<const AppTheme> theme);

  std::shared_ptr<ThemeRepository> repository_;
  std::shared_ptr<const AppTheme> theme_;
};

}  // namespace vellora
