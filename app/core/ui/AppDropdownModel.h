#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include "core/ui/ObservableValue.h"

namespace vellora {

// AppDropdown's choice logic. The closed field shows the first entry whose value equals the held value: the
// shared `valueNotifier` when one is given, else `initialValue` (which a pick does not change: the caller shows a
// pick by passing a new initialValue). A pick writes the shared value first, then emits `picked`; an entry whose
// value is none is passed on as none.
//
//   AppDropdownModel { id: choice; values: [null, 5, 15]; valueNotifier: reminder; onPicked: v => save(v) }
class AppDropdownModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The entries' values, in display order; null stands for "none".
  Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY changed)
  // Optional shared value that the field shows and a pick writes.
  Q_PROPERTY(vellora::ObservableValue* valueNotifier READ valueNotifier WRITE setValueNotifier NOTIFY changed)
  // Shown when there is no valueNotifier.
  Q_PROPERTY(QVariant initialValue READ initialValue WRITE setInitialValue NOTIFY changed)
  // The held value and the index of the entry that shows it (-1: none matches, the placeholder shows).
  Q_PROPERTY(QVariant currentValue READ currentValue NOTIFY changed)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
  // Size of the open list: 45 px per entry, at most five entries.
  Q_PROPERTY(double listHeight READ listHeight NOTIFY changed)

 public:
  explicit AppDropdownModel(QObject* parent = nullptr);

  [[nodiscard]] const QVariantList& values() const { return values_; }
  void setValues(const QVariantList& values);
  [[nodiscard]] ObservableValue* valueNotifier() const { return valueNotifier_; }
  void setValueNotifier(ObservableValue* notifier);
  [[nodiscard]] const QVariant& initialValue() const { return initialValue_; }
  void setInitialValue(const QVariant& value);

  [[nodiscard]] QVariant currentValue() const;
  [[nodiscard]] int currentIndex() const;
  [[nodiscard]] double listHeight() const;

  // The open list's place for a field at `field` (overlay coordinates) in an overlay `screenHeight` high:
  // x and y as the offset from the field's top-left corner, width and height of the list.
  Q_INVOKABLE QRectF listGeometry(const QRectF& field, double screenHeight) const;
  // The user picked entry `index`.
  Q_INVOKABLE void pick(int index);

  // Values match when they are equal, and an empty value matches only an empty value.
  [[nodiscard]] static bool sameValue(const QVariant& a, const QVariant& b);

 signals:
  void changed();
  void picked(const QVariant& value);

 private:
  QVariantList values_;
  QPointer<ObservableValue> valueNotifier_;
  QMetaObject::Connection notifierConnection_;
  QVariant initialValue_;
};

}  // namespace vellora
