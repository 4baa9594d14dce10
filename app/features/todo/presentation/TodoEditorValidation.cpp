#include "features/todo/presentation/TodoEditorValidation.h"

#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoRules.h"
#include "generated/AppLocalizations.h"

namespace vellora {

TodoEditorValidation::TodoEditorValidation(const TodoEditorFields& fields, QObject* parent)
    : QObject(parent), fields_(fields) {
  // A refused title's message goes as soon as the title changes: it spoke of a title that is no longer there, and
  // the next save checks the new one.
  connect(&fields_, &TodoEditorFields::titleChanged, this, [this] {
    if (refusedTitle_ && fields_.title() != *refusedTitle_) {
      refusedTitle_.reset();
      emit titleErrorChanged();
    }
  });
  // A refused end's message goes as soon as the times are in order again, whichever of them moved.
  for (const ObservableValue* time : {&fields_.startedAt(), &fields_.completedAt()}) {
    connect(time, &ObservableValue::valueChanged, this, [this] {
      if (endRefused_ && !fields_.endBeforeStart()) setEndRefused(false);
    });
  }
}

TodoEditorValidation::~TodoEditorValidation() = default;

bool TodoEditorValidation::check(const AppLocalizations& texts) {
  const bool titleRefused = !TodoRules::titleError(fields_.title(), texts).isEmpty();
  const bool endRefused = fields_.endBeforeStart();
  setRefusedTitle(titleRefused ? std::optional<QString>(fields_.title()) : std::nullopt, texts);
  setEndRefused(endRefused);
  return !titleRefused && !endRefused;
}

QString TodoEditorValidation::titleError(const AppLocalizations& texts) const {
  return refusedTitle_ ? TodoRules::titleError(*refusedTitle_, texts) : QString();
}

QString TodoEditorValidation::endError(const AppLocalizations& texts) const {
  return endRefused_ ? texts.todoEndBeforeStart() : QString();
}

void TodoEditorValidation::setRefusedTitle(std::optional<QString> title, const AppLocalizations& texts) {
  if (title == refusedTitle_) return;
  const QString before = titleError(texts);
  refusedTitle_ = std::move(title);
  if (titleError(texts) != before) emit titleErrorChanged();
}

void TodoEditorValidation::setEndRefused(bool refused) {
  if (refused == endRefused_) return;
  endRefused_ = refused;
  emit endErrorChanged();
}

}  // namespace vellora
