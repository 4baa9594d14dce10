#include "core/theme/ThemeProvider.h"

#include <QGuiApplication>
#include <QQmlEngine>

#include "core/theme/AppButtonThemeExtension.h"
#include "core/theme/AppFonts.h"
#include "core/theme/CustomColors.h"
#include "core/theme/MyBreakpoints.h"
#include "core/theme/ThemeLogging.h"
#include "core/theme/ThemeScope.h"

namespace vellora {

namespace {

constexpr const char* kScopeProperty = "_vellora_themeScope";

QVariantMap styleMap(const AppButtonTypeStyle& style) {
  return {{"background", style.background}, {"foreground", style.foreground}, {"shadow", style.shadow}};
}

}  // namespace

ThemeProvider::ThemeProvider(ThemeScope* scope, QObject* parent)
    : QObject(parent), scope_(scope), from_(*scope->theme()), to_(*scope->theme()), displayed_(*scope->theme()) {
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) { show(t.toDouble()); });
  connect(scope, &ThemeScope::themeChanged, this, &ThemeProvider::onThemeChanged);
}

void ThemeProvider::attach(QQmlEngine& engine, ThemeScope& scope) {
  // Start-up and every test that hosts the kit come through here: the families then draw Inter, not the fallback.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) installAppFonts();
  engine.setProperty(kScopeProperty, QVariant::fromValue<QObject*>(&scope));
}

ThemeProvider* ThemeProvider::create(QQmlEngine* qmlEngine, QJSEngine*) {
  auto* scope = qobject_cast<ThemeScope*>(qmlEngine->property(kScopeProperty).value<QObject*>());
  if (!scope) {
    qCCritical(lcTheme,
               "ThemeProvider used in an engine without a ThemeScope: call ThemeProvider::attach() before loading");
    return nullptr;
  }
  return new ThemeProvider(scope);
}

void ThemeProvider::onThemeChanged() {
  from_ = displayed_;
  to_ = *scope_->theme();
  animation_.stop();
  if (animationDuration_ <= 0) {
    show(1.0);
    return;
  }
  animation_.setDuration(animationDuration_);
  animation_.start();
}

void ThemeProvider::show(double t) {
  displayed_ = t >= 1.0 ? to_ : AppTheme::lerp(from_, to_, t);
  emit colorsChanged();
}

void ThemeProvider::setAnimationDuration(int milliseconds) {
  if (milliseconds == animationDuration_) return;
  animationDuration_ = milliseconds;
  emit animationDurationChanged();
}

bool ThemeProvider::dark() const { return to_.brightness == Brightness::dark; }
QColor ThemeProvider::background() const { return displayed_.require<CustomColors>().background; }
QColor ThemeProvider::foreground() const { return displayed_.require<CustomColors>().foreground; }
QColor ThemeProvider::surface() const { return displayed_.require<CustomColors>().surface; }
QColor ThemeProvider::secondaryForeground() const { return displayed_.require<CustomColors>().secondaryForeground; }
QColor ThemeProvider::hint() const { return displayed_.require<CustomColors>().hint; }
QColor ThemeProvider::surfaceVariant() const { return displayed_.require<CustomColors>().surfaceVariant; }

QVariantMap ThemeProvider::buttons() const {
  const auto& buttons = displayed_.require<AppButtonThemeExtension>();
  return {{"primary", styleMap(buttons.primary)},
          {"secondary", styleMap(buttons.secondary)},
          {"ghost", styleMap(buttons.ghost)},
          {"danger", styleMap(buttons.danger)}};
}

QVariantMap ThemeProvider::colorScheme() const {
  const ColorScheme& s = displayed_.colorScheme;
  return {{"primary", s.primary}, {"onPrimary", s.onPrimary},
          {"error", s.error},     {"onError", s.onError},
          {"surface", s.surface}, {"onSurface", s.onSurface},
          {"outline", s.outline}, {"dark", s.brightness == Brightness::dark}};
}

QVariantMap ThemeProvider::textStyles() const {
  QVariantMap styles;
  for (const QVariant& style : textStyleList()) styles.insert(style.toMap()["role"].toString(), style);
  return styles;
}

QVariantList ThemeProvider::textStyleList() const {
  QVariantList styles;
  for (const auto& style : displayed_.textStyles) {
    styles.append(QVariantMap{{"role", style.role},
                              {"size", style.fontSize},
                              {"weight", style.fontWeight},
                              {"lineHeight", style.lineHeight},
                              {"family", style.labelFamily ? semiBoldFamily() : fontFamily()}});
  }
  return styles;
}

QVariantList ThemeProvider::textTones() const {
  // In the order of TextTone::Tone.
  return {textColor(),        secondaryForeground(),           hint(), displayed_.colorScheme.error, background(),
          appBarForeground(), displayed_.colorScheme.onSurface};
}

void ThemeProvider::toggleTheme() {
  if (scope_) (void)scope_->toggleTheme();
}

QString ThemeProvider::breakpoint(double windowWidth) const {
  return nameOf(ResponsiveBreakpointTheme<MyBreakpoints>::of(displayed_, windowWidth));
}

bool ThemeProvider::isDesktop(double windowWidth) const {
  return isWide(ResponsiveBreakpointTheme<MyBreakpoints>::of(displayed_, windowWidth));
}

}  // namespace vellora
