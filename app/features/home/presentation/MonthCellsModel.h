#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QColor>
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace vellora {

class HomeScreenModel;

// The day cells of one month page of the home calendar, Monday first, seven a row, built when the page or what
// the days show changes (never while drawing). Roles: "day" (the day of the month; 0 for an empty cell before
// the 1st or after the last day), "date", "isSelected", "isToday", "hasTodos", "chipTitles" and "chipColors" and
// "chipTextColors" (the first two tasks of the day), "moreText" ("+N" for the tasks beyond two, else empty).
//
//   MonthCellsModel { id: cells; home: page; page: index }
//   Repeater { model: cells; delegate: DayCell {} }
// The rows of a page are patched (dataChanged) when what they show changes, each changed cell alone; a new page
// resets them.
class MonthCellsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  // The page model whose days, tasks and selection the cells show.
  Q_PROPERTY(vellora::HomeScreenModel* home READ home WRITE setHome NOTIFY homeChanged)
  // The pager's page: (year − 2020) × 12 + month − 1.
  Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
  // The month's rows: 4, 5 or 6.
  Q_PROPERTY(int weeks READ weeks NOTIFY pageChanged)
  // The row of the home page's key day (the keyboard's day), or -1 when this page does not show it.
  Q_PROPERTY(int keyRow READ keyRow NOTIFY keyRowChanged)

 public:
  enum Role {
    DayRole = Qt::UserRole,
    DateRole,
    SelectedRole,
    TodayRole,
    HasTodosRole,
    ChipTitlesRole,
    ChipColorsRole,
    ChipTextColorsRole,
    MoreTextRole
  };

  // The chips a cell shows before its counter.
  static constexpr int kChips = 2;

  explicit MonthCellsModel(QObject* parent = nullptr);

  [[nodiscard]] HomeScreenModel* home() const { return home_; }
  void setHome(HomeScreenModel* home);
  [[nodiscard]] int page() const { return page_; }
  void setPage(int page);
  [[nodiscard]] int weeks() const { return int(cells_.size()) / 7; }
  [[nodiscard]] int keyRow() const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  // The cell at `row` was tapped: its day becomes the home page's selected day (an empty cell does nothing).
  Q_INVOKABLE void select(int row);

  // How many times the cells were built, for the test that holds drawing to the cached cells.
  [[nodiscard]] int builds() const { return builds_; }
  // How many cells were announced as changed, for the tests that hold an update to the cells it touched.
  [[nodiscard]] int cellUpdates() const { return cellUpdates_; }

 signals:
  void homeChanged();
  void pageChanged();
  void keyRowChanged();

 private:
  struct Cell {
    QDate date;
    bool isSelected = false;
    bool isToday = false;
    bool hasTodos = false;
    QStringList chipTitles;
    QVariantList chipColors;
    QVariantList chipTextColors;
    QString moreText;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  void rebuild(bool reset);
  void refreshDays(const QList<QDate>& days);
  [[nodiscard]] Cell cellOf(const QDate& date, const QDate& today) const;

  QPointer<HomeScreenModel> home_;
  int page_ = -1;
  std::vector<Cell> cells_;
  int builds_ = 0;
  int cellUpdates_ = 0;
};

}  // namespace vellora
