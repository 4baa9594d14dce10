#pragma once

#include <QString>

namespace vellora {

// The application's version information, read once at start-up from the application object (which the runner
// names "com.orvane" / "Vellora", with the version of the build's project()).
struct PackageInfo {
  QString appName;
  QString packageName;
  QString version;
  // The build number: the last component of the version, "3" for "1.2.3".
  QString buildNumber;

  [[nodiscard]] static PackageInfo fromApplication();

  friend bool operator==(const PackageInfo&, const PackageInfo&) = default;
};

}  // namespace vellora
