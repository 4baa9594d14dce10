#include "ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>

namespace vellora::runner {

QString ModuleLoader::defaultModulePath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("data/libapp.so");
}

ModuleEntryFunction ModuleLoader::load(const QString& modulePath) {
  library_.setFileName(modulePath);
  if (!library_.load()) {
    error_ = "Cannot load the application module " + modulePath + ": " + library_.errorString();
    return nullptr;
  }
  auto entry = reinterpret_cast<ModuleEntryFunction>(library_.resolve(kModuleEntryPoint));
  if (entry == nullptr) {
    error_ = "The application module " + modulePath + " has no entry point " + kModuleEntryPoint;
  }
  return entry;
}

}  // namespace vellora::runner
