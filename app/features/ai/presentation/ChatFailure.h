#pragma once

#include <QString>
#include <exception>

namespace vellora {

// The message of the failure being handled, for the debug log; call it only inside a handler of one (a future's
// onFailed).
inline QString currentFailureText() {
  try {
    throw;
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

}  // namespace vellora
