#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Needs VELLORA_SCREENSHOT_DIR, the build's screenshots folder, defined by the test target.
namespace vellora::test {

// Screenshots are for a person to look at, so a plain run takes none: set VELLORA_SCREENSHOTS=1 to write them
// into the build's screenshots folder, or to a folder's path to write them there.
[[nodiscard]] inline QString screenshotFolder() {
  const QString wanted = qEnvironmentVariable("VELLORA_SCREENSHOTS");
  if (wanted.isEmpty() || wanted == "0") return {};
  return wanted == "1" ? QString(VELLORA_SCREENSHOT_DIR) : wanted;
}

inline void saveScreenshot(const QImage& image, const QString& name) {
  const QString folder = screenshotFolder();
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  image.save(folder + "/" + name);
}

}  // namespace vellora::test
