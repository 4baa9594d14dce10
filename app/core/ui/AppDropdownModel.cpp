#include "core/ui/AppDropdownModel.h"

#include "core/ui/OverlayGeometry.h"

namespace vellora {

AppDropdownModel::AppDropdownModel(QObject* parent) : QObject(parent) {}

void AppDropdownModel::setValues(const QVariantList& values) {
  values_ = values;
  emit changed();
}

void AppDropdownModel::setValueNotifier(ObservableValue* notifier) {
  if (notifier == valueNotifier_) return;
  disconnect(notifierConnection_);
  valueNotifier_ = notifier;
  if (notifier)
    notifierConnection_ = connect(notifier, &ObservableValue::valueChanged, this, &AppDropdownModel::changed);
  emit changed();
}

void AppDropdownModel::setInitialValue(const QVariant& value) {
  initialValue_ = value;
  emit changed();
}

bool AppDropdownModel::sameValue(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  return a == b;
}

QVariant AppDropdownModel::currentValue() const { return valueNotifier_ ? valueNotifier_->value() : initialValue_; }

int AppDropdownModel::currentIndex() const {
  const QVariant held = currentValue();
  for (int i = 0; i < values_.size(); ++i) {
    if (sameValue(values_.at(i), held)) return i;
  }
  return -1;
}

double AppDropdownModel::listHeight() const { return overlay::dropdownListHeight(static_cast<int>(values_.size())); }

QRectF AppDropdownModel::listGeometry(const QRectF& field, double screenHeight) const {
  const QPointF offset = overlay::dropdownListOffset(field, static_cast<int>(values_.size()), screenHeight);
  return QRectF(offset, QSizeF(overlay::dropdownListWidth(field.width()), listHeight()));
}

void AppDropdownModel::pick(int index) {
  if (index < 0 || index >= values_.size()) return;
  // Copied: writing the shared value may make the caller replace the list.
  const QVariant value = values_.at(index);
  if (valueNotifier_) valueNotifier_->setValue(value);
  emit picked(value);
}

}  // namespace vellora
