#pragma once

#include <QFuture>
#include <QString>
#include <QTimer>
#include <chrono>

namespace vellora {

// Product analytics: code records fixed event names only, never parameters, user data or task contents.
class BaseAnalytics {
 public:
  virtual ~BaseAnalytics();
  BaseAnalytics(const BaseAnalytics&) = delete;
  BaseAnalytics& operator=(const BaseAnalytics&) = delete;

  // Starts the variant; called once at start-up without waiting. The base starts the periodic send.
  virtual QFuture<void> initialize();
  // Records one event; returns at once and never fails the caller.
  virtual void logEvent(const QString& name) = 0;
  // Asks the client to send what it has queued.
  virtual void sendToServer() = 0;
  // The variant's class name, as the periodic send writes it to the debug log.
  [[nodiscard]] virtual QString className() const = 0;

  // How often the periodic send runs once initialized.
  static constexpr std::chrono::milliseconds kSendInterval{60000};

 protected:
  explicit BaseAnalytics(std::chrono::milliseconds sendInterval = kSendInterval);
  // Continuations of the variants run on the UI thread in this object's context and end with the facade.
  [[nodiscard]] QObject* context() { return &timer_; }

 private:
  void sendTick();

  std::chrono::milliseconds sendInterval_;
  QTimer timer_;
};

// The facade on builds where analytics is off: nothing is recorded and nothing leaves the machine.
class NoOtpAnalytics final : public BaseAnalytics {
 public:
  NoOtpAnalytics() = default;
  QFuture<void> initialize() override;
  void logEvent(const QString&) override {}
  void sendToServer() override {}
  [[nodiscard]] QString className() const override { return QStringLiteral("NoOtpAnalytics"); }
};

}  // namespace vellora
