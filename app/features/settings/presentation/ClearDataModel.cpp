/*
 * Drives one clear-all-data run for the modal. clear raises loading_ and starts the action, whose
 * future ends either in the cleared signal or in finishWithError, which lowers loading_ again and
 * sets the text to show.
 */
#include "features/settings/presentation/ClearDataModel.h"

#include <exception>

#include "core/database/DatabaseError.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/settings/SettingsLogging.h"
#include "features/settings/data/ClearAllData.h"
#include "features/settings/notifiers/SettingsProviders.h"
#include "generated/AppLocalizations.h"

namespace vellora {

ClearDataModel::ClearDataModel(QObject* parent) : QObject(parent) {}

void ClearDataModel::componentComplete() {
  if (SettingsServices* services = settingsServicesOf(this)) setAction(services->clearAllData.get());
}

void ClearDataModel::clear() {
  if (loading_) return;
  // The pointer is a QPointer, so it is also null once the action has been destroyed.
  if (!action_) {
    finishWithError(false, QString::fromLatin1(kUnavailableMessage));
    return;
  }
  loading_ = true;
  errorText_.clear();
  emit stateChanged();
  // Taking the whole future lets waitForFinished rethrow the action's error inside the try block.
  action_->run().then(this, [this](QFuture<void> done) {
    try {
      done.waitForFinished();
    } catch (const std::exception& error) {
      finishWithError(isDiskFull(error), QString::fromUtf8(error.what()));
      return;
    } catch (...) {
      finishWithError(false, QStringLiteral("Unknown error"));
      return;
    }
    // loading_ stays true after a success, so a further clear on this model returns at once.
    emit cleared();
  });
}

void ClearDataModel::finishWithError(bool diskFull, const QString& cause) {
  qCWarning(lcSettings, "Clearing all data failed: %s", qPrintable(cause));
  const std::shared_ptr<const AppLocalizations> texts = LocaleChanger::textsOf(this);
  loading_ = false;
  errorText_ = diskFull ? texts->diskFull() : texts->clearDataFailed();
  // The count changes even when the text does not: two full-disk failures in a row give the same
  // sentence but 1, then 2.
  ++failedAttempts_;
  emit stateChanged();
}

}  // namespace vellora
