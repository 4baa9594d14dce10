#pragma once

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QtGlobal>

namespace vellora::test {

// Makes every QML warning fail the test that caused it. A warning of a QML engine names the QML file it comes
// from: a script error in a handler, an unknown property, a binding loop. It means a screen misbehaved although
// nothing crashed. Messages still reach the default output.
// While one lives, QML warnings are expected and fail nothing (a test that shows what QML without its scopes does).
class ExpectedQmlWarnings {
 public:
  ExpectedQmlWarnings() { ++depth(); }
  ~ExpectedQmlWarnings() { --depth(); }
  ExpectedQmlWarnings(const ExpectedQmlWarnings&) = delete;
  ExpectedQmlWarnings& operator=(const ExpectedQmlWarnings&) = delete;
  static int& depth() {
    static int value = 0;
    return value;
  }
};

inline void failOnQmlWarnings() {
  static QtMessageHandler defaultHandler = nullptr;
  defaultHandler =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        static const QRegularExpression qmlLocation(QStringLiteral(R"(^(qrc|file):[^ ]*\.qml(:\d+)*: )"));
        if (type != QtDebugMsg && type != QtInfoMsg && ExpectedQmlWarnings::depth() == 0 &&
            qmlLocation.match(message).hasMatch())
          ADD_FAILURE() << "QML warning: " << message.toStdString();
        defaultHandler(type, context, message);
      });
}

}  // namespace vellora::test
