#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFuture>
#include <exception>

#include "core/ui/ScopedModel.h"

namespace vellora {

class AppLocalizations;

// What the project and status forms share: a name field checked when the form is submitted, one save at a time,
// and the message under the field (an invalid name or the save's error), while the form stays open.
class NameFormModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ANONYMOUS
  // The name field's text.
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  // The message shown under the field; empty when there is none.
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
  // True while the save runs; submitting again meanwhile does nothing.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

 public:
  // `maxLength` is the longest trimmed name the table accepts.
  NameFormModel(int maxLength, QObject* parent);

  [[nodiscard]] QString name() const { return name_; }
  void setName(const QString& name);
  [[nodiscard]] QString errorText() const { return errorText_; }
  [[nodiscard]] bool saving() const { return saving_; }

  // Checks the name and, when it may be saved, runs `save` with it trimmed. Ignored while a save runs.
  Q_INVOKABLE void submit();

 signals:
  void nameChanged();
  void errorTextChanged();
  void savingChanged();

 protected:
  // Starts the save of `trimmedName`; `finishSave` must follow.
  virtual void save(const QString& trimmedName) = 0;
  // Ends the running save, with the error to show (empty when it succeeded).
  void finishSave(const QString& error);
  // Ends the save with `failedText`'s sentence (a full disk's own) when `future` fails; the log keeps the cause.
  template <class T>
  void finishSaveOnFailure(QFuture<T> future) {
    future.onFailed(this, [this](const std::exception& failure) { finishSave(failureText(failure)); });
  }
  // What a failed save says in the user's language: "The status could not be saved. Try again.".
  [[nodiscard]] virtual QString failedText(const AppLocalizations& texts) const = 0;

 private:
  void setErrorText(const QString& text);
  // Logs `failure` and returns the sentence the form shows for it.
  [[nodiscard]] QString failureText(const std::exception& failure) const;

  int maxLength_;
  QString name_;
  QString errorText_;
  bool saving_ = false;
};

}  // namespace vellora
