#include "plugins/KeychainSecretBackend.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPromise>
#include <memory>

#include "core/platform/PlatformChannel.h"

namespace vellora::runner {

namespace {

PlatformChannelError keychainError(const QKeychain::Job& job) {
  return PlatformChannelError("The secure store failed: " + job.errorString().toStdString());
}

// Runs a keychain job and settles the promise from its result; the job deletes itself when it is done.
template <typename T, typename Job, typename Settle>
QFuture<T> runJob(Job* job, Settle settle) {
  auto promise = std::make_shared<QPromise<T>>();
  promise->start();
  QObject::connect(job, &QKeychain::Job::finished, job, [promise, settle](QKeychain::Job* finished) {
    try {
      settle(*static_cast<Job*>(finished), *promise);
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  job->start();
  return promise->future();
}

}  // namespace

KeychainSecretBackend::KeychainSecretBackend(QString service) : service_(std::move(service)) {}

bool KeychainSecretBackend::serviceRunning() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  return bus.interface()->isServiceRegistered("org.freedesktop.secrets").value();
}

QFuture<std::optional<QString>> KeychainSecretBackend::read(const QString& key) {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setKey(key);
  return runJob<std::optional<QString>>(job, [](QKeychain::ReadPasswordJob& done, auto& promise) {
    if (done.error() == QKeychain::EntryNotFound) {
      promise.addResult(std::optional<QString>{});
    } else if (done.error() != QKeychain::NoError) {
      throw keychainError(done);
    } else {
      promise.addResult(std::optional<QString>{done.textData()});
    }
  });
}

QFuture<void> KeychainSecretBackend::write(const QString& key, const QString& value) {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setKey(key);
  job->setTextData(value);
  return runJob<void>(job, [](QKeychain::WritePasswordJob& done, auto&) {
    if (done.error() != QKeychain::NoError) throw keychainError(done);
  });
}

QFuture<void> KeychainSecretBackend::remove(const QString& key) {
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setKey(key);
  return runJob<void>(job, [](QKeychain::DeletePasswordJob& done, auto&) {
    if (done.error() != QKeychain::NoError && done.error() != QKeychain::EntryNotFound) throw keychainError(done);
  });
}

}  // namespace vellora::runner
