#pragma once

#include <string>
#include <vector>

#include "core/analytics/BaseAnalytics.h"

namespace vellora::test {

// Records every event as the line "log <name>" of `journal`.
class RecordingAnalytics final : public BaseAnalytics {
 public:
  explicit RecordingAnalytics(std::vector<std::string>& journal) : journal_(journal) {}

  void logEvent(const QString& name) override { journal_.push_back("log " + name.toStdString()); }
  void sendToServer() override {}
  [[nodiscard]] QString className() const override { return QStringLiteral("RecordingAnalytics"); }

 private:
  std::vector<std::string>& journal_;
};

}  // namespace vellora::test
