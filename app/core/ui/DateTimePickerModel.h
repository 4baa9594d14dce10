#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDate>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <functional>

#include "core/ui/ObservableValue.h"

namespace vellora {

// The date-time field's text and its two pickers' rules. The text names today, yesterday and tomorrow through
// the caller's label functions (each receives the time as "HH:mm" and returns the whole label, e.g. the
// "today_time" message), and any other day as "yyyy.MM.dd HH:mm". Tomorrow and yesterday are the calendar days
// of now plus and minus 86 400 s. The date picker offers now ± 1825 days (157 680 000 s each way) and opens
// at the present value (kept inside that window); the time picker opens at the value's time of day (the clock's
// without a value). Time comes from an injected clock of local date-times.
//
//   DateTimePickerModel { id: picker; valueNotifier: start; todayTime: t => Strings.todayTime(t) ... }
class DateTimePickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The shared local date-time; the text follows it.
  Q_PROPERTY(
      vellora::ObservableValue* valueNotifier READ valueNotifier WRITE setValueNotifier NOTIFY valueNotifierChanged)
  // Label functions (time text -> label) for today, yesterday and tomorrow.
  Q_PROPERTY(QJSValue todayTime READ todayTime WRITE setTodayTime NOTIFY labelsChanged)
  Q_PROPERTY(QJSValue yesterdayTime READ yesterdayTime WRITE setYesterdayTime NOTIFY labelsChanged)
  Q_PROPERTY(QJSValue tomorrowTime READ tomorrowTime WRITE setTomorrowTime NOTIFY labelsChanged)
  // The field's text for the present value (empty without a value).
  Q_PROPERTY(QString text READ text NOTIFY textChanged)

 public:
  using Clock = std::function<QDateTime()>;
  using Label = std::function<QString(const QString& time)>;
  enum class Day { today, yesterday, tomorrow, other };

  // The picker's window reaches this many seconds either side of now.
  static constexpr qint64 kWindowSeconds = 1825LL * 86400;

  explicit DateTimePickerModel(QObject* parent = nullptr);
  void setClock(Clock clock);
  void setLabels(Label today, Label yesterday, Label tomorrow);

  [[nodiscard]] ObservableValue* valueNotifier() const { return valueNotifier_; }
  void setValueNotifier(ObservableValue* notifier);
  [[nodiscard]] QJSValue todayTime() const { return todayJs_; }
  void setTodayTime(const QJSValue& label);
  [[nodiscard]] QJSValue yesterdayTime() const { return yesterdayJs_; }
  void setYesterdayTime(const QJSValue& label);
  [[nodiscard]] QJSValue tomorrowTime() const { return tomorrowJs_; }
  void setTomorrowTime(const QJSValue& label);
  [[nodiscard]] const QString& text() const { return text_; }

  // Which named day `value` falls on, seen from `now` (both local).
  [[nodiscard]] static Day dayOf(const QDateTime& value, const QDateTime& now);
  // The text for a value at the clock's present time.
  [[nodiscard]] QString textFor(const QDateTime& value) const;

  // Re-reads the clock and the labels (after midnight, or when the language changed).
  Q_INVOKABLE void refresh();
  // The date picker's bounds and first date; the time picker's first time.
  Q_INVOKABLE QDate firstDate() const;
  Q_INVOKABLE QDate lastDate() const;
  Q_INVOKABLE QDate initialDate() const;
  Q_INVOKABLE QTime initialTime() const;
  // Both pickers answered: the value becomes that local day at hour:minute, seconds zero. A date outside the
  // window is refused (returns false, the value stays).
  Q_INVOKABLE bool commit(const QDate& date, int hour, int minute);

 signals:
  void valueNotifierChanged();
  void labelsChanged();
  void textChanged();

 private:
  [[nodiscard]] QDateTime value() const;
  [[nodiscard]] QDateTime now() const { return clock_(); }
  static Label fromJs(const QJSValue& function);
  void setLabel(QJSValue& stored, Label& label, const QJSValue& function);

  Clock clock_;
  QPointer<ObservableValue> valueNotifier_;
  QMetaObject::Connection notifierConnection_;
  Label today_, yesterday_, tomorrow_;
  QJSValue todayJs_, yesterdayJs_, tomorrowJs_;
  QString text_;
};

}  // namespace vellora
