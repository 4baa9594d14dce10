// A stand-in for the application module, loaded by the runner's tests in place of libapp.so. What it does is
// chosen by VELLORA_FAKE_MODULE_MODE:
//   "content"  puts a white item into the window at once
//   "deferred" puts it there on the next turn of the event loop
//   "empty"    puts nothing there
//   "fail"     reports a failed start
//   "report"   puts an item there, writes what it received to VELLORA_FAKE_MODULE_REPORT once the window is
//              drawn its first frame, then closes the window
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "RunnerRules.h"
#include "X11Probe.h"
#include "core/platform/ModuleHost.h"
#include "core/platform/PlatformChannel.h"

namespace {

void addContent(QQuickWindow* window) {
  auto* item = new QQuickItem(window->contentItem());
  item->setParent(window);
  item->setSize(window->size());
}

void reportAndClose(vellora::ModuleHost host) {
  QJsonArray arguments;
  for (const std::string& argument : host.arguments) {
    arguments.append(QString::fromLatin1(QByteArray::fromStdString(argument).toHex()));
  }
  // A registered plugin answers an unknown method with its own error; an unregistered name gets the
  // channel's "No plugin" error.
  QJsonArray plugins;
  for (const char* name : vellora::runner::kPluginOrder) {
    try {
      host.channel->invoke(name, "no-such-method").result();
    } catch (const std::exception& error) {
      if (!QString::fromUtf8(error.what()).startsWith("No plugin")) plugins.append(name);
    }
  }
  const QRect rect = vellora::test::nativeGeometry(*host.window);
  QJsonObject report{{"arguments", arguments},
                     {"plugins", plugins},
                     {"geometry", QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
                     {"title", host.window->title()}};
  QFile file(qEnvironmentVariable("VELLORA_FAKE_MODULE_REPORT"));
  if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(report).toJson());
  host.window->close();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int vellora_main(vellora::ModuleHost* host) {
  const QString mode = qEnvironmentVariable("VELLORA_FAKE_MODULE_MODE", "content");
  QQuickWindow* window = host->window;
  if (mode == "fail") return 2;
  if (mode == "content") addContent(window);
  if (mode == "deferred") QTimer::singleShot(0, window, [window] { addContent(window); });
  if (mode == "report") {
    addContent(window);
    const vellora::ModuleHost copy = *host;
    // After the first frame the window is mapped, so the X server knows its final rectangle.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [copy] {
          QMetaObject::invokeMethod(
              copy.window, [copy] { reportAndClose(copy); }, Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);
  }
  return 0;
}
