#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>

namespace vellora {

// The product-analytics facade. Callers log fixed event names only; no user data or task contents.
class BaseAnalytics {
 public:
  virtual ~BaseAnalytics() = default;

  // Starts the clients; start-up does not wait for it.
  virtual QFuture<void> initialize() = 0;
  // Records one event and returns at once; never fails its caller.
  virtual void logEvent(const QString& name, const QVariantMap& params = {}) = 0;
};

}  // namespace vellora
