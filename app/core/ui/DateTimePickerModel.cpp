#include "core/ui/DateTimePickerModel.h"

#include <algorithm>

namespace vellora {

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm");
const QString kDateTimeFormat = QStringLiteral("yyyy.MM.dd HH:mm");

}  // namespace

DateTimePickerModel::DateTimePickerModel(QObject* parent)
    : QObject(parent), clock_([] { return QDateTime::currentDateTime(); }) {}

void DateTimePickerModel::setClock(Clock clock) {
  clock_ = std::move(clock);
  refresh();
}

void DateTimePickerModel::setLabels(Label today, Label yesterday, Label tomorrow) {
  today_ = std::move(today);
  yesterday_ = std::move(yesterday);
  tomorrow_ = std::move(tomorrow);
  emit labelsChanged();
  refresh();
}

DateTimePickerModel::Label DateTimePickerModel::fromJs(const QJSValue& function) {
  if (!function.isCallable()) return {};
  return [function](const QString& time) { return function.call({QJSValue(time)}).toString(); };
}

void DateTimePickerModel::setLabel(QJSValue& stored, Label& label, const QJSValue& function) {
  stored = function;
  label = fromJs(function);
  emit labelsChanged();
  refresh();
}

void DateTimePickerModel::setTodayTime(const QJSValue& label) { setLabel(todayJs_, today_, label); }
void DateTimePickerModel::setYesterdayTime(const QJSValue& label) { setLabel(yesterdayJs_, yesterday_, label); }
void DateTimePickerModel::setTomorrowTime(const QJSValue& label) { setLabel(tomorrowJs_, tomorrow_, label); }

void DateTimePickerModel::setValueNotifier(ObservableValue* notifier) {
  if (notifier == valueNotifier_) return;
  disconnect(notifierConnection_);
  valueNotifier_ = notifier;
  if (notifier) {
    notifierConnection_ = connect(notifier, &ObservableValue::valueChanged, this, &DateTimePickerModel::refresh);
  }
  emit valueNotifierChanged();
  refresh();
}

QDateTime DateTimePickerModel::value() const {
  if (!valueNotifier_) return {};
  return valueNotifier_->value().toDateTime().toLocalTime();
}

DateTimePickerModel::Day DateTimePickerModel::dayOf(const QDateTime& value, const QDateTime& now) {
  const QDate day = value.toLocalTime().date();
  const QDateTime local = now.toLocalTime();
  if (day == local.date()) return Day::today;
  // A fixed 24 hours, not the previous or next calendar day: around a clock change the two can differ.
  if (day == local.addSecs(-86400).date()) return Day::yesterday;
  if (day == local.addSecs(86400).date()) return Day::tomorrow;
  return Day::other;
}

QString DateTimePickerModel::textFor(const QDateTime& value) const {
  if (!value.isValid()) return {};
  const QDateTime local = value.toLocalTime();
  const QString time = local.toString(kTimeFormat);
  const Label* label = nullptr;
  switch (dayOf(local, now())) {
    case Day::today:
      label = &today_;
      break;
    case Day::yesterday:
      label = &yesterday_;
      break;
    case Day::tomorrow:
      label = &tomorrow_;
      break;
    case Day::other:
      break;
  }
  if (label && *label) return (*label)(time);
  return local.toString(kDateTimeFormat);
}

void DateTimePickerModel::refresh() {
  const QString text = textFor(value());
  if (text == text_) return;
  text_ = text;
  emit textChanged();
}

QDate DateTimePickerModel::firstDate() const { return now().addSecs(-kWindowSeconds).date(); }

QDate DateTimePickerModel::lastDate() const { return now().addSecs(kWindowSeconds).date(); }

QDate DateTimePickerModel::initialDate() const {
  const QDateTime current = value();
  const QDate date = current.isValid() ? current.date() : now().date();
  return std::clamp(date, firstDate(), lastDate());
}

QTime DateTimePickerModel::initialTime() const {
  const QDateTime current = value();
  const QTime time = current.isValid() ? current.time() : now().time();
  return QTime(time.hour(), time.minute());
}

bool DateTimePickerModel::commit(const QDate& date, int hour, int minute) {
  if (!valueNotifier_ || !date.isValid() || date < firstDate() || date > lastDate()) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  valueNotifier_->setValue(QDateTime(date, QTime(hour, minute)));
  return true;
}

}  // namespace vellora
