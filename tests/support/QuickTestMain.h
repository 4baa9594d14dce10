#pragma once

#include <QDir>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <cstdio>

#include "QmlWarningLog.h"
#include "Screenshots.h"

namespace vellora::test {

// Stands between Qt Quick Test and a test's own set-up object: it hands every call on, and watches each engine
// for QML warnings, which fail the run after all test cases passed. Every engine gets `screenshotFolder`, the
// folder a test saves its pictures in, or "" when VELLORA_SCREENSHOTS asks for none: a test that only takes
// pictures then skips itself, and one that checks more leaves the pictures out.
class QuickTestSetup : public QObject {
  Q_OBJECT

 public:
  explicit QuickTestSetup(QObject& inner) : inner_(inner) {}

  // The exit code: Qt Quick Test's own, or 1 when the QML reported warnings.
  [[nodiscard]] int exitCode(int failures) const {
    if (log_.messages().isEmpty()) return failures;
    std::fprintf(stderr, "FAIL! %lld QML warning(s) during the run:\n", static_cast<long long>(log_.messages().size()));
    for (const QString& message : log_.messages()) std::fprintf(stderr, "  %s\n", qPrintable(message));
    return failures != 0 ? failures : 1;
  }

 public slots:
  void applicationAvailable() { forward("applicationAvailable"); }
  void qmlEngineAvailable(QQmlEngine* engine) {
    log_.watch(*engine);
    const QString folder = screenshotFolder();
    if (!folder.isEmpty()) QDir().mkpath(folder);
    engine->rootContext()->setContextProperty("screenshotFolder", folder);
    if (inner_.metaObject()->indexOfMethod("qmlEngineAvailable(QQmlEngine*)") >= 0)
      QMetaObject::invokeMethod(&inner_, "qmlEngineAvailable", Qt::DirectConnection, Q_ARG(QQmlEngine*, engine));
  }
  void cleanupTestCase() { forward("cleanupTestCase"); }

 private:
  void forward(const char* slot) {
    if (inner_.metaObject()->indexOfMethod(QByteArray(slot).append("()")) >= 0)
      QMetaObject::invokeMethod(&inner_, slot, Qt::DirectConnection);
  }

  QObject& inner_;
  QmlWarningLog log_;
};

}  // namespace vellora::test

// The main of a Qt Quick Test program with a set-up object of class `SetupClass`, failing on QML warnings.
#define VELLORA_QUICK_TEST_MAIN(name, SetupClass)                                                      \
  int main(int argc, char** argv) {                                                                    \
    QTEST_SET_MAIN_SOURCE_PATH                                                                         \
    SetupClass inner;                                                                                  \
    vellora::test::QuickTestSetup setup(inner);                                                        \
    const int failures = quick_test_main_with_setup(argc, argv, #name, QUICK_TEST_SOURCE_DIR, &setup); \
    return setup.exitCode(failures);                                                                   \
  }
