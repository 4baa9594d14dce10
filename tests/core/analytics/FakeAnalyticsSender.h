#pragma once

#include <QFuture>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "core/utils/Futures.h"

namespace vellora::test {

// Records every batch instead of sending it; fails each send while `failing` is set.
class FakeAnalyticsSender final : public AnalyticsSender {
 public:
  QFuture<void> send(const AnalyticsBatch& batch) override {
    batches.push_back(batch);
    if (failing) {
      return failedFuture(std::runtime_error("offline"));
    }
    return readyFuture();
  }

  [[nodiscard]] nlohmann::json body(std::size_t i) const {
    return nlohmann::json::parse(batches.at(i).body.toStdString());
  }

  std::vector<AnalyticsBatch> batches;
  bool failing = false;
};

}  // namespace vellora::test
