#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>

#include "features/project/presentation/NameFormModel.h"

namespace vellora {

class ProjectListNotifier;

// The new-project form. The project is created once however often the check button is tapped while it saves;
// a failed creation keeps the form open with its error.
class CreateProjectFormModel : public vellora::NameFormModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit CreateProjectFormModel(QObject* parent = nullptr);

 signals:
  // The new project, already listed: {id, name, createdAt}. The form closes with it.
  void created(const QVariantMap& project);

 protected:
  void bind(ProviderScope& scope) override;
  void save(const QString& trimmedName) override;
  [[nodiscard]] QString failedText(const AppLocalizations& texts) const override;

 private:
  std::shared_ptr<ProjectListNotifier> list_;
};

}  // namespace vellora
