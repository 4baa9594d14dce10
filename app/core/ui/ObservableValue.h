#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

namespace vellora {

// A value shared between a screen and a kit control (the chosen dropdown entry, the picked date-time). Setting an
// equal value notifies nobody.
//
//   ObservableValue { id: priority; value: "low" }
//   AppDropdown { valueNotifier: priority; ... }
class ObservableValue : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The held value; an empty variant stands for "none".
  Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

 public:
  explicit ObservableValue(QObject* parent = nullptr) : QObject(parent) {}
  explicit ObservableValue(QVariant value, QObject* parent = nullptr) : QObject(parent), value_(std::move(value)) {}

  [[nodiscard]] const QVariant& value() const { return value_; }
  void setValue(const QVariant& value) {
    if (value_ == value && value_.isNull() == value.isNull()) return;
    value_ = value;
    emit valueChanged();
  }

 signals:
  void valueChanged();

 private:
  QVariant value_;
};

}  // namespace vellora
