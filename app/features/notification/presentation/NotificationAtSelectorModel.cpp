/*
 * Offers the reminder offsets and writes the picked one into the shared value once the permission
 * check has passed. choose() finds the service, asks it asynchronously, and then either stores the
 * value or signals the refusal and opens the permission dialog. The label functions work on their
 * own: they map an offset to a message key and look it up in a text table, without a selector
 * object.
 */
#include "NotificationAtSelectorModel.h"

#include <QVariantMap>

#include "AlertRequestNotification.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "features/localizations/data/AppLocale.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/notification/NotificationLogging.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {

using std::chrono::seconds;

// The order here is the order on screen. An offset added here also needs a branch in labelKey, or
// its label elsewhere reads "None".
const std::array<NotificationAtSelectorModel::Choice, 9> NotificationAtSelectorModel::kChoices = {{
    {std::nullopt, MessageKey::notificationNone},
    {seconds(300), MessageKey::notificationFiveMinutes},
    {seconds(600), MessageKey::notificationTenMinutes},
    {seconds(1'800), MessageKey::notificationThirtyMinutes},
    {seconds(3'600), MessageKey::notificationOneHour},
    {seconds(43'200), MessageKey::notificationTwelveHours},
    {seconds(86'400), MessageKey::notificationOneDay},
    {seconds(604'800), MessageKey::notificationOneWeek},
    {seconds(1'209'600), MessageKey::notificationTwoWeeks},
}};

NotificationAtSelectorModel::NotificationAtSelectorModel(QObject* parent) : QObject(parent) {}

void NotificationAtSelectorModel::setValueNotifier(ObservableValue* notifier) {
  // Setting the same notifier again emits nothing, so bindings are not evaluated for no change.
  if (notifier == valueNotifier_) return;
  valueNotifier_ = notifier;
  emit valueNotifierChanged();
}

QVariantList NotificationAtSelectorModel::items() const {
  QVariantList items;
  for (const Choice& choice : kChoices) {
    // The first choice has no offset and gets an empty variant as its value, which choose() takes
    // back as "no reminder".
    items.append(QVariantMap{
        {QStringLiteral("value"), choice.offset ? QVariant::fromValue<qint64>(choice.offset->count()) : QVariant()},
        {QStringLiteral("key"), AppLocalizations::keyName(choice.label)}});
  }
  return items;
}

// A service set directly wins over the container's. Null comes back outside a provider scope or
// when reading the container throws, and choose() then drops the pick.
NotificationService* NotificationAtSelectorModel::service() const {
  if (service_) return service_;
  ProviderScope* scope = ProviderScope::of(this);
  if (!scope) return nullptr;
  try {
    return scope->read(dependProvider).notificationService.get();
  } catch (const std::exception& error) {
    qCDebug(lcNotification).noquote() << "No notification service for the reminder choice:" << error.what();
    return nullptr;
  }
}

void NotificationAtSelectorModel::choose(const QVariant& value) {
  NotificationService* notifications = service();
  if (!notifications) {
    qCDebug(lcNotification).noquote() << "The reminder choice is lost: no notification service";
    return;
  }
  // Becomes null when the selector is destroyed, so the continuation can tell before it touches
  // any member.
  const QPointer<NotificationAtSelectorModel> self(this);
  notifications->checkPermission().then(this, [self, value, notifications](bool permitted) {
    if (!self) return;
    if (permitted) {
      // A null from QML can arrive as a variant with a type of its own; storing an empty variant
      // gives "no reminder" a single form. The notifier may be gone by now, and the pick is then
      // dropped.
      if (self->valueNotifier_) self->valueNotifier_->setValue(value.isNull() ? QVariant() : value);
      return;
    }
    // The signal goes out before the dialog is tried. If a listener destroys the selector, `self`
    // is null and wrappedRoute returns a failed future, which is only logged.
    emit self->permissionRefused();
    AlertRequestNotification::wrappedRoute(self, *notifications).onFailed([](const std::exception& error) {
      qCDebug(lcNotification).noquote() << "The notification dialog did not open:" << error.what();
    });
  });
}

// Durations are cut down to whole units, so an offset between two choices can still get a label:
// 90,000 seconds is 25 hours, which counts as 1 day and gives "one day". 7,200 seconds is 0 days,
// 2 hours and 120 minutes, matches no branch and gives "None".
MessageKey NotificationAtSelectorModel::labelKey(std::optional<seconds> offset) {
  if (!offset) return MessageKey::notificationNone;
  const auto days = std::chrono::duration_cast<std::chrono::days>(*offset).count();
  if (days == 14) return MessageKey::notificationTwoWeeks;
  if (days == 7) return MessageKey::notificationOneWeek;
  if (days == 1) return MessageKey::notificationOneDay;
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(*offset).count();
  if (hours == 12) return MessageKey::notificationTwelveHours;
  if (hours == 1) return MessageKey::notificationOneHour;
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(*offset).count();
  if (minutes == 5) return MessageKey::notificationFiveMinutes;
  if (minutes == 10) return MessageKey::notificationTenMinutes;
  if (minutes == 30) return MessageKey::notificationThirtyMinutes;
  return MessageKey::notificationNone;
}

QString NotificationAtSelectorModel::formatDateTime(const AppLocalizations& table, std::optional<seconds> offset) {
  return table.text(labelKey(offset));
}

QString NotificationAtSelectorModel::formatDateTime(const QObject* context, std::optional<seconds> offset) {
  // Only finds the table for the context; the overload above picks the label, so both agree.
  return formatDateTime(*LocaleChanger::textsOf(context), offset);
}

}  // namespace vellora
