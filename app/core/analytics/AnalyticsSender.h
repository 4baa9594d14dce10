#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace vellora {

// One batch of events on its way to an analytics service.
struct AnalyticsBatch {
  QString service;  // "appmetrica" or "amplitude"
  QByteArray body;  // the service's JSON payload
};

// The transport under the analytics clients. This build ships none, so nothing can leave the machine;
// tests give the clients a recording sender.
class AnalyticsSender {
 public:
  virtual ~AnalyticsSender() = default;
  // Completes when the service has accepted the batch; fails when it has not.
  virtual QFuture<void> send(const AnalyticsBatch& batch) = 0;
};

}  // namespace vellora
