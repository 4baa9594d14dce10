#include "features/project/presentation/NameFormModel.h"

#include "core/database/DatabaseError.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/ProjectLogging.h"
#include "features/project/presentation/NameRules.h"
#include "generated/AppLocalizations.h"

namespace vellora {

NameFormModel::NameFormModel(int maxLength, QObject* parent) : ScopedModel(parent), maxLength_(maxLength) {}

void NameFormModel::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit nameChanged();
}

void NameFormModel::submit() {
  if (saving_ || !scope()) return;
  const QString error = NameRules::validate(name_, maxLength_, *LocaleChanger::textsOf(this));
  setErrorText(error);
  if (!error.isEmpty()) return;
  saving_ = true;
  emit savingChanged();
  save(name_.trimmed());
}

void NameFormModel::finishSave(const QString& error) {
  saving_ = false;
  emit savingChanged();
  setErrorText(error);
}

QString NameFormModel::failureText(const std::exception& failure) const {
  qCWarning(lcProject).noquote() << metaObject()->className() << "not saved:" << failure.what();
  const std::shared_ptr<const AppLocalizations> texts = LocaleChanger::textsOf(this);
  return isDiskFull(failure) ? texts->diskFull() : failedText(*texts);
}

void NameFormModel::setErrorText(const QString& text) {
  if (text == errorText_) return;
  errorText_ = text;
  emit errorTextChanged();
}

}  // namespace vellora
