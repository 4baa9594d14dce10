#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ui/ScopedModel.h"
#include "core/ui/ScreenStatus.h"
#include "features/todo/notifiers/TodoFromDayState.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TodoRowsModel.h"

namespace vellora {

class ActiveProjectNotifier;
class TodoFromDayNotifier;

// The home calendar page, one per layout: the selected day, the month the pager shows and its page, the active
// project's tasks around that month (through the shared day-range notifier) and the selected day's task list.
// Every page change fetches the window of kWindowSeconds either side of the new month's first day, widened to
// take in the selected day when it lies outside, so the day list always speaks of loaded tasks. Once a window has
// been loaded, a later fetch keeps showing it until its own answer comes: only the first load shows the spinner.
// A change event reaches only the days of the tasks it touched (daysChanged), and the day list only when its day
// is among them.
class HomeScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The selected day; invalid while none is selected (the day list then shows today).
  Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY selectionChanged)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
  // The day the keyboard is on in the month grid (its focus ring): in the month shown once the grid has had the
  // focus, and the day the month picker gave; invalid until either.
  Q_PROPERTY(QDate keyDay READ keyDay NOTIFY keyDayChanged)
  // The first day (00:00) of the month the pager shows, the moment of creation before any page change, or the
  // day the month picker gave when it lies in the month already shown.
  Q_PROPERTY(QDateTime currentMonth READ currentMonth NOTIFY currentMonthChanged)
  // The current month's standalone name ("LLLL") and name with year ("LLLL yyyy") in the formatting locale, first
  // letter upper-cased, and its year ("yyyy").
  Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY currentMonthChanged)
  Q_PROPERTY(QString monthYearTitle READ monthYearTitle NOTIFY currentMonthChanged)
  Q_PROPERTY(QString yearText READ yearText NOTIFY currentMonthChanged)
  // The rows of the current month (4 to 6), which the mobile month area is sized for.
  Q_PROPERTY(int currentWeeks READ currentWeeks NOTIFY currentMonthChanged)
  // The pager's page: (year − 2020) × 12 + month − 1.
  Q_PROPERTY(int page READ page NOTIFY pageChanged)
  // Pages from January 2020 to December 9999, the last month a task may lie in.
  Q_PROPERTY(int pageCount READ pageCount CONSTANT)
  // The day list: Loading until a window has been loaded for the active project, then Loaded, or Error.
  Q_PROPERTY(vellora::LoadStatus::Status status READ status NOTIFY dayChanged)
  // The failed fetch's text while the status is Error.
  Q_PROPERTY(QString errorText READ errorText NOTIFY dayChanged)
  // The selected day's tasks (today's without a selection), in the repository's order.
  Q_PROPERTY(vellora::KeyedRowsModelBase* dayTodos READ dayTodos CONSTANT)
  // The chip colour of a task without a known status; the page binds the theme's secondary foreground.
  Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY fallbackColorChanged)

 public:
  // 62 days of 24 hours, applied to the anchor's date and time.
  static constexpr qint64 kWindowSeconds = 62LL * 86400;

  explicit HomeScreenModel(QObject* parent = nullptr);

  [[nodiscard]] QDate selectedDate() const { return selected_; }
  [[nodiscard]] bool hasSelection() const { return selected_.isValid(); }
  [[nodiscard]] QDate keyDay() const { return keyDay_; }
  [[nodiscard]] QDateTime currentMonth() const { return currentMonth_; }
  [[nodiscard]] QString monthTitle() const;
  [[nodiscard]] QString monthYearTitle() const;
  [[nodiscard]] QString yearText() const;
  [[nodiscard]] int currentWeeks() const;
  [[nodiscard]] int page() const { return page_; }
  [[nodiscard]] int pageCount() const { return pageCount_; }
  [[nodiscard]] LoadStatus::Status status() const;
  [[nodiscard]] QString errorText() const { return error_; }
  [[nodiscard]] TodoRowsModel* dayTodos() { return &dayRows_; }
  [[nodiscard]] QColor fallbackColor() const { return fallbackColor_; }
  void setFallbackColor(const QColor& color);

  // A day cell was tapped: it becomes the selected day (no fetch: its month is loaded).
  Q_INVOKABLE void selectDate(const QDate& day);
  // The month grid took the keyboard focus: a key day in the month shown stays, else it becomes the selected day
  // when the month holds it, else today when it does, else the month's first day.
  Q_INVOKABLE void focusMonth();
  // An arrow key in the month grid: the key day moves by `days`, and past the month's edge the page follows it
  // (no further than the pager's pages). True when the page changed.
  Q_INVOKABLE bool moveKeyDay(int days);
  // Enter or Space in the month grid: the key day becomes the selected day, as a tap on it does.
  Q_INVOKABLE void openKeyDay() { selectDate(keyDay_); }
  // The pager came to rest on `page` (a swipe, a chevron, a jump): the month changes and its window is fetched.
  // The current page changes nothing.
  Q_INVOKABLE void showPage(int page);
  // Moves to the page of `date`'s month (clamped to the pager's pages); the pager follows without animation.
  Q_INVOKABLE void toPageByDateTime(const QDateTime& date);
  // The current month's page; the selection stays.
  Q_INVOKABLE void tapToday();
  // The month picker opens on the selected day, else on the current month.
  [[nodiscard]] Q_INVOKABLE QDateTime pickerInitialDate() const;
  // The month picker closed with `result`: a date-time (the tapped day's local midnight) moves the page to it,
  // selects it, puts the keyboard's day on it and fetches around it; anything else (undefined, null, no date) changes
  // nothing.
  Q_INVOKABLE void monthPicked(const QVariant& result);
  // The create screen's arguments: the selected day (13:00 of it, as a date-time so that no time zone shifts
  // it), or none for today.
  [[nodiscard]] Q_INVOKABLE QVariantMap createArguments() const;

  // The ids of the loaded tasks that touch `day`, ascending (the repository's order); null for none.
  [[nodiscard]] const std::vector<std::int64_t>* tasksOf(const QDate& day) const;
  // The loaded tasks, in ascending id.
  [[nodiscard]] const std::vector<Todo>& shownTodos() const { return shown_; }
  // The loaded task with `id`, or null.
  [[nodiscard]] const Todo* shownTodo(std::int64_t id) const;
  // The chip colour of `todo`: its status's colour, or the fallback colour.
  [[nodiscard]] QColor colorOf(const Todo& todo) const;
  // Today's date for the cells' mark.
  [[nodiscard]] QDate today() const { return now_().date(); }

  // The clock for "now" (the first month, Today, the day list without a selection); tests fix it.
  void setClock(std::function<QDateTime()> now);

 signals:
  void selectionChanged();
  void keyDayChanged();
  void currentMonthChanged();
  void pageChanged();
  void dayChanged();
  // What the day cells show changed: the loaded tasks, the statuses, the selection or the fallback colour.
  void cellsChanged();
  // What the cells of `days` show changed (a change event touched their tasks); the other cells stay as they are.
  void daysChanged(const QList<QDate>& days);
  void fallbackColorChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void fetch(const QDateTime& anchor);
  void onMonthChanged(const QDateTime& month);
  void followRange();
  void followPatch(const std::vector<TodoFromDayChange>& changes);
  // Shows `todos` (ascending id) as the window, indexed from `first` to `last`.
  void showWindow(const std::vector<Todo>& todos, const QDate& first, const QDate& last);
  // The same from the window shown: the tasks that stay as they are keep their rows and index entries.
  void followWindow(const std::vector<Todo>& todos, const QDate& first, const QDate& last);
  void indexTodo(const Todo& todo, const QDate& from, const QDate& to);
  void unindexTodo(const Todo& todo);
  // Calls `visit` with each day from `from` to `to` that `todo` touches.
  template <class Visit>
  static void forEachDayOf(const Todo& todo, const QDate& from, const QDate& to, Visit visit);
  void refreshDay();
  void setKeyDay(const QDate& day);
  // The day the list shows: the selected one, else today.
  [[nodiscard]] QDate listedDay() const;
  [[nodiscard]] std::optional<std::int64_t> activeProjectId() const;
  // The active project, or while the stored one is being restored, that one.
  [[nodiscard]] std::optional<std::int64_t> projectToFetch() const;

  std::shared_ptr<TodoFromDayNotifier> range_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  ActiveStatuses statuses_;
  TodoRowsModel dayRows_;
  std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
  QDate selected_;
  QDate keyDay_;
  QDateTime currentMonth_;
  int page_ = 0;
  int pageCount_ = 0;
  // The last window loaded for the active project, shown until a newer answer replaces it; ascending id.
  std::vector<Todo> shown_;
  // shown_ is the range notifier's loaded range, so that the range's patches apply to it.
  bool followsRange_ = false;
  // The project of shown_.
  std::optional<std::int64_t> shownProject_;
  // The range's next stateChanged announces a patch that followPatch has applied already.
  bool patchFollowed_ = false;
  bool loaded_ = false;
  QString error_;
  // The ids of shown_ touching each day from firstIndexed_ to lastIndexed_, ascending, for the cells and the list.
  QHash<QDate, std::vector<std::int64_t>> days_;
  QDate firstIndexed_;
  QDate lastIndexed_;
  QColor fallbackColor_;
  // The active project the page last fetched for; a restore or a choice of another one fetches again.
  std::optional<std::int64_t> fetchedProject_;
};

}  // namespace vellora
