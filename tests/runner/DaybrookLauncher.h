#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace vellora::test {

// Starts a program with raw argument bytes and the environment of this test, minus `drop`, plus `extra`, its
// standard error going to `errorsPath`. Gives the process id, or none when it could not be started.
inline std::optional<pid_t> spawnProgram(const QString& program, const std::vector<std::string>& arguments,
                                         const QStringList& extra, const QStringList& drop, const QString& errorsPath) {
  // A variable given in `extra` replaces the inherited one (the first of two would win).
  QStringList replaced = drop;
  for (const QString& e : extra) replaced.append(e.section('=', 0, 0));
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const QString entry = QString::fromLocal8Bit(*e);
    if (!replaced.contains(entry.section('=', 0, 0))) environment.emplace_back(*e);
  }
  for (const QString& e : extra) environment.push_back(e.toStdString());

  const std::string path = program.toStdString();
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string errors = errorsPath.toStdString();
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  return pid;
}

// The exit code once the process has ended, -1 when a signal ended it; none when it still ran after
// `timeoutMs`, in which case it is killed (or, without `killOnTimeout`, left running).
inline std::optional<int> waitForExit(pid_t pid, int timeoutMs, bool killOnTimeout = true) {
  QDeadlineTimer deadline(timeoutMs);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (deadline.hasExpired()) {
      if (!killOnTimeout) return std::nullopt;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    QThread::msleep(5);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline QByteArray fileContents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace vellora::test
