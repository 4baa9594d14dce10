#include "components/metro/MetroMapModel.h"

#include <QMetaObject>

#include "components/metro/MetroGeometry.h"

namespace vellora {

namespace {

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
  if (model == itemModel_ && fromModel_) return;
  if (itemModel_) disconnect(itemModel_, nullptr, this, nullptr);
  itemModel_ = model;
  fromModel_ = true;
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this, &MetroMapModel::schedule);
    connect(model, &QAbstractItemModel::layoutChanged, this, &MetroMapModel::schedule);
    connect(model, &QAbstractItemModel::rowsInserted, this, &MetroMapModel::schedule);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MetroMapModel::schedule);
    connect(model, &QAbstractItemModel::rowsMoved, this, &MetroMapModel::schedule);
    connect(model, &QAbstractItemModel::dataChanged, this, &MetroMapModel::schedule);
  }
  emit itemsChanged();
  schedule();
}

void MetroMapModel::setLinkList(const QVariantList& links) {
  if (links == linkList_ && fromModel_) return;
  linkList_ = links;
  fromModel_ = true;
  links_.clear();
  links_.reserve(std::size_t(links.size()));
  for (const QVariant& entry : links) {
    const QVariantList pair = entry.toList();
    if (pair.size() != 2) continue;
    links_.emplace_back(pair[0].toLongLong(), pair[1].toLongLong());
  }
  emit linksChanged();
  schedule();
}

void MetroMapModel::setHorizontal(bool horizontal) {
  if (horizontal == horizontal_) return;
  horizontal_ = horizontal;
  emit horizontalChanged();
  schedule();
}

void MetroMapModel::setAvailableWidth(double width) {
  if (width == availableWidth_) return;
  availableWidth_ = width;
  emit availableWidthChanged();
  if (!horizontal_) schedule();
}

void MetroMapModel::setItems(std::vector<MetroItem> items, std::vector<MetroLink> links) {
  fromModel_ = false;
  items_ = std::move(items);
  links_ = std::move(links);
  schedule();
}

void MetroMapModel::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (scheduled_) update();
      },
      Qt::QueuedConnection);
}

std::vector<MetroItem> MetroMapModel::readItemModel() const {
  std::vector<MetroItem> items;
  if (!itemModel_) return items;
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

void MetroMapModel::update() {
  scheduled_ = false;
  if (fromModel_) items_ = readItemModel();

  std::map<std::int64_t, QDateTime> dates;
  std::map<std::int64_t, const MetroItem*> byId;
  for (const MetroItem& item : items_) {
    dates.emplace(item.id, item.date);
    byId.emplace(item.id, &item);
  }
  // The layout needs at least one item; without any the drawing is an empty box.
  layout_ = dates.empty() ? MetroLayout{} : layoutMetro(dates, links_);
  const MetroGeometry geometry = metroGeometry(layout_, horizontal_, availableWidth_);
  size_ = geometry.size;

  std::vector<MetroStationRow> rows;
  rows.reserve(layout_.stations.size());
  std::map<std::int64_t, QPointF> centres;
  for (std::size_t i = 0; i < layout_.stations.size(); ++i) {
    const MetroStation& station = layout_.stations[i];
    const MetroItem& item = *byId.at(station.id);
    centres.emplace(station.id, geometry.centres[i]);
    rows.push_back({.id = station.id,
                    .x = geometry.centres[i].x(),
                    .y = geometry.centres[i].y(),
                    .labelWidth = geometry.labelWidths[i],
                    .label = item.label,
                    .sublabel = item.sublabel,
                    .color = item.color,
                    .done = item.done,
                    .finish = station.id == layout_.finish});
  }
  stations_.setRows(std::move(rows));

  lines_.clear();
  lines_.reserve(layout_.segments.size());
  for (const auto& [from, to] : layout_.segments) {
    const MetroItem& end = *byId.at(to);
    lines_.push_back({centres.at(from), centres.at(to), end.color, end.done});
  }
  emit laidOut();
}

}  // namespace vellora
