#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QVariantList>
#include <cstdint>
#include <optional>

#include "features/project/presentation/NameFormModel.h"

namespace vellora {

// The add and edit forms of a status: name and colour, saved through the task repository, after which the
// statuses state reloads. The form closes (`saved`) only once the write has succeeded; a failed write keeps it
// open with the error. A status whose colour is not in the palette keeps that colour unless another is picked.
class StatusFormModel : public vellora::NameFormModel {
  Q_OBJECT
  QML_ELEMENT
  // The status being edited; 0 (the default) for a new status. Set before the form shows.
  Q_PROPERTY(qint64 statusId READ statusId WRITE setStatusId NOTIFY statusChanged)
  // The edited status's stored colour (32-bit ARGB); set with statusId.
  Q_PROPERTY(qint64 statusColor READ statusColor WRITE setStatusColor NOTIFY statusChanged)
  // The swatches offered, as colours, in order.
  Q_PROPERTY(QVariantList swatches READ swatches NOTIFY statusChanged)
  // The selected swatch; exactly one is selected.
  Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

 public:
  explicit StatusFormModel(QObject* parent = nullptr);

  [[nodiscard]] qint64 statusId() const { return statusId_; }
  void setStatusId(qint64 id);
  [[nodiscard]] qint64 statusColor() const { return current_.value_or(0); }
  void setStatusColor(qint64 color);
  [[nodiscard]] QVariantList swatches() const;
  [[nodiscard]] int selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(int index);
  // The colour that a save writes, 32-bit ARGB.
  [[nodiscard]] std::int64_t selectedColor() const;

 signals:
  void statusChanged();
  void selectedIndexChanged();
  // The status was written (or, without an active project, the new status dropped): close the form.
  void saved();

 protected:
  void bind(ProviderScope&) override {}
  void save(const QString& trimmedName) override;
  [[nodiscard]] QString failedText(const AppLocalizations& texts) const override;

 private:
  void reset();

  qint64 statusId_ = 0;
  std::optional<std::int64_t> current_;
  QList<std::int64_t> swatches_;
  int selectedIndex_ = 0;
};

}  // namespace vellora
