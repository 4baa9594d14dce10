#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFuture>
#include <QObject>
#include <QQmlParserStatus>
#include <functional>

namespace vellora {

class BaseAnalytics;

// The first-run introduction: four steps, forward with Continue (each logged as "onboarding_step_" followed by
// the step's name), back with Back. On the permissions step the main button asks for notifications first. The
// last Continue logs "onboarding_complete", stores the flag without waiting for it and emits `completed`, upon
// which the screen replaces itself with the project selection.
class OnboardingScreenModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

  Q_PROPERTY(Step step READ step NOTIFY stepChanged)
  // "welcome", "features", "permissions" or "getStarted".
  Q_PROPERTY(QString stepName READ stepName NOTIFY stepChanged)
  // (position + 1) / 4.
  Q_PROPERTY(double progress READ progress NOTIFY stepChanged)
  // Every step but the first has a Back button.
  Q_PROPERTY(bool showsBack READ showsBack NOTIFY stepChanged)
  // The main button asks for notifications ("Enable Notifications") instead of continuing.
  Q_PROPERTY(bool asksPermission READ asksPermission NOTIFY stepChanged)
  // A permission check or dialog is under way; the main button ignores taps meanwhile.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  enum class Step { welcome, features, permissions, getStarted };
  Q_ENUM(Step)

  using PermissionCheck = std::function<QFuture<bool>()>;
  using PermissionDialog = std::function<QFuture<void>(QObject* context)>;
  using StoreCompleted = std::function<QFuture<void>()>;

  explicit OnboardingScreenModel(QObject* parent = nullptr);
  // For tests: events go to `analytics`.
  explicit OnboardingScreenModel(BaseAnalytics& analytics, QObject* parent = nullptr);

  // Without a check, notifications count as permitted; without a dialog, asking ends at once; without a store,
  // nothing is written.
  void setPermissionCheck(PermissionCheck check) { checkPermission_ = std::move(check); }
  void setPermissionDialog(PermissionDialog dialog) { permissionDialog_ = std::move(dialog); }
  void setStoreCompleted(StoreCompleted store) { storeCompleted_ = std::move(store); }

  [[nodiscard]] Step step() const { return step_; }
  [[nodiscard]] QString stepName() const;
  [[nodiscard]] double progress() const;
  [[nodiscard]] bool showsBack() const { return step_ != Step::welcome; }
  [[nodiscard]] bool asksPermission() const { return step_ == Step::permissions; }
  [[nodiscard]] bool busy() const { return busy_; }

  // Continue.
  Q_INVOKABLE void goToNextStep();
  // Back; nothing on the first step.
  Q_INVOKABLE void back();
  // Enable Notifications: when notifications are not permitted, shows the permission dialog and continues once
  // it has closed, whichever button closed it.
  Q_INVOKABLE void requestNotificationPermission();

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void stepChanged();
  void busyChanged();
  // Onboarding is finished: show the project selection.
  void completed();

 private:
  void completeOnboarding();
  void setBusy(bool busy);

  BaseAnalytics& analytics_;
  PermissionCheck checkPermission_;
  PermissionDialog permissionDialog_;
  StoreCompleted storeCompleted_;
  Step step_ = Step::welcome;
  bool busy_ = false;
};

}  // namespace vellora
