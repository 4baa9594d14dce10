#include "core/theme/AppFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <future>
#include <mutex>
#include <stdexcept>

#include "core/theme/AppTheme.h"

namespace vellora {

namespace {

// The families that a face's file names: the typographic family first ("Inter"), then, for a weight other than
// regular, its legacy family ("Inter Semi Bold") that holds that one face alone.
QStringList loadFace(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot read the font " + resource.toStdString());
  const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) throw std::runtime_error("Cannot load the font " + resource.toStdString());
  return families;
}

// The families of both faces, once registered.
struct RegisteredFaces {
  QStringList regular;
  QStringList semiBold;
};

RegisteredFaces registerFaces() {
  return {loadFace(regularFontFace().resource), loadFace(semiBoldFontFace().resource)};
}

std::shared_future<RegisteredFaces>& registration() {
  static std::shared_future<RegisteredFaces> registered;
  return registered;
}

}  // namespace

const AppFontFace& regularFontFace() {
  static const AppFontFace face{QString::fromLatin1(kRegularFontFamily), QStringLiteral(":/fonts/Inter-Regular.otf")};
  return face;
}

const AppFontFace& semiBoldFontFace() {
  static const AppFontFace face{QString::fromLatin1(kSemiBoldFontFamily), QStringLiteral(":/fonts/Inter-SemiBold.otf")};
  return face;
}

void startRegisteringAppFonts() {
  static std::once_flag once;
  std::call_once(once, [] { registration() = std::async(std::launch::async, registerFaces).share(); });
}

void installAppFonts() {
  static bool installed = false;
  if (installed) return;
  startRegisteringAppFonts();
  const RegisteredFaces faces = registration().get();
  const QStringList& regular = faces.regular;
  const QStringList& semiBold = faces.semiBold;
  // Both files share the typographic family, so the regular family finds the semi-bold face for the kit's
  // DemiBold texts; the semi-bold family goes to the family of that face alone, so its texts never fall back
  // to the regular face.
  // The emoji family comes next in both, so that a glyph Inter lacks is looked for there before fontconfig
  // offers its own fallbacks (a monochrome symbol font, or none).
  const QString emoji = QString::fromLatin1(kEmojiFontFamily);
  QFont::insertSubstitutions(regularFontFace().family, {regular.first(), emoji});
  QFont::insertSubstitutions(semiBoldFontFace().family, {semiBold.last(), emoji});

  QFont defaultFont = QGuiApplication::font();
  defaultFont.setFamilies({regularFontFace().family});
  QGuiApplication::setFont(defaultFont);
  installed = true;
}

}  // namespace vellora
