#include "features/settings/presentation/ClearDataModel.h"

#include <exception>

#include "features/settings/SettingsLogging.h"
#include "features/settings/data/ClearAllData.h"
#include "features/settings/notifiers/SettingsProviders.h"

namespace vellora {

ClearDataModel::ClearDataModel(QObject* parent) : QObject(parent) {}

void ClearDataModel::componentComplete() {
  if (SettingsServices* services = settingsServicesOf(this)) setAction(services->clearAllData.get());
}

void ClearDataModel::clear() {
  if (loading_) return;
  if (!action_) {
    finishWithError(QString::fromLatin1(kUnavailableMessage));
    return;
  }
  loading_ = true;
  errorText_.clear();
  emit stateChanged();
  action_->run().then(this, [this](QFuture<void> done) {
    try {
      done.waitForFinished();
    } catch (const std::exception& error) {
      finishWithError(QString::fromUtf8(error.what()));
      return;
    } catch (...) {
      finishWithError(QStringLiteral("Unknown error"));
      return;
    }
    emit cleared();
  });
}

void ClearDataModel::finishWithError(const QString& message) {
  qCWarning(lcSettings, "Clearing all data failed: %s", qPrintable(message));
  loading_ = false;
  errorText_ = message;
  ++failedAttempts_;
  emit stateChanged();
}

}  // namespace vellora
