#include "core/analytics/BaseAnalytics.h"

#include <QDebug>
#include <QFuture>

namespace vellora {

BaseAnalytics::BaseAnalytics(std::chrono::milliseconds sendInterval) : sendInterval_(sendInterval) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { sendTick(); });
}

BaseAnalytics::~BaseAnalytics() = default;

QFuture<void> BaseAnalytics::initialize() {
  timer_.start(sendInterval_);
  return QtFuture::makeReadyFuture();
}

void BaseAnalytics::sendTick() {
  qDebug().noquote() << className() + ": Sending events to server";
  sendToServer();
}

QFuture<void> NoOtpAnalytics::initialize() { return QtFuture::makeReadyFuture(); }

}  // namespace vellora
