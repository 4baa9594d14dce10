#include "core/analytics/BaseAnalytics.h"

#include <QFuture>

#include "core/analytics/AnalyticsLogging.h"
#include "core/utils/Futures.h"

namespace vellora {

BaseAnalytics::BaseAnalytics(std::chrono::milliseconds sendInterval) : sendInterval_(sendInterval) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { sendTick(); });
}

BaseAnalytics::~BaseAnalytics() = default;

QFuture<void> BaseAnalytics::initialize() {
  timer_.start(sendInterval_);
  return readyFuture();
}

void BaseAnalytics::sendTick() {
  qCDebug(lcAnalytics).noquote() << className() + ": Sending events to server";
  sendToServer();
}

QFuture<void> NoOtpAnalytics::initialize() { return readyFuture(); }

}  // namespace vellora
