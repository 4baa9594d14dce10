#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "features/localizations/data/AppLocale.h"

namespace vellora {

class LocaleChanger;

// The language picker: the seven locales, each named in its own language, on a wheel whose row under the
// selection band is applied at once. There is no confirm step; closing the picker only closes it.
class LanguageViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The locale names in wheel order.
  Q_PROPERTY(QStringList names READ names CONSTANT)
  // The switch the picker drives; QML passes the LocaleChanger singleton.
  Q_PROPERTY(
      vellora::LocaleChanger* localeChanger READ localeChanger WRITE setLocaleChanger NOTIFY localeChangerChanged)
  // The row of the current locale, where the wheel starts.
  Q_PROPERTY(int initialItemIndex READ initialItemIndex NOTIFY localeChangerChanged)
  // Geometry, in logical pixels.
  Q_PROPERTY(int dialogWidth MEMBER kDialogWidth CONSTANT)
  Q_PROPERTY(int dialogHeight MEMBER kDialogHeight CONSTANT)
  Q_PROPERTY(int titleBarHeight MEMBER kTitleBarHeight CONSTANT)
  Q_PROPERTY(int wheelHeight MEMBER kWheelHeight CONSTANT)
  Q_PROPERTY(int rowHeight MEMBER kRowHeight CONSTANT)

 public:
  explicit LanguageViewModel(QObject* parent = nullptr);

  // The locales of the wheel, in order, with their names.
  [[nodiscard]] static const QList<AppLocale>& locales();
  [[nodiscard]] QStringList names() const;

  [[nodiscard]] LocaleChanger* localeChanger() const { return changer_; }
  void setLocaleChanger(LocaleChanger* changer);

  // The row of the current locale; a locale that is none of the seven (a stored pt_PT, en_US) starts on the row
  // of the table that serves it.
  [[nodiscard]] int initialItemIndex() const;

  // The wheel's selected row changed, also while it still moves: applies that row's locale.
  Q_INVOKABLE void selectedItemChanged(int index);

 signals:
  void localeChangerChanged();

 private:
  static constexpr int kDialogWidth = 400;
  static constexpr int kDialogHeight = 300;
  static constexpr int kTitleBarHeight = 56;
  static constexpr int kWheelHeight = 200;
  static constexpr int kRowHeight = 32;

  QPointer<LocaleChanger> changer_;
};

}  // namespace vellora
