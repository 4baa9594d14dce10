#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractItemModel>
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <vector>

#include "components/metro/MetroLayout.h"
#include "core/ui/KeyedRowsModel.h"

namespace vellora {

// One item of a metro map as its owner describes it.
struct MetroItem {
  std::int64_t id = 0;
  // Decides the finish (the latest) and breaks ordering ties.
  QDateTime date;
  QString label;
  QString sublabel;
  // The station's colour and that of the lines that end at it.
  QColor color;
  // A done station is filled, its incoming lines are at full strength and its label is muted.
  bool done = false;

  friend bool operator==(const MetroItem&, const MetroItem&) = default;
};

// A station as the drawing places it.
struct MetroStationRow {
  std::int64_t id = 0;
  // The centre, within the drawing's box.
  double x = 0;
  double y = 0;
  double labelWidth = 0;
  QString label;
  QString sublabel;
  QColor color;
  bool done = false;
  bool finish = false;

  friend bool operator==(const MetroStationRow&, const MetroStationRow&) = default;
};

// A curve between two station centres, in the colour and state of its end on the higher row.
struct MetroLine {
  QPointF start;
  QPointF end;
  QColor color;
  bool done = false;

  friend bool operator==(const MetroLine&, const MetroLine&) = default;
};

// Stations: roles "itemId", "centreX", "centreY", "labelWidth", "label", "sublabel", "color", "done", "finish".
using MetroStationRows = KeyedRowsModel<MetroStationRow, &MetroStationRow::id>;

// The metro map's drawing. The changes of one pass of the event loop are taken together on the next one: the
// layout runs again only when what it depends on changed (the ids, the dates, the links, the orientation, the
// vertical form's width); a change of labels, colours or done states only restyles the stations and lines. When
// the item model announces changed rows alone, only their stations and the lines into them are looked at (an
// item whose date changed still lays the drawing out again), so an edit of one item of thousands costs one. The
// stations model holds the stations within reach of the visible area, so a drawing of hundreds of stations
// builds the few dozen on screen. It knows nothing of what the items are. The items come as a list model with
// the roles "itemId", "date", "label", "sublabel", "color" and "done" (or from C++ with setItems); the links as
// pairs of item ids.
class MetroMapModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The owner's items; null: none.
  Q_PROPERTY(QAbstractItemModel* items READ items WRITE setItemModel NOTIFY itemsChanged)
  // Each entry a list of two item ids; order within a pair matters only for two stations on one row.
  Q_PROPERTY(QVariantList links READ links WRITE setLinkList NOTIFY linksChanged)
  // Rows are columns from left to right when true, bands from top to bottom when false.
  Q_PROPERTY(bool horizontal READ horizontal WRITE setHorizontal NOTIFY horizontalChanged)
  // The width the parent gives the vertical form; ignored by the horizontal one.
  Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
  // The drawing's box; 0 × 0 without items.
  Q_PROPERTY(double boxWidth READ boxWidth NOTIFY laidOut)
  Q_PROPERTY(double boxHeight READ boxHeight NOTIFY laidOut)
  // The centre of the finish station; the origin without items.
  Q_PROPERTY(QPointF finishCentre READ finishCentre NOTIFY laidOut)
  // The part of the drawing on screen, in the drawing's coordinates; a null rect: all of it.
  Q_PROPERTY(QRectF visibleArea READ visibleArea WRITE setVisibleArea NOTIFY visibleAreaChanged)
  // The stations within reach of the visible area, in ascending id order.
  Q_PROPERTY(vellora::KeyedRowsModelBase* stations READ stationModel CONSTANT)

 public:
  explicit MetroMapModel(QObject* parent = nullptr);

  [[nodiscard]] QAbstractItemModel* items() const { return itemModel_; }
  void setItemModel(QAbstractItemModel* model);
  [[nodiscard]] QVariantList links() const { return linkList_; }
  void setLinkList(const QVariantList& links);
  [[nodiscard]] bool horizontal() const { return horizontal_; }
  void setHorizontal(bool horizontal);
  [[nodiscard]] double availableWidth() const { return availableWidth_; }
  void setAvailableWidth(double width);
  [[nodiscard]] QPointF finishCentre() const { return centreOf(layout_.finish); }
  [[nodiscard]] QRectF visibleArea() const { return visibleArea_; }
  void setVisibleArea(const QRectF& area);
  [[nodiscard]] double boxWidth() const { return size_.width(); }
  [[nodiscard]] double boxHeight() const { return size_.height(); }
  [[nodiscard]] KeyedRowsModelBase* stationModel() { return &stations_; }
  [[nodiscard]] const MetroStationRows& stations() const { return stations_; }
  [[nodiscard]] const std::vector<MetroLine>& lines() const { return lines_; }
  [[nodiscard]] const MetroLayout& layout() const { return layout_; }
  // Every station, in ascending id order; `stations` shows those within reach.
  [[nodiscard]] const std::vector<MetroStationRow>& allStations() const { return allStations_; }
  // The part of the drawing whose stations are built and whose lines are drawn: the visible area with a margin
  // on every side, in steps of kReachStep so that a pan rebuilds only when it has gone a step; a null rect: all.
  [[nodiscard]] QRectF reach() const { return reach_; }
  // How many times the layout ran.
  [[nodiscard]] int layoutCount() const { return layoutCount_; }
  // How many times every station and line was made again from all the items (with or without a layout), rather
  // than the changed items' alone.
  [[nodiscard]] int rebuildCount() const { return rebuildCount_; }

  static constexpr double kReachMargin = 240;
  static constexpr double kReachStep = 160;
  // A station's column reaches this far above its point and is at most this tall (marker, label, sublabel).
  static constexpr double kStationTop = 11;
  static constexpr double kStationHeight = 90;

  // The items and links from C++, in place of the list model and the link list.
  void setItems(std::vector<MetroItem> items, std::vector<MetroLink> links);

  // The station nearest to the station `id` in the direction (dx, dy) (one of the four), preferring those
  // straight that way; 0 when there is none (or no such station).
  Q_INVOKABLE [[nodiscard]] qint64 neighbour(qint64 id, int dx, int dy) const;
  // The station nearest the top left of the visible area among those whose centre is in it (of all stations
  // when none is); 0 without stations.
  Q_INVOKABLE [[nodiscard]] qint64 firstInView() const;
  // The centre of the station `id`; the origin when there is none.
  Q_INVOKABLE [[nodiscard]] QPointF centreOf(qint64 id) const;

  // Lays the drawing out now instead of on the next pass of the event loop.
  void update();

 signals:
  void itemsChanged();
  void linksChanged();
  void horizontalChanged();
  void availableWidthChanged();
  void visibleAreaChanged();
  // A new drawing: the box, the stations and the lines.
  void laidOut();
  // Some lines took another colour or state; the box and the places stayed.
  void linesRestyled();
  // Another part of the drawing came within reach.
  void reachChanged();

 private:
  void schedule();
  // The next update makes every station and line again.
  void scheduleWhole();
  [[nodiscard]] std::vector<MetroItem> readItemModel() const;
  [[nodiscard]] MetroItem readItem(int row) const;
  // Restyles the stations of the item rows announced as changed, and the lines into them; false when it cannot
  // (a date or an id changed, or a row is unknown) and everything is to be made again.
  bool restyle();
  // Lays out again when the layout's inputs changed; true when it did.
  bool relayout();
  // Shows the stations within reach, when the reach moved or the rows changed.
  void showReach(bool rowsChanged = false);

  QPointer<QAbstractItemModel> itemModel_;
  QVariantList linkList_;
  std::vector<MetroItem> items_;
  std::vector<MetroLink> links_;
  bool fromModel_ = false;
  bool horizontal_ = true;
  double availableWidth_ = 0;
  bool scheduled_ = false;
  // Since the last update: only these item rows changed, unless wholePending_.
  std::vector<int> pendingRows_;
  bool wholePending_ = true;
  QRectF visibleArea_;
  QRectF reach_;
  // What the current layout and geometry were made from.
  std::vector<std::pair<std::int64_t, QDateTime>> laidOutDates_;
  // No two items share an id: each item is its station's.
  bool uniqueIds_ = false;
  std::vector<MetroLink> laidOutLinks_;
  bool laidOutHorizontal_ = true;
  double laidOutWidth_ = -1;
  bool laidOutOnce_ = false;
  int layoutCount_ = 0;
  int rebuildCount_ = 0;
  MetroLayout layout_;
  QSizeF size_;
  std::vector<QPointF> centres_;
  std::vector<double> labelWidths_;
  std::vector<MetroStationRow> allStations_;
  MetroStationRows stations_;
  std::vector<MetroLine> lines_;
  // For each station of allStations_, the lines (indices into lines_) that end at it.
  std::vector<std::vector<std::size_t>> linesInto_;
};

}  // namespace vellora
