#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlError>
#include <QStringList>

namespace vellora::test {

// Collects every warning a QML engine reports: script errors in handlers and bindings (TypeError,
// ReferenceError), unknown properties, binding loops. Such a warning means a screen misbehaved although nothing
// crashed, so the tests that host QML fail on any of them.
class QmlWarningLog : public QObject {
 public:
  QmlWarningLog() = default;
  explicit QmlWarningLog(QQmlEngine& engine) { watch(engine); }

  void watch(QQmlEngine& engine) {
    connect(&engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& errors) {
      for (const QQmlError& error : errors) messages_.append(error.toString());
    });
  }
  [[nodiscard]] const QStringList& messages() const { return messages_; }
  void clear() { messages_.clear(); }

 private:
  QStringList messages_;
};

}  // namespace vellora::test
