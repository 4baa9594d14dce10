#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

namespace vellora::runner {

namespace {

constexpr QByteArrayView kActivate = "activate\n";
// A first instance that has just taken the lock may not listen yet; a second start tries for this long.
constexpr int kActivateTimeoutMs = 2000;

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
  if (!QDir().mkpath(folder)) {
    error_ = "Cannot create the data folder " + folder;
    return;
  }
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString lockPath = QDir(folder).filePath(kLockFileName);
  lockFd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    error_ = "Cannot open the instance lock " + lockPath;
    return;
  }
  const QString socketPath = QDir(folder).filePath(kSocketFileName);
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
    role_ = Role::First;
    listen(socketPath);
    return;
  }
  ::close(lockFd_);
  lockFd_ = -1;
  role_ = Role::Second;
  if (!askToActivate(socketPath)) error_ = "The running instance did not answer at " + socketPath;
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

void SingleInstance::listen(const QString& socketPath) {
  // Whatever socket file is there was left by an instance that has ended: the lock is ours.
  QLocalServer::removeServer(socketPath);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath)) {
    error_ = "Cannot listen at " + socketPath + ": " + server_->errorString();
    return;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Anything else on the socket is ignored; only the one request exists.
        if (socket->readAll().contains(kActivate.toByteArray())) emit activationRequested();
        socket->disconnectFromServer();
      });
    }
  });
}

bool SingleInstance::askToActivate(const QString& socketPath) {
  const QDeadlineTimer deadline(kActivateTimeoutMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
      socket.write(kActivate.data(), kActivate.size());
      return socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    QThread::msleep(20);
  }
  return false;
}

}  // namespace vellora::runner
