#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

namespace vellora::runner {

// One running program per user data folder. The first start holds an exclusive lock on a file beside the
// database for its whole life (the kernel drops it when the process ends, however it ends) and listens on a
// local socket beside it; a later start finds the lock taken, asks the running program over that socket to
// bring its window to the front, and ends without touching the database or the preferences.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  enum class Role { First, Second, Unavailable };

  // Tries to become the folder's instance; `folder` is created (owner-only) when missing.
  explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // First: this process holds the lock. Second: another process does and has been asked to come forward.
  // Unavailable: the lock file cannot be made (a read-only folder); the program then runs unguarded.
  [[nodiscard]] Role role() const { return role_; }
  [[nodiscard]] const QString& error() const { return error_; }

  static constexpr const char* kLockFileName = "instance.lock";
  static constexpr const char* kSocketFileName = "instance.socket";

 signals:
  // A later start asked this instance to bring its window to the front.
  void activationRequested();

 private:
  void listen(const QString& socketPath);
  bool askToActivate(const QString& socketPath);

  Role role_ = Role::Unavailable;
  int lockFd_ = -1;
  std::unique_ptr<QLocalServer> server_;
  QString error_;
};

}  // namespace vellora::runner
