#pragma once

#include <QPromise>
#include <string>
#include <vector>

#include "core/analytics/BaseAnalytics.h"

namespace vellora::test {

// Records every event as the line "log <name>" of `journal`.
class RecordingAnalytics final : public BaseAnalytics {
 public:
  explicit RecordingAnalytics(std::vector<std::string>& journal) : journal_(journal) {}

  QFuture<void> initialize() override {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
  }
  void logEvent(const QString& name, const QVariantMap&) override { journal_.push_back("log " + name.toStdString()); }

 private:
  std::vector<std::string>& journal_;
};

}  // namespace vellora::test
