#include "features/home/data/ShellServices.h"

#include <QFile>
#include <QPromise>
#include <exception>

#include "core/di/ProviderScope.h"

namespace vellora {

const Provider<ShellServices> shellServicesProvider([](ProviderScope&) -> std::shared_ptr<ShellServices> {
  throw UnimplementedProviderError("shellServicesProvider is overridden by the start-up sequence");
});

QUrl moduleComponentSource(const QString& name) {
  const QString file = QStringLiteral(":/Vellora/%1.qml").arg(name);
  return QFile::exists(file) ? QUrl(QStringLiteral("qrc") + file) : QUrl();
}

QFuture<void> askForNotifications(const std::function<QFuture<bool>()>& checkPermission,
                                  const std::function<QFuture<void>(QObject*)>& showDialog, QObject* context) {
  if (!checkPermission) return QtFuture::makeReadyFuture();
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  checkPermission().then(context, [promise, showDialog, context](QFuture<bool> done) {
    bool permitted = false;
    try {
      permitted = done.result();
    } catch (const std::exception& error) {
      qWarning("Notification permission check failed: %s", error.what());
    }
    if (permitted || !showDialog) {
      promise->finish();
      return;
    }
    showDialog(context).then(context, [promise](QFuture<void> closed) {
      try {
        closed.waitForFinished();
      } catch (const std::exception& error) {
        qWarning("Notification permission dialog failed: %s", error.what());
      }
      promise->finish();
    });
  });
  return promise->future();
}

ShellServices* shellServicesOf(const QObject* qmlObject) {
  ProviderScope* scope = ProviderScope::of(qmlObject);
  if (scope == nullptr) return nullptr;
  try {
    return &scope->read(shellServicesProvider);
  } catch (const UnimplementedProviderError&) {
    return nullptr;
  }
}

}  // namespace vellora
