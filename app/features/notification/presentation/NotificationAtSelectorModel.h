#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <array>
#include <chrono>
#include <optional>

#include "core/ui/ObservableValue.h"
#include "generated/AppLocalizations.h"

namespace vellora {

class NotificationService;

// The reminder-offset choice of the task editor: how long before a task's start its reminder fires. The shared
// `valueNotifier` holds the offset in whole seconds, or none for no reminder. A pick is written only when
// notifications are permitted; otherwise the permission dialog opens instead.
//
//   ObservableValue { id: reminderOffset }
//   NotificationAtSelector { valueNotifier: reminderOffset }
class NotificationAtSelectorModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The task editor's offset in seconds (none: no reminder).
  Q_PROPERTY(
      vellora::ObservableValue* valueNotifier READ valueNotifier WRITE setValueNotifier NOTIFY valueNotifierChanged)
  // The nine choices in display order: [{value: seconds or null, key: message key of the label}].
  Q_PROPERTY(QVariantList items READ items CONSTANT)

 public:
  struct Choice {
    std::optional<std::chrono::seconds> offset;
    MessageKey label;
  };
  static const std::array<Choice, 9> kChoices;

  explicit NotificationAtSelectorModel(QObject* parent = nullptr);

  [[nodiscard]] ObservableValue* valueNotifier() const { return valueNotifier_; }
  void setValueNotifier(ObservableValue* notifier);
  [[nodiscard]] QVariantList items() const;

  // The service outlives the selector. Without one, the selector reads it from the application's container.
  void setNotificationService(NotificationService* service) { service_ = service; }

  // The user picked `value` (seconds or null): permitted, it goes into the shared value; else the permission
  // dialog opens over the selector.
  Q_INVOKABLE void choose(const QVariant& value);

  // The message key of an offset's label: whole days 14, 7 and 1, else whole hours 12 and 1, else whole
  // minutes 5, 10 and 30; anything else (and no offset) is "None".
  [[nodiscard]] static MessageKey labelKey(std::optional<std::chrono::seconds> offset);
  // The label of an offset in the language of `context` (a QML object or its engine); English outside one.
  [[nodiscard]] static QString formatDateTime(const QObject* context, std::optional<std::chrono::seconds> offset);
  // The label in the table given.
  [[nodiscard]] static QString formatDateTime(const AppLocalizations& table,
                                              std::optional<std::chrono::seconds> offset);

 signals:
  void valueNotifierChanged();
  // A choice was refused for want of permission and the dialog was asked for (also without a window).
  void permissionRefused();

 private:
  [[nodiscard]] NotificationService* service() const;

  QPointer<ObservableValue> valueNotifier_;
  NotificationService* service_ = nullptr;
};

}  // namespace vellora
