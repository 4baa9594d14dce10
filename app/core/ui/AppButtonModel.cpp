#include "core/ui/AppButtonModel.h"

#include <QDebug>

#include "core/theme/ColorMath.h"
#include "core/theme/TextRole.h"

namespace vellora {

AppButtonModel::AppButtonModel(QObject* parent) : QObject(parent) {
  connect(&press_, &PressFeedback::changed, this, &AppButtonModel::changed);
  update();
}

QString AppButtonModel::typeName() const { return nameOfType(qmlType()); }

QString AppButtonModel::nameOfType(Type type) { return toString(static_cast<AppButtonType>(type)).section('.', 1); }

void AppButtonModel::setType(AppButtonType type) {
  if (type == type_) return;
  type_ = type;
  wearTheme();
  update();
}

QString AppButtonModel::sizeName() const { return toString(size_).section('.', 1); }

void AppButtonModel::setSize(AppButtonSize size) {
  if (size == size_) return;
  size_ = size;
  update();
}

void AppButtonModel::setHasAction(bool hasAction) {
  if (hasAction == hasAction_) return;
  hasAction_ = hasAction;
  update();
}

void AppButtonModel::setIsLoading(bool isLoading) {
  if (isLoading == isLoading_) return;
  isLoading_ = isLoading;
  update();
}

void AppButtonModel::setIsSquare(bool isSquare) {
  if (isSquare == isSquare_) return;
  isSquare_ = isSquare;
  update();
}

void AppButtonModel::setTheme(ThemeProvider* theme) {
  if (theme == theme_) return;
  if (theme_) disconnect(theme_, nullptr, this, nullptr);
  theme_ = theme;
  if (theme_) connect(theme_, &ThemeProvider::colorsChanged, this, [this] { wearTheme(); });
  wearTheme();
  emit changed();
}

void AppButtonModel::wearTheme() {
  if (theme_) setStyle(theme_->displayedTheme().require<AppButtonThemeExtension>().style(type_));
}

void AppButtonModel::setStyle(const AppButtonTypeStyle& style) {
  if (style == style_) return;
  style_ = style;
  update();
}

int AppButtonModel::textRole() const {
  switch (size_) {
    case AppButtonSize::large:
      return TextRole::ButtonLarge;
    case AppButtonSize::medium:
      return TextRole::ButtonMedium;
    case AppButtonSize::small:
      return TextRole::ButtonSmall;
  }
  return TextRole::ButtonLarge;
}

QColor AppButtonModel::fill() const {
  if (!press_.hovered() || !enabled()) return style_.background;
  return alphaBlend(QColor::fromRgbF(1, 1, 1, kHoverOverlayOpacity), style_.background);
}

void AppButtonModel::update() {
  press_.setEnabled(enabled());
  press_.setHasShadow(style_.hasShadow());
  emit changed();
}

}  // namespace vellora
