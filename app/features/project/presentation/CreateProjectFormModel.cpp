#include "features/project/presentation/CreateProjectFormModel.h"

#include "features/project/notifiers/ProjectProviders.h"
#include "features/project/presentation/NameRules.h"
#include "generated/AppLocalizations.h"

namespace vellora {

CreateProjectFormModel::CreateProjectFormModel(QObject* parent)
    : NameFormModel(NameRules::projectNameMaxLength(), parent) {}

void CreateProjectFormModel::bind(ProviderScope& scope) { list_ = scope.readShared(projectListProvider); }

void CreateProjectFormModel::save(const QString& trimmedName) {
  finishSaveOnFailure(list_->createProject(trimmedName).then(this, [this](const Project& project) {
    finishSave({});
    emit created({{"id", qint64(project.id)}, {"name", project.name}, {"createdAt", project.createdAt}});
  }));
}

QString CreateProjectFormModel::failedText(const AppLocalizations& texts) const { return texts.projectSaveFailed(); }

}  // namespace vellora
