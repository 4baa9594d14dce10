#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractItemModel>
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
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

// The metro map's drawing, laid out again from its items and links whenever either changes or the orientation
// or the width does (changes that come together are laid out once, on the next pass of the event loop). It
// knows nothing of what the items are. The items come as a list model with the roles "itemId", "date", "label",
// "sublabel", "color" and "done" (or from C++ with setItems); the links as pairs of item ids.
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
  // The stations in ascending id order.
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
  [[nodiscard]] double boxWidth() const { return size_.width(); }
  [[nodiscard]] double boxHeight() const { return size_.height(); }
  [[nodiscard]] KeyedRowsModelBase* stationModel() { return &stations_; }
  [[nodiscard]] const MetroStationRows& stations() const { return stations_; }
  [[nodiscard]] const std::vector<MetroLine>& lines() const { return lines_; }
  [[nodiscard]] const MetroLayout& layout() const { return layout_; }

  // The items and links from C++, in place of the list model and the link list.
  void setItems(std::vector<MetroItem> items, std::vector<MetroLink> links);

  // Lays the drawing out now instead of on the next pass of the event loop.
  void update();

 signals:
  void itemsChanged();
  void linksChanged();
  void horizontalChanged();
  void availableWidthChanged();
  // A new drawing: the box, the stations and the lines.
  void laidOut();

 private:
  void schedule();
  [[nodiscard]] std::vector<MetroItem> readItemModel() const;

  QPointer<QAbstractItemModel> itemModel_;
  QVariantList linkList_;
  std::vector<MetroItem> items_;
  std::vector<MetroLink> links_;
  bool fromModel_ = false;
  bool horizontal_ = true;
  double availableWidth_ = 0;
  bool scheduled_ = false;
  MetroLayout layout_;
  QSizeF size_;
  MetroStationRows stations_;
  std::vector<MetroLine> lines_;
};

}  // namespace vellora
