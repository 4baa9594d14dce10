#include "core/database/DatabaseConnection.h"

namespace vellora {

DatabaseConnection DatabaseConnection::file(QString path) {
  DatabaseConnection c;
  c.path_ = std::move(path);
  return c;
}

DatabaseConnection DatabaseConnection::unavailable(QString message) {
  DatabaseConnection c;
  c.failure_ = std::move(message);
  return c;
}

DatabaseConnection DatabaseConnection::withUpgradeStepHook(std::function<void(int fromVersion)> hook) && {
  upgradeStepHook_ = std::move(hook);
  return std::move(*this);
}

DatabaseConnection DatabaseConnection::withBusyTimeout(std::chrono::milliseconds timeout) && {
  busyTimeout_ = timeout;
  return std::move(*this);
}

}  // namespace vellora
