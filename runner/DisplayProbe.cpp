#include "DisplayProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <cstddef>
#include <cstring>

namespace vellora::runner {

namespace {

// Whether something listens on the local socket at `path`; a leading '@' names Linux's abstract namespace.
bool socketAnswers(const QByteArray& path) {
  sockaddr_un address{};
  if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
  if (path.startsWith('@')) address.sun_path[0] = '\0';
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()));
  const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  ::close(socket);
  return answers;
}

// A local display (":0", "unix:0.1") is asked through its socket alone: a whole X connection closed just before
// Qt opens its own made Xvfb take some 30 ms longer to accept Qt's. Others (a forwarded "localhost:10")
// are asked through xcb.
bool x11Answers(const QString& display) {
  static const QRegularExpression local(QStringLiteral("^(?:unix)?:(\\d+)(?:\\.\\d+)?$"));
  if (const QRegularExpressionMatch match = local.match(display); match.hasMatch()) {
    const QByteArray path = "/tmp/.X11-unix/X" + match.captured(1).toLatin1();
    return socketAnswers('@' + path) || socketAnswers(path);
  }
  xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// WAYLAND_DISPLAY is a socket name in XDG_RUNTIME_DIR, or an absolute path.
bool waylandAnswers(const QString& display) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isRelativePath(display) && runtime.isEmpty()) return false;
  return socketAnswers(QFile::encodeName(QDir::isAbsolutePath(display) ? display : runtime + '/' + display));
}

// Whether a platform plugin whose file name starts with `prefix` is in one of the folders Qt searches.
bool platformPluginInstalled(const QString& prefix) {
  QStringList folders;
  const QString platformPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!platformPath.isEmpty()) folders << platformPath;
  for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
    folders << path + QStringLiteral("/platforms");
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  for (const QString& folder : folders) {
    if (!QDir(folder).entryList({prefix + QStringLiteral("*.so")}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

}  // namespace

DisplayEnvironment probeDisplays(int argc, const char* const* argv) {
  DisplayEnvironment environment;
  environment.qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      environment.qpaPlatform = QString::fromLocal8Bit(argv[i + 1]);
  }
  environment.x11Display = qEnvironmentVariable("DISPLAY");
  environment.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (!environment.qpaPlatform.isEmpty()) return environment;
  if (!environment.x11Display.isEmpty()) {
    environment.x11Answers = x11Answers(environment.x11Display);
    environment.xcbPluginInstalled = platformPluginInstalled(QStringLiteral("libqxcb"));
  }
  if (!environment.waylandDisplay.isEmpty()) {
    environment.waylandAnswers = waylandAnswers(environment.waylandDisplay);
    environment.waylandPluginInstalled = platformPluginInstalled(QStringLiteral("libqwayland"));
  }
  return environment;
}

}  // namespace vellora::runner
