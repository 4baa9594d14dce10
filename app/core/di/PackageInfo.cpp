/*
 * Derives the package information from the application object, whose names and version must be set
 * beforehand.
 */
#include "core/di/PackageInfo.h"

#include <QCoreApplication>

namespace vellora {

PackageInfo PackageInfo::fromApplication() {
  const QString version = QCoreApplication::applicationVersion();
  const QString organization = QCoreApplication::organizationName();
  const QString name = QCoreApplication::applicationName();
  // Organization "org.x" and name "App" give "org.x.app"; without an organization the name keeps
  // its case.
  return PackageInfo{
      .appName = name,
      .packageName = organization.isEmpty() ? name : organization + QLatin1Char('.') + name.toLower(),
      .version = version,
      .buildNumber = version.section(QLatin1Char('.'), -1),
  };
}

}  // namespace vellora
