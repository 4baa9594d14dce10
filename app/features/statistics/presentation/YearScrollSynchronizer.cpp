/*
 * Converts between list offsets, year indexes and chip strip offsets, and decides which year is
 * current. A jump picks the year and asks the views for offsets, while a scroll report derives the
 * year from an offset; both record it through setCurrent and move the strip through scrollChipTo.
 * The jumping flag keeps the list's reports during a jump from being taken for the user's
 * scrolling.
 */
#include "features/statistics/presentation/YearScrollSynchronizer.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// A size from a view: a negative, infinite or missing one counts as none.
double sizeFrom(double value) { return std::isfinite(value) ? std::max(0.0, value) : 0.0; }

}  // namespace

YearScrollSynchronizer::YearScrollSynchronizer(int endYear, QObject* parent)
    : QObject(parent), endYear_(std::max(endYear, kStartYear)) {}

void YearScrollSynchronizer::setListViewHeight(double height) {
  // The cleaned value is compared, so a NaN or negative height reported while 0 is stored emits
  // nothing.
  if (sizeFrom(height) == listViewHeight_) return;
  listViewHeight_ = sizeFrom(height);
  emit geometryChanged();
}

void YearScrollSynchronizer::setChipViewWidth(double width) {
  if (sizeFrom(width) == chipViewWidth_) return;
  chipViewWidth_ = sizeFrom(width);
  emit geometryChanged();
}

void YearScrollSynchronizer::setChipContentWidth(double width) {
  if (sizeFrom(width) == chipContentWidth_) return;
  chipContentWidth_ = sizeFrom(width);
  emit geometryChanged();
}

int YearScrollSynchronizer::indexAt(double offset, int yearCount) {
  if (std::isnan(offset) || yearCount <= 0) return 0;
  // std::round takes halves away from zero; clamped before the cast, so that no offset overflows it.
  return int(std::clamp(std::round(offset / kYearExtent), 0.0, double(yearCount - 1)));
}

double YearScrollSynchronizer::chipOffsetFor(int index, double maxOffset) {
  // Index 7 gives 280, and index 2 gives -70, which becomes 0. Chips narrower than their view make
  // maxOffset negative; sizeFrom lifts it to 0, because std::clamp needs an upper bound no lower
  // than the lower one.
  return std::clamp((index - 3) * kChipExtent, 0.0, sizeFrom(maxOffset));
}

double YearScrollSynchronizer::listMaxOffset() const {
  return std::max(0.0, yearCount() * kYearExtent - listViewHeight_);
}

void YearScrollSynchronizer::start(int year) {
  if (year != currentYear_) {
    currentYear_ = year;
    emit currentYearChanged();
  }
  // The index is set here and not through setCurrent, because the year may lie outside the list;
  // then it stays empty while currentYear_ keeps that year.
  currentIndex_.reset();
  if (year >= kStartYear && year <= endYear_) currentIndex_ = year - kStartYear;
  scrollToYear(year);
}

void YearScrollSynchronizer::scrollToYear(int year) {
  if (year < kStartYear || year > endYear_) return;
  const int index = year - kStartYear;
  // Raised before the jump is requested, since a view may report its new offset while the signal
  // is still being delivered.
  setJumping(true);
  setCurrent(index);
  const double offset = std::min(index * kYearExtent, listMaxOffset());
  emit listJumpRequested(offset);
  scrollChipTo(index, false);
  setJumping(false);
  // Must follow the flag's release, or it would be ignored. With nine years and a view 900 high
  // the list ends at 3150 - 900 = 2250; a jump to index 8 wants 2800, stops at 2250, and
  // round(6.43) makes index 6 current.
  listScrolled(offset);
}

void YearScrollSynchronizer::listScrolled(double offset) {
  if (isJumping_) return;
  const int index = indexAt(offset, yearCount());
  // An empty index equals no number, so the first report after opening outside the list's years
  // selects one.
  if (currentIndex_ == index) return;
  setCurrent(index);
  scrollChipTo(index, true);
}

void YearScrollSynchronizer::setCurrent(int index) {
  currentIndex_ = index;
  if (currentYear_ == kStartYear + index) return;
  currentYear_ = kStartYear + index;
  emit currentYearChanged();
}

void YearScrollSynchronizer::setJumping(bool jumping) {
  isJumping_ = jumping;
  emit isJumpingChanged();
}

void YearScrollSynchronizer::scrollChipTo(int index, bool animated) {
  if (chipViewWidth_ <= 0) return;
  emit chipScrollRequested(chipOffsetFor(index, chipContentWidth_ - chipViewWidth_), animated);
}

}  // namespace vellora
