#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QRectF>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace vellora {

// A bar the bar layer draws (TimelineBarLayer) rather than a delegate of its own: one of many in view, too narrow
// for a label, not being dragged.
struct TimelineThinBar {
  std::int64_t taskId = 0;
  double y = 0;  // top within the lane list
  double startMs = 0;
  double endMs = 0;
  QRgb color = 0;  // the status colour, opaque
  bool urgent = false;
  bool done = false;
  friend bool operator==(const TimelineThinBar&, const TimelineThinBar&) = default;
};

// The thin bars of the lane list and where they stand: the span's start, the scale and the lane list's scroll.
// This is all the bar layer reads of the page. The bars come lane by lane and row by row, each row in ascending
// start, so that the bars of a horizontal stretch are found by binary search in each row.
class TimelineThinBars : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The timeline page's thin bars are its own.")

 public:
  static constexpr double kBarHeight = 28;
  static constexpr double kMinWidth = 6;

  // What places the bars besides the bars themselves.
  struct Placement {
    double startMs = 0;
    double pixelsPerDay = 0;
    double scrollY = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
  };
  // A row of bars: [first, last) of bars(), at one top, with the latest end so far for each bar (rows packed
  // apart never overlap, but a drag's preview may leave a bar out of order; such a row is searched whole).
  struct Row {
    std::size_t first = 0;
    std::size_t last = 0;
    double y = 0;
    bool ordered = true;
  };

  using QObject::QObject;

  [[nodiscard]] const std::vector<TimelineThinBar>& bars() const { return bars_; }
  [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }
  [[nodiscard]] const Placement& placement() const { return placement_; }
  // Takes the bars at `placement`: barsChanged when they differ from the ones held, else placementChanged when
  // only the placement does.
  void show(std::vector<TimelineThinBar> bars, const Placement& placement);
  // What a bar shows besides its place.
  struct Style {
    std::int64_t taskId = 0;
    QRgb color = 0;
    bool urgent = false;
    bool done = false;
  };
  // Gives the bars of these tasks their colour and state, in place; barsChanged when any of them differs.
  void restyle(const std::vector<Style>& styles);

  // Where `bar` is drawn in the lane list at `placement`'s span and scale (the scroll left out): 28 px high and
  // at least 6 px wide, as a bar delegate is.
  [[nodiscard]] static QRectF rectOf(const TimelineThinBar& bar, const Placement& placement);
  // The indexes into bars() of row `row`'s bars that may reach into the horizontal stretch [left, right) of the
  // viewport (px), as a range [first, last); every bar outside it is out of the stretch.
  [[nodiscard]] std::pair<std::size_t, std::size_t> within(const Row& row, double left, double right) const;
  // The task of the bar drawn at (`x`, `y`) of the viewport, the topmost where bars overlap; 0 for none.
  [[nodiscard]] std::int64_t taskAt(double x, double y) const;
  // Where the bar of `taskId` is drawn in the viewport; empty when it is not a thin bar.
  [[nodiscard]] QRectF viewportRectOf(std::int64_t taskId) const;

 signals:
  void barsChanged();
  void placementChanged();

 private:
  std::vector<TimelineThinBar> bars_;
  // The latest end so far in each bar's row, for the search.
  std::vector<double> endsSoFar_;
  std::vector<Row> rows_;
  Placement placement_;
};

}  // namespace vellora
