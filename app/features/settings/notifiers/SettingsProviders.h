#pragma once

#include <QPointer>
#include <memory>

#include "core/di/PackageInfo.h"
#include "core/di/Provider.h"

class QObject;

namespace vellora {

class ClearAllData;
class NotificationService;
class ReviewNotifier;
class ShowReviewNotifier;

// What the settings screens reach of the application. What the scope lacks stays empty, and the screens stay
// on their defaults: notifications treated as permitted, no rate row, nothing cleared, the application's own
// version line.
struct SettingsServices {
  // The reminders' service: whether notifications are permitted, and the dialog that asks to allow them.
  std::shared_ptr<NotificationService> notifications;
  // Whether the review request may be offered now, and the request itself.
  QPointer<ShowReviewNotifier> showReview;
  QPointer<ReviewNotifier> review;
  // The danger zone's clear-all-data action.
  std::shared_ptr<ClearAllData> clearAllData;
  // The version line's parts; an empty version: none given.
  PackageInfo packageInfo;
};

// Built on first read from the scope's container, the review states over it and `clearAllDataProvider`.
extern const Provider<SettingsServices> settingsServicesProvider;

// The settings' clear-all-data action. Its own body has none (UnimplementedProviderError): clearing joins the
// database, the reminders and the project state, so the composition root builds it and overrides this provider.
extern const Provider<ClearAllData> clearAllDataProvider;

// The settings services of the provider scope of a QML object, or null when it has no scope or no container.
[[nodiscard]] SettingsServices* settingsServicesOf(const QObject* qmlObject);

}  // namespace vellora
