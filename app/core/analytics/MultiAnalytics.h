#pragma once

#include <memory>
#include <vector>

#include "core/analytics/BaseAnalytics.h"

namespace vellora {

// Several facades as one: each call goes to every member in list order. It has no timer of its own.
class MultiAnalytics final : public BaseAnalytics {
 public:
  explicit MultiAnalytics(std::vector<std::unique_ptr<BaseAnalytics>> members);

  // Starts every member without waiting for any.
  QFuture<void> initialize() override;
  void logEvent(const QString& name) override;
  void sendToServer() override;
  [[nodiscard]] QString className() const override { return QStringLiteral("MultiAnalytics"); }

  [[nodiscard]] const std::vector<std::unique_ptr<BaseAnalytics>>& members() const { return members_; }

 private:
  std::vector<std::unique_ptr<BaseAnalytics>> members_;
};

}  // namespace vellora
