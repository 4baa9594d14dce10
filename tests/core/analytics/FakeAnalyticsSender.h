#pragma once

#include <QFuture>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/analytics/AnalyticsSender.h"

namespace vellora::test {

// Records every batch instead of sending it; fails each send while `failing` is set.
class FakeAnalyticsSender final : public AnalyticsSender {
 public:
  QFuture<void> send(const AnalyticsBatch& batch) override {
    batches.push_back(batch);
    if (failing) {
      return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("offline")));
    }
    return QtFuture::makeReadyFuture();
  }

  [[nodiscard]] nlohmann::json body(std::size_t i) const {
    return nlohmann::json::parse(batches.at(i).body.toStdString());
  }

  std::vector<AnalyticsBatch> batches;
  bool failing = false;
};

}  // namespace vellora::test
