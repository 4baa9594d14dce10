#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>

#include "core/theme/AppButtonThemeExtension.h"
#include "core/theme/AppButtonType.h"
#include "core/theme/ThemeProvider.h"
#include "core/ui/PressFeedback.h"

namespace vellora {

// Everything AppButton draws, from its settings and the theme's style of its type.
//
//   AppButtonModel { id: model; type: AppButtonModel.Danger; size: AppButtonModel.Small; hasAction: root.actionable
//                    theme: ThemeProvider }
class AppButtonModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // "primary", "secondary", "ghost" or "danger"; another name is a programming error and draws as primary.
  Q_PROPERTY(Type type READ qmlType WRITE setQmlType NOTIFY changed)
  // "large", "medium" or "small"; another name draws as medium.
  Q_PROPERTY(Size size READ qmlSize WRITE setQmlSize NOTIFY changed)
  // Whether a tap does something (AppButton: a `clicked` handler was given and the button is enabled); without
  // one the button is disabled.
  Q_PROPERTY(bool hasAction READ hasAction WRITE setHasAction NOTIFY changed)
  // A spinner replaces the content and taps are ignored, at full opacity.
  Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY changed)
  // Icon-only square form: as wide as high, no side space.
  Q_PROPERTY(bool isSquare READ isSquare WRITE setIsSquare NOTIFY changed)
  // The theme whose style of the type the button wears, followed through its colour changes in C++: a binding
  // that handed every button the theme's style as a map on each frame of a theme change could crash Qt 6.4 while
  // a dialog full of buttons was being closed.
  Q_PROPERTY(vellora::ThemeProvider* theme READ theme WRITE setTheme NOTIFY changed)
  // Press and hover state; its margins place the body.
  Q_PROPERTY(vellora::PressFeedback* press READ press CONSTANT)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  Q_PROPERTY(double bodyHeight READ bodyHeight NOTIFY changed)
  Q_PROPERTY(double horizontalPadding READ horizontalPadding NOTIFY changed)
  Q_PROPERTY(double fontSize READ fontSize NOTIFY changed)
  // The label's text style (a TextRole): the theme's button style of the size, whose size is fontSize.
  Q_PROPERTY(int textRole READ textRole NOTIFY changed)
  Q_PROPERTY(double iconSize READ iconSize NOTIFY changed)
  Q_PROPERTY(double spinnerSize READ spinnerSize NOTIFY changed)
  Q_PROPERTY(double opacity READ opacity NOTIFY changed)
  // The body fill, with the hover highlight blended in.
  Q_PROPERTY(QColor fill READ fill NOTIFY changed)
  Q_PROPERTY(QColor foreground READ foreground NOTIFY changed)
  Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY changed)
  // Corner radius of the body.
  Q_PROPERTY(double radius READ radius CONSTANT)

 public:
  // The looks and sizes as QML names them (AppButtonModel.Secondary, AppButtonModel.Small), in the order of
  // AppButtonType and AppButtonSize; a misspelt name is an error in QML, never a silent primary.
  enum Type { Primary, Secondary, Ghost, Danger };
  Q_ENUM(Type)
  enum Size { Large, Medium, Small };
  Q_ENUM(Size)

  static constexpr double kRadius = 18;
  static constexpr double kDisabledOpacity = 0.45;
  // White over the fill while hovered and enabled.
  static constexpr double kHoverOverlayOpacity = 0.06;

  explicit AppButtonModel(QObject* parent = nullptr);

  [[nodiscard]] AppButtonType type() const { return type_; }
  [[nodiscard]] QString typeName() const;
  // The name of a type ("primary", ...), which names its style in the theme.
  Q_INVOKABLE static QString nameOfType(vellora::AppButtonModel::Type type);
  [[nodiscard]] Type qmlType() const { return static_cast<Type>(type_); }
  void setQmlType(Type type) { setType(static_cast<AppButtonType>(type)); }
  void setType(AppButtonType type);
  [[nodiscard]] AppButtonSize size() const { return size_; }
  [[nodiscard]] QString sizeName() const;
  [[nodiscard]] Size qmlSize() const { return static_cast<Size>(size_); }
  void setQmlSize(Size size) { setSize(static_cast<AppButtonSize>(size)); }
  void setSize(AppButtonSize size);
  [[nodiscard]] bool hasAction() const { return hasAction_; }
  void setHasAction(bool hasAction);
  [[nodiscard]] bool isLoading() const { return isLoading_; }
  void setIsLoading(bool isLoading);
  [[nodiscard]] bool isSquare() const { return isSquare_; }
  void setIsSquare(bool isSquare);
  [[nodiscard]] ThemeProvider* theme() const { return theme_; }
  void setTheme(ThemeProvider* theme);
  [[nodiscard]] const AppButtonTypeStyle& style() const { return style_; }
  void setStyle(const AppButtonTypeStyle& style);
  [[nodiscard]] PressFeedback* press() { return &press_; }

  [[nodiscard]] bool enabled() const { return hasAction_ && !isLoading_; }
  [[nodiscard]] double bodyHeight() const { return appButtonSizeMetrics(size_).height; }
  [[nodiscard]] double horizontalPadding() const {
    return isSquare_ ? 0 : appButtonSizeMetrics(size_).horizontalPadding;
  }
  [[nodiscard]] double fontSize() const { return appButtonSizeMetrics(size_).fontSize; }
  [[nodiscard]] int textRole() const;
  [[nodiscard]] double iconSize() const { return fontSize() + 4; }
  [[nodiscard]] double spinnerSize() const { return fontSize() + 2; }
  [[nodiscard]] double opacity() const { return enabled() || isLoading_ ? 1.0 : kDisabledOpacity; }
  [[nodiscard]] QColor fill() const;
  [[nodiscard]] QColor foreground() const { return style_.foreground; }
  [[nodiscard]] QColor shadowColor() const { return style_.shadow; }
  [[nodiscard]] static double radius() { return kRadius; }

 signals:
  void changed();

 private:
  void update();
  // The theme's style of the type, while a theme is set.
  void wearTheme();

  AppButtonType type_ = AppButtonType::primary;
  AppButtonSize size_ = AppButtonSize::medium;
  bool hasAction_ = false;
  bool isLoading_ = false;
  bool isSquare_ = false;
  AppButtonTypeStyle style_ = AppButtonThemeExtension::light().primary;
  QPointer<ThemeProvider> theme_;
  PressFeedback press_;
};

}  // namespace vellora
