#include "core/analytics/MultiAnalytics.h"

#include <QFuture>

#include "core/utils/Futures.h"

namespace vellora {

MultiAnalytics::MultiAnalytics(std::vector<std::unique_ptr<BaseAnalytics>> members) : members_(std::move(members)) {}

QFuture<void> MultiAnalytics::initialize() {
  for (const auto& member : members_) (void)member->initialize();
  return readyFuture();
}

void MultiAnalytics::logEvent(const QString& name) {
  for (const auto& member : members_) member->logEvent(name);
}

void MultiAnalytics::sendToServer() {
  for (const auto& member : members_) member->sendToServer();
}

}  // namespace vellora
