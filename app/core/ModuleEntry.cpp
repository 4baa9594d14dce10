#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

#include "core/platform/ModuleHost.h"

// The module's entry point, called by the runner once the window, the engine and the plugins exist. The
// command-line arguments are not used.
extern "C" __attribute__((visibility("default"))) int vellora_main(vellora::ModuleHost* host) {
  if (host == nullptr || host->engine == nullptr || host->window == nullptr) return 1;
  QQmlComponent component(host->engine, QUrl(QStringLiteral("qrc:/Vellora/ModuleStartPage.qml")));
  QObject* object = component.create();
  auto* root = qobject_cast<QQuickItem*>(object);
  if (root == nullptr) {
    std::fprintf(stderr, "Cannot create the start page: %s\n", qPrintable(component.errorString()));
    delete object;
    return 1;
  }
  root->setParent(host->window);
  root->setParentItem(host->window->contentItem());
  return 0;
}
