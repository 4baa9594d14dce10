#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <optional>

namespace vellora {

// Keeps the year list and the strip of year chips in step: a chip's tap jumps the list to its year (and the strip
// to the chip at once), and moving the list makes the year at round(offset / 350) current and slides its chip
// into view. It moves neither view itself: it asks for offsets (listJumpRequested, chipScrollRequested) and is told
// the list's offset (listScrolled), so that tests drive it without a window. Every offset it asks for is finite
// and within the view's range, whatever sizes it is given.
class YearScrollSynchronizer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The statistics screen's model makes its synchroniser")
  // The first and the last year of the list and the strip.
  Q_PROPERTY(int startYear READ startYear CONSTANT)
  Q_PROPERTY(int endYear READ endYear CONSTANT)
  // The height of every year item of the list.
  Q_PROPERTY(double yearExtent READ yearExtent CONSTANT)
  // The year whose chip is selected. Before the list first moves it may lie outside the years shown (the screen
  // opened on such a date): then no chip is selected.
  Q_PROPERTY(int currentYear READ currentYear NOTIFY currentYearChanged)
  // True while scrollToYear moves the list: the list's own offset reports are ignored meanwhile.
  Q_PROPERTY(bool isJumping READ isJumping NOTIFY isJumpingChanged)
  // The height of the year list's view; the list's last offset is the years' height less this.
  Q_PROPERTY(double listViewHeight READ listViewHeight WRITE setListViewHeight NOTIFY geometryChanged)
  // The width of the chip strip's view and of its chips together; the strip has no position (and is not moved)
  // while its view has no width.
  Q_PROPERTY(double chipViewWidth READ chipViewWidth WRITE setChipViewWidth NOTIFY geometryChanged)
  Q_PROPERTY(double chipContentWidth READ chipContentWidth WRITE setChipContentWidth NOTIFY geometryChanged)

 public:
  static constexpr int kStartYear = 2020;
  // The height of one year in the list, which every year item has exactly.
  static constexpr double kYearExtent = 350;
  // The width reckoned per chip (the chips themselves are as wide as their text).
  static constexpr double kChipExtent = 70;

  // Years kStartYear to `endYear`; an `endYear` before kStartYear (a clock before it) still gives one year.
  explicit YearScrollSynchronizer(int endYear, QObject* parent = nullptr);

  [[nodiscard]] int startYear() const { return kStartYear; }
  [[nodiscard]] int endYear() const { return endYear_; }
  [[nodiscard]] double yearExtent() const { return kYearExtent; }
  [[nodiscard]] int yearCount() const { return endYear_ - kStartYear + 1; }
  [[nodiscard]] int currentYear() const { return currentYear_; }
  // The list index of the current year; empty while the current year is not one of the list's.
  [[nodiscard]] std::optional<int> currentIndex() const { return currentIndex_; }
  [[nodiscard]] bool isJumping() const { return isJumping_; }
  [[nodiscard]] double listViewHeight() const { return listViewHeight_; }
  void setListViewHeight(double height);
  [[nodiscard]] double chipViewWidth() const { return chipViewWidth_; }
  void setChipViewWidth(double width);
  [[nodiscard]] double chipContentWidth() const { return chipContentWidth_; }
  void setChipContentWidth(double width);

  // Makes `year` current, then jumps there (scrollToYear): the screen opening on a date of that year.
  Q_INVOKABLE void start(int year);
  // A chip's tap: for a year of the list, jumps the list to its top (or as far as the list goes) and the strip to
  // its chip without animating, and makes it current; when the list could not go that far, the year at the offset
  // it stopped at becomes current next, as though the list had been moved there. Other years do nothing.
  Q_INVOKABLE void scrollToYear(int year);
  // The list's offset changed: unless jumping, the year at round(offset / 350) (halves away from zero, kept to the
  // list's years) becomes current when it is another, and the strip slides to its chip.
  Q_INVOKABLE void listScrolled(double offset);

  // The list index at `offset` among `yearCount` years: round(offset / 350) kept to 0 .. yearCount - 1 (0 for an
  // offset that is not a number).
  [[nodiscard]] static int indexAt(double offset, int yearCount);
  // The strip offset that brings chip `index` into view: (index - 3) x 70, kept to 0 .. `maxOffset`.
  [[nodiscard]] static double chipOffsetFor(int index, double maxOffset);

 signals:
  void currentYearChanged();
  void isJumpingChanged();
  void geometryChanged();
  // The list is to show `offset` at its top, at once.
  void listJumpRequested(double offset);
  // The strip is to scroll to `offset`, over 500 ms on an ease-in-out cubic curve when `animated`, else at once.
  void chipScrollRequested(double offset, bool animated);

 private:
  void setCurrent(int index);
  void setJumping(bool jumping);
  void scrollChipTo(int index, bool animated);
  [[nodiscard]] double listMaxOffset() const;

  int endYear_;
  int currentYear_ = kStartYear;
  std::optional<int> currentIndex_;
  bool isJumping_ = false;
  double listViewHeight_ = 0;
  double chipViewWidth_ = 0;
  double chipContentWidth_ = 0;
};

}  // namespace vellora
