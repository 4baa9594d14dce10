#pragma once

#include <QObject>
#include <optional>

namespace vellora {

// The desktop's light/dark preference as the XDG portal's "color-scheme" number (0 no preference, 1 dark,
// 2 light). The runner's title bar and the application's theme both follow it; tests put fakes here.
class SystemColorScheme : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Begins reading and following the desktop's setting. Returns at once; the answer comes later as `changed`.
  virtual void start() {}
  // The last known value; absent until the desktop has answered, or when it has no such setting.
  [[nodiscard]] virtual std::optional<unsigned> colorScheme() const = 0;

 signals:
  // The value was read for the first time or the user changed it.
  void changed();
};

}  // namespace vellora
