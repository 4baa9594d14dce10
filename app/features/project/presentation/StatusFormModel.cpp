/*
 * Holds the colour choice of the status form and writes the status when the base form calls save.
 * Changing the id or the stored colour rebuilds the swatches and the selection through reset,
 * which discards a colour picked before. A save updates or adds depending on the id, and a
 * successful write invalidates the statuses provider before the form is told to close.
 */
#include "features/project/presentation/StatusFormModel.h"

#include "features/project/notifiers/ProjectProviders.h"
#include "features/project/presentation/NameRules.h"
#include "features/project/presentation/StatusPalette.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"
#include "generated/AppLocalizations.h"

namespace vellora {

StatusFormModel::StatusFormModel(QObject* parent) : NameFormModel(NameRules::statusNameMaxLength(), parent) { reset(); }

void StatusFormModel::setStatusId(qint64 id) {
  if (id == statusId_) return;
  statusId_ = id;
  reset();
}

void StatusFormModel::setStatusColor(qint64 color) {
  if (current_ == color) return;
  current_ = color;
  reset();
}

void StatusFormModel::reset() {
  // The colour counts only once an id is set. As both setters end here, they may be called in
  // either order.
  const std::optional<std::int64_t> current = statusId_ != 0 ? current_ : std::nullopt;
  swatches_ = StatusPalette::swatchesFor(current);
  // The preselected colour is in the list by construction, so the index is valid: 0xFFFF6B6B gives
  // 2, and a colour outside the palette is put in front and gives 0.
  selectedIndex_ = int(swatches_.indexOf(StatusPalette::preselected(current)));
  emit statusChanged();
  emit selectedIndexChanged();
}

QVariantList StatusFormModel::swatches() const {
  QVariantList colors;
  for (std::int64_t color : swatches_) colors.append(QColor::fromRgba(QRgb(color)));
  return colors;
}

void StatusFormModel::setSelectedIndex(int index) {
  if (index == selectedIndex_ || index < 0 || index >= swatches_.size()) return;
  selectedIndex_ = index;
  emit selectedIndexChanged();
}

// Relies on reset and setSelectedIndex keeping the index within the swatches.
std::int64_t StatusFormModel::selectedColor() const { return swatches_.at(selectedIndex_); }

void StatusFormModel::save(const QString& trimmedName) {
  ProviderScope& providers = *scope();
  TodoRepository* todos = findTodoRepository(providers);
  if (todos == nullptr) {
    // Nowhere to store it; the form stays open as it is.
    finishSave({});
    return;
  }
  QFuture<void> write;
  if (statusId_ != 0) {
    write = todos->updateTodoStatus(selectedColor(), statusId_, trimmedName);
  } else {
    const std::optional<std::int64_t> projectId = providers.read(activeProjectProvider).activeId();
    if (!projectId) {
      // Nothing to add a status to; the form closes as the list (empty) stays.
      finishSave({});
      emit saved();
      return;
    }
    write = todos->addTodoStatus(selectedColor(), trimmedName, *projectId);
  }
  // A failed write skips this continuation and is left to finishSaveOnFailure, so `saved` is not
  // emitted.
  finishSaveOnFailure(write.then(this, [this] {
    finishSave({});
    // The scope is fetched again because it may be gone by the time the write ends.
    if (ProviderScope* current = scope()) current->invalidate(todoStatusesNotifierProvider);
    emit saved();
  }));
}

QString StatusFormModel::failedText(const AppLocalizations& texts) const { return texts.statusSaveFailed(); }

}  // namespace vellora
