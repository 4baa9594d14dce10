#include "RunnerRules.h"

#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace vellora::runner {

std::string convertArgument(const char* argument) {
  if (argument == nullptr) return {};
  QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(QByteArrayView(argument));
  if (decoder.hasError()) return {};
  if (text.size() > kMaxArgumentLength) {
    text.truncate(kMaxArgumentLength);
    // Never leave half of a surrogate pair at the cut.
    if (text.back().isHighSurrogate()) text.chop(1);
  }
  return text.toStdString();
}

std::vector<std::string> moduleArguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  if (argc <= 1 || argv == nullptr) return arguments;
  arguments.reserve(std::size_t(argc - 1));
  for (int i = 1; i < argc; ++i) arguments.push_back(convertArgument(argv[i]));
  return arguments;
}

QRect scaledWindowRect(QPoint origin, QSize size, double dpi) {
  const double scale = dpi / kBaseDpi;
  const auto scaled = [scale](int value) { return int(std::trunc(value * scale)); };
  return {scaled(origin.x()), scaled(origin.y()), scaled(size.width()), scaled(size.height())};
}

QRect fittedWindowRect(QRect window, QRect available, int margin) {
  if (!available.isValid()) return window;
  const auto room = [margin](int length) { return length > 2 * margin ? length - 2 * margin : length; };
  const QSize size(std::min(window.width(), room(available.width())),
                   std::min(window.height(), room(available.height())));
  // Along one axis: the window's own place when it lies inside the margins, else the nearest place that does
  // (the margin shrinks where the window leaves less room).
  const auto place = [margin](int at, int length, int start, int span) {
    const int inset = std::min(margin, (span - length) / 2);
    return std::clamp(at, start + inset, start + span - length - inset);
  };
  return {place(window.x(), size.width(), available.x(), available.width()),
          place(window.y(), size.height(), available.y(), available.height()), size.width(), size.height()};
}

std::optional<bool> darkTitleBarFor(std::optional<unsigned> colorScheme) {
  if (!colorScheme) return std::nullopt;
  return *colorScheme == 1;
}

PlatformChoice choosePlatform(const DisplayEnvironment& environment) {
  if (!environment.qpaPlatform.isEmpty()) return {};
  if (!environment.x11Display.isEmpty() && environment.x11Answers && environment.xcbPluginInstalled)
    return {QStringLiteral("xcb"), {}};
  if (!environment.waylandDisplay.isEmpty() && environment.waylandAnswers && environment.waylandPluginInstalled)
    return {QStringLiteral("wayland"), {}};
  if (environment.x11Display.isEmpty() && environment.waylandDisplay.isEmpty())
    return {{}, QStringLiteral("no display (set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen)")};
  QStringList reasons;
  if (!environment.x11Display.isEmpty()) {
    reasons << (environment.x11Answers
                    ? QStringLiteral("the X11 display %1 needs Qt's xcb platform plugin, which is not installed")
                    : QStringLiteral("the X11 display %1 does not answer"))
                   .arg(environment.x11Display);
  }
  if (!environment.waylandDisplay.isEmpty()) {
    reasons << (environment.waylandAnswers
                    ? QStringLiteral("the Wayland display %1 needs Qt's Wayland platform plugin (package qt6-wayland)")
                    : QStringLiteral("the Wayland display %1 does not answer"))
                   .arg(environment.waylandDisplay);
  }
  return {{}, reasons.join(QStringLiteral("; "))};
}

}  // namespace vellora::runner
