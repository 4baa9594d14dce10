#pragma once

#include <QLibrary>
#include <QString>

#include "core/platform/ModuleHost.h"

namespace vellora::runner {

// Loads the application module and finds its entry point.
class ModuleLoader {
 public:
  // "libapp.so" inside the "data" folder that ships beside the program.
  [[nodiscard]] static QString defaultModulePath();

  // Loads the library; on failure returns null and `error()` says why. The library stays loaded for the
  // whole run.
  ModuleEntryFunction load(const QString& modulePath);
  [[nodiscard]] const QString& error() const { return error_; }

 private:
  QLibrary library_;
  QString error_;
};

}  // namespace vellora::runner
