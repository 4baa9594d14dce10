/*
 * Turns items and links into placed stations and curves, and redoes as little as it can when they
 * change. Setters and item model signals record what changed and queue one update, which either
 * restyles the announced rows in place or reads the items again, lays them out if the inputs
 * differ and rebuilds the rows and lines. layout_.stations, centres_, labelWidths_, allStations_
 * and linesInto_ share one index order, by ascending id, and code here relies on it. A change of
 * the visible area skips the queue and filters the finished stations at once.
 */
#include "components/metro/MetroMapModel.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "components/metro/MetroGeometry.h"
#include "components/metro/MetroItemRows.h"

namespace vellora {

namespace {

// Makes a role's reader from a pointer to member; the variant takes the member's own type, so a
// double stays a double.
template <class Value>
std::function<QVariant(const MetroStationRow&)> role(Value MetroStationRow::*member) {
  return [member](const MetroStationRow& row) { return QVariant::fromValue(row.*member); };
}

}  // namespace

MetroMapModel::MetroMapModel(QObject* parent)
    : QObject(parent),
      stations_({{"itemId", [](const MetroStationRow& row) { return QVariant(qint64(row.id)); }},
                 {"centreX", role(&MetroStationRow::x)},
                 {"centreY", role(&MetroStationRow::y)},
                 {"labelWidth", role(&MetroStationRow::labelWidth)},
                 {"label", role(&MetroStationRow::label)},
                 {"sublabel", role(&MetroStationRow::sublabel)},
                 {"color", role(&MetroStationRow::color)},
                 {"done", role(&MetroStationRow::done)},
                 {"finish", role(&MetroStationRow::finish)}},
                this) {}

void MetroMapModel::setItemModel(QAbstractItemModel* model) {
  // After setItems the same model must be accepted again, so an equal pointer alone is no reason
  // to return.
  if (model == itemModel_ && fromModel_) return;
  if (itemModel_) disconnect(itemModel_, nullptr, this, nullptr);
  itemModel_ = model;
  fromModel_ = true;
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this, &MetroMapModel::scheduleWhole);
    connect(model, &QAbstractItemModel::layoutChanged, this, &MetroMapModel::scheduleWhole);
    connect(model, &QAbstractItemModel::rowsInserted, this, &MetroMapModel::scheduleWhole);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MetroMapModel::scheduleWhole);
    connect(model, &QAbstractItemModel::rowsMoved, this, &MetroMapModel::scheduleWhole);
    // Only row numbers are kept; the values are read at the update, so several changes to one row
    // cost one read. Rows 2 to 4 add 2, 3 and 4, and restyle removes repeats.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
      for (int row = from.row(); row <= to.row(); ++row) pendingRows_.push_back(row);
      schedule();
    });
  }
  emit itemsChanged();
  scheduleWhole();
}

void MetroMapModel::setLinkList(const QVariantList& links) {
  if (links == linkList_ && fromModel_) return;
  linkList_ = links;
  // The flag covers items and links together: after setItems, a link list set here also makes the
  // next update read the items from the item model.
  fromModel_ = true;
  links_.clear();
  links_.reserve(std::size_t(links.size()));
  for (const QVariant& entry : links) {
    const QVariantList pair = entry.toList();
    // An entry that is no list converts to an empty one and is skipped here too.
    if (pair.size() != 2) continue;
    links_.emplace_back(pair[0].toLongLong(), pair[1].toLongLong());
  }
  emit linksChanged();
  scheduleWhole();
}

void MetroMapModel::setHorizontal(bool horizontal) {
  if (horizontal == horizontal_) return;
  horizontal_ = horizontal;
  emit horizontalChanged();
  scheduleWhole();
}

void MetroMapModel::setAvailableWidth(double width) {
  if (width == availableWidth_) return;
  availableWidth_ = width;
  emit availableWidthChanged();
  // The horizontal form ignores the width, but the value is kept for a later turn, which schedules
  // a whole update itself.
  if (!horizontal_) scheduleWhole();
}

void MetroMapModel::setItems(std::vector<MetroItem> items, std::vector<MetroLink> links) {
  // Keeps update from replacing these items with the item model's; a model set earlier stays
  // connected and can still trigger a rebuild from items_.
  fromModel_ = false;
  items_ = std::move(items);
  links_ = std::move(links);
  scheduleWhole();
}

void MetroMapModel::scheduleWhole() {
  wholePending_ = true;
  schedule();
}

void MetroMapModel::schedule() {
  // The first change queues the call and later ones join it.
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // A direct call of update clears the flag, so the queued call then finds nothing to do.
        if (scheduled_) update();
      },
      Qt::QueuedConnection);
}

// Needs a live item model and a row within it; restyle checks the row before calling.
MetroItem MetroMapModel::readItem(int row) const {
  if (const auto* rows = dynamic_cast<const MetroItemRows*>(itemModel_.data())) return rows->rows()[std::size_t(row)];
  const QHash<int, QByteArray> names = itemModel_->roleNames();
  const QModelIndex at = itemModel_->index(row, 0);
  const auto value = [&](const char* name) { return at.data(names.key(name, -1)); };
  return {.id = value("itemId").toLongLong(),
          .date = value("date").toDateTime(),
          .label = value("label").toString(),
          .sublabel = value("sublabel").toString(),
          .color = value("color").value<QColor>(),
          .done = value("done").toBool()};
}

std::vector<MetroItem> MetroMapModel::readItemModel() const {
  std::vector<MetroItem> items;
  if (!itemModel_) return items;
  // The map's own item rows are read as they are, without a variant per role and row.
  if (const auto* rows = dynamic_cast<const MetroItemRows*>(itemModel_.data())) return rows->rows();
  // Role numbers are looked up once for the whole read, since finding a hash key by its value
  // searches the hash.
  const QHash<int, QByteArray> names = itemModel_->roleNames();
  const auto roleOf = [&](const char* name) { return names.key(name, -1); };
  const int id = roleOf("itemId"), date = roleOf("date"), label = roleOf("label"), sublabel = roleOf("sublabel"),
            color = roleOf("color"), done = roleOf("done");
  const int count = itemModel_->rowCount();
  items.reserve(std::size_t(count));
  for (int row = 0; row < count; ++row) {
    const QModelIndex at = itemModel_->index(row, 0);
    items.push_back({.id = at.data(id).toLongLong(),
                     .date = at.data(date).toDateTime(),
                     .label = at.data(label).toString(),
                     .sublabel = at.data(sublabel).toString(),
                     .color = at.data(color).value<QColor>(),
                     .done = at.data(done).toBool()});
  }
  return items;
}

void MetroMapModel::setVisibleArea(const QRectF& area) {
  if (area == visibleArea_) return;
  visibleArea_ = area;
  emit visibleAreaChanged();
  showReach();
}

bool MetroMapModel::relayout() {
  // The layout reads only the ids, the dates and the links; the first of two items with one id counts.
  std::map<std::int64_t, QDateTime> dates;
  for (const MetroItem& item : items_) dates.emplace(item.id, item.date);
  // Ids 7, 7, 9 give two dates for three items, so the result is false and single rows are not
  // restyled: a change to the second 7 must not reach the station, which shows the first. Set
  // before the early return, so it is current even when no layout runs.
  uniqueIds_ = dates.size() == items_.size();
  // Dates are compared as they are: a local time's offset is known, where its milliseconds since the epoch would
  // be worked out again for each.
  std::vector<std::pair<std::int64_t, QDateTime>> inputs(dates.begin(), dates.end());
  // The inputs come out of the map sorted by id, so items that merely changed their order cause no
  // new layout. The width counts only in the vertical form.
  if (laidOutOnce_ && inputs == laidOutDates_ && links_ == laidOutLinks_ && horizontal_ == laidOutHorizontal_ &&
      (horizontal_ || availableWidth_ == laidOutWidth_))
    return false;
  // The layout needs at least one item; without any the drawing is an empty box.
  layout_ = dates.empty() ? MetroLayout{} : layoutMetro(dates, links_);
  MetroGeometry geometry = metroGeometry(layout_, horizontal_, availableWidth_);
  size_ = geometry.size;
  centres_ = std::move(geometry.centres);
  labelWidths_ = std::move(geometry.labelWidths);
  laidOutDates_ = std::move(inputs);
  laidOutLinks_ = links_;
  laidOutHorizontal_ = horizontal_;
  laidOutWidth_ = availableWidth_;
  laidOutOnce_ = true;
  ++layoutCount_;
  return true;
}

bool MetroMapModel::restyle() {
  std::ranges::sort(pendingRows_);
  const auto repeated = std::ranges::unique(pendingRows_);
  pendingRows_.erase(repeated.begin(), repeated.end());
  // Changes are gathered first, so a row that fails these checks sends update to a full rebuild
  // before any station is touched.
  std::vector<std::pair<int, MetroItem>> changed;
  for (const int row : pendingRows_) {
    if (row < 0 || std::size_t(row) >= items_.size() || row >= itemModel_->rowCount()) return false;
    MetroItem item = readItem(row);
    const MetroItem& shown = items_[std::size_t(row)];
    // The layout reads the ids and the dates.
    if (item.id != shown.id || item.date != shown.date) return false;
    if (!(item == shown)) changed.emplace_back(row, std::move(item));
  }
  bool linesMoved = false;
  for (auto& [row, item] : changed) {
    // The binary search needs allStations_ in ascending id order.
    const auto station = std::ranges::lower_bound(allStations_, item.id, {}, &MetroStationRow::id);
    if (station == allStations_.end() || station->id != item.id) return false;
    station->label = item.label;
    station->sublabel = item.sublabel;
    station->color = item.color;
    station->done = item.done;
    // A station beyond reach is not shown; replace finds nothing then.
    stations_.replace(*station);
    // A station's index in allStations_ is also its index in linesInto_.
    for (const std::size_t line : linesInto_[std::size_t(station - allStations_.begin())]) {
      MetroLine& drawn = lines_[line];
      if (drawn.color == item.color && drawn.done == item.done) continue;
      drawn.color = item.color;
      drawn.done = item.done;
      linesMoved = true;
    }
    // The stored item follows what is shown, as the next restyle compares against it.
    items_[std::size_t(row)] = std::move(item);
  }
  if (linesMoved) emit linesRestyled();
  return true;
}

void MetroMapModel::update() {
  // Cleared first, so a change that arrives during the update can queue another.
  scheduled_ = false;
  // Changed rows alone, each the one item of its id, are restyled where they stand.
  const bool onlyRows = !std::exchange(wholePending_, false) && fromModel_ && itemModel_ && laidOutOnce_ && uniqueIds_;
  if (onlyRows && restyle()) {
    pendingRows_.clear();
    return;
  }
  pendingRows_.clear();
  ++rebuildCount_;
  if (fromModel_) items_ = readItemModel();
  const bool moved = relayout();

  // Holds pointers into items_, which must stay unchanged until the rows and lines are built. As
  // in relayout, the first item with an id wins, so each station's text and date come from the
  // same item.
  std::unordered_map<std::int64_t, const MetroItem*> byId;
  byId.reserve(items_.size());
  for (const MetroItem& item : items_) byId.emplace(item.id, &item);
  std::vector<MetroStationRow> rows;
  rows.reserve(layout_.stations.size());
  std::unordered_map<std::int64_t, QPointF> centres;
  centres.reserve(layout_.stations.size());
  for (std::size_t i = 0; i < layout_.stations.size(); ++i) {
    const MetroStation& station = layout_.stations[i];
    const MetroItem& item = *byId.at(station.id);
    centres.emplace(station.id, centres_[i]);
    rows.push_back({.id = station.id,
                    .x = centres_[i].x(),
                    .y = centres_[i].y(),
                    .labelWidth = labelWidths_[i],
                    .label = item.label,
                    .sublabel = item.sublabel,
                    .color = item.color,
                    .done = item.done,
                    .finish = station.id == layout_.finish});
  }
  std::unordered_map<std::int64_t, std::size_t> stationAt;
  stationAt.reserve(layout_.stations.size());
  for (std::size_t i = 0; i < layout_.stations.size(); ++i) stationAt.emplace(layout_.stations[i].id, i);
  std::vector<MetroLine> lines;
  lines.reserve(layout_.segments.size());
  linesInto_.assign(layout_.stations.size(), {});
  for (const auto& [from, to] : layout_.segments) {
    const MetroItem& end = *byId.at(to);
    // The size before the push is the index the new line is about to get.
    linesInto_[stationAt.at(to)].push_back(lines.size());
    lines.push_back({centres.at(from), centres.at(to), end.color, end.done});
  }
  // A model reset with equal content ends here, without a signal. A new layout always goes on,
  // since the box may differ even when rows and lines do not.
  if (!moved && rows == allStations_ && lines == lines_) return;
  allStations_ = std::move(rows);
  lines_ = std::move(lines);
  // The stations are filtered again even if the reach stayed, and before the signal, so that
  // listeners find stations and lines of the same drawing.
  showReach(true);
  emit laidOut();
}

qint64 MetroMapModel::neighbour(qint64 id, int dx, int dy) const {
  const QPointF from = centreOf(id);
  // centreOf answers the origin for an unknown id, which could also be a real place, so the id is
  // looked up separately.
  if (std::ranges::find(allStations_, id, &MetroStationRow::id) == allStations_.end()) return 0;
  qint64 best = 0;
  double bestScore = std::numeric_limits<double>::infinity();
  for (const MetroStationRow& row : allStations_) {
    const double x = row.x - from.x();
    const double y = row.y - from.y();
    // The distance ahead is the dot product with the direction. Going right, a station at (100, 0)
    // scores 100 and one at (40, 40) scores 40 + 2 * 40 = 120, so the farther one in line wins.
    // Those less than 1 ahead are passed over, and on equal scores the lower id stays.
    const double along = x * dx + y * dy;
    if (row.id == id || along < 1) continue;
    // Off to the side counts double, so the next station in line wins over a nearer one across.
    const double score = along + 2 * std::abs(x * dy - y * dx);
    if (score < bestScore) {
      bestScore = score;
      best = row.id;
    }
  }
  return best;
}

qint64 MetroMapModel::firstInView() const {
  const auto nearest = [this](bool inViewOnly) -> qint64 {
    qint64 best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    const QPointF corner = visibleArea_.isNull() ? QPointF() : visibleArea_.topLeft();
    for (const MetroStationRow& row : allStations_) {
      if (inViewOnly && !visibleArea_.contains(QPointF(row.x, row.y))) continue;
      // Horizontal and vertical distances are added: from the corner, (50, 0) counts 50 and beats
      // (30, 30) with 60.
      const double distance = std::abs(row.x - corner.x()) + std::abs(row.y - corner.y());
      if (distance < bestDistance) {
        bestDistance = distance;
        best = row.id;
      }
    }
    return best;
  };
  // The first pass takes centres inside the area; its 0 means none, and the second pass then
  // considers every station.
  const qint64 inView = visibleArea_.isNull() ? 0 : nearest(true);
  return inView != 0 ? inView : nearest(false);
}

QPointF MetroMapModel::centreOf(qint64 id) const {
  const auto found = std::ranges::find(allStations_, id, &MetroStationRow::id);
  return found != allStations_.end() ? QPointF(found->x, found->y) : QPointF();
}

// Widens the visible area by the margin and rounds it outwards to whole steps. Visible x from 100
// to 900 becomes -140 to 1140, then -160 to 1280; a pan by 20 gives the same reach and returns
// early. A null visible area leaves the reach null, which lets every station through.
void MetroMapModel::showReach(bool rowsChanged) {
  QRectF reach;
  if (!visibleArea_.isNull()) {
    const QRectF wide = visibleArea_.adjusted(-kReachMargin, -kReachMargin, kReachMargin, kReachMargin);
    const double left = std::floor(wide.left() / kReachStep) * kReachStep;
    const double top = std::floor(wide.top() / kReachStep) * kReachStep;
    reach = QRectF(QPointF(left, top), QPointF(std::ceil(wide.right() / kReachStep) * kReachStep,
                                               std::ceil(wide.bottom() / kReachStep) * kReachStep));
  }
  const bool moved = reach != reach_;
  if (!moved && !rowsChanged) return;
  reach_ = reach;
  std::vector<MetroStationRow> shown;
  for (const MetroStationRow& row : allStations_) {
    // A station's column: the marker above its point, two lines of label and the sublabel below.
    const QRectF column(row.x - row.labelWidth / 2, row.y - kStationTop, row.labelWidth, kStationHeight);
    if (reach.isNull() || column.intersects(reach)) shown.push_back(row);
  }
  stations_.setRows(std::move(shown));
  // Sent after the rows are set, so a listener sees the new reach together with its stations.
  if (moved) emit reachChanged();
}

}  // namespace vellora
