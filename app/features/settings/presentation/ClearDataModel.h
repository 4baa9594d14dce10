#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

#include "features/settings/data/ClearAllData.h"

namespace vellora {

// The clear-data modal's state: idle, clearing (`loading`: the hold button spins and nothing closes the modal),
// or idle again with the error of a failed clear, the data untouched. `cleared` is emitted once everything is
// gone, only while the modal still exists.
class ClearDataModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  // The sentence of the last failed clear, in the user's language (the log keeps the cause); empty otherwise.
  Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
  // Counts the clears that failed, so the view can offer a fresh hold button.
  Q_PROPERTY(int failedAttempts READ failedAttempts NOTIFY stateChanged)

 public:
  // Logged when the modal has no clear to run (outside the application's scope).
  static constexpr const char* kUnavailableMessage = "Clearing data is not available here.";

  explicit ClearDataModel(QObject* parent = nullptr);

  // For tests and for the services of the screen's scope.
  void setAction(ClearAllData* action) { action_ = action; }

  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] QString errorText() const { return errorText_; }
  [[nodiscard]] int failedAttempts() const { return failedAttempts_; }

  // The hold completed: clears everything. Ignored while a clear runs.
  Q_INVOKABLE void clear();

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void stateChanged();
  void cleared();

 private:
  // Shows the failure's sentence (the full disk's, or the clear's own) and logs `cause`.
  void finishWithError(bool diskFull, const QString& cause);

  QPointer<ClearAllData> action_;
  bool loading_ = false;
  QString errorText_;
  int failedAttempts_ = 0;
};

}  // namespace vellora
