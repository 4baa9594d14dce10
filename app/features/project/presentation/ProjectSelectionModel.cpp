/*
 * Feeds the project chooser from the shared project list and sends the choice to the active
 * project notifier. Each change of the list state or the search text rebuilds the filtered rows,
 * while the status, error text and count are computed from the list state when read. A choice runs
 * asynchronously and ends either in `chosen` or in an error text. The notifiers arrive in bind, so
 * before that the model reports no projects and ignores choices.
 */
#include "features/project/presentation/ProjectSelectionModel.h"

#include "core/database/DatabaseError.h"
#include "core/di/StatusOf.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/ProjectLogging.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/project/presentation/ProjectRules.h"
#include "generated/AppLocalizations.h"

namespace vellora {

ProjectSelectionModel::ProjectSelectionModel(QObject* parent)
    : ScopedModel(parent),
      rows_({
          {"id", [](const ProjectSelectionRow& row) { return QVariant(qint64(row.project.id)); }},
          {"name", [](const ProjectSelectionRow& row) { return QVariant(row.project.name); }},
          {"initials",
           [](const ProjectSelectionRow& row) { return QVariant(ProjectRules::initials(row.project.name)); }},
          {"createdText",
           [](const ProjectSelectionRow& row) { return QVariant(ProjectRules::formatDate(row.project.createdAt)); }},
          {"isLast", [](const ProjectSelectionRow& row) { return QVariant(row.isLast); }},
      }) {}

void ProjectSelectionModel::bind(ProviderScope& scope) {
  list_ = scope.readShared(projectListProvider);
  activeProject_ = scope.readShared(activeProjectProvider);
  // The rows are rebuilt before the signal, so whoever reads them on listChanged finds them
  // matching the new state.
  connect(list_.get(), &ProjectListNotifier::stateChanged, this, [this] {
    refreshRows();
    emit listChanged();
  });
  // The texts are looked up on each read, so a language change only has to announce them again.
  if (LocaleChanger* changer = LocaleChanger::of(this)) {
    connect(changer, &LocaleChanger::localeChanged, this, [this] {
      emit listChanged();
      emit chooseErrorChanged();
    });
  }
  // The list may have loaded before the connection above was made, so its present state is taken
  // over here.
  refreshRows();
  emit listChanged();
}

// The pointer leads into the notifier's current state, so use it at once and don't keep it across
// a state change.
const std::vector<Project>* ProjectSelectionModel::loaded() const {
  if (!list_) return nullptr;
  const auto* state = std::get_if<ProjectListLoadedState>(&list_->state());
  return state ? &state->projects : nullptr;
}

LoadStatus::Status ProjectSelectionModel::status() const {
  return statusOf<LoadStatus::Status, ProjectListLoadingState, ProjectListLoadedState, ProjectListErrorState>(
      list_.get());
}

QString ProjectSelectionModel::errorText() const {
  const bool failed = list_ && std::holds_alternative<ProjectListErrorState>(list_->state());
  return failed ? LocaleChanger::textsOf(this)->projectsLoadFailed() : QString();
}

QString ProjectSelectionModel::chooseError() const {
  switch (chooseFailure_) {
    case ChooseFailure::failed:
      return LocaleChanger::textsOf(this)->projectChooseFailed();
    case ChooseFailure::diskFull:
      return LocaleChanger::textsOf(this)->diskFull();
    case ChooseFailure::none:
      break;
  }
  return {};
}

int ProjectSelectionModel::totalCount() const { return loaded() ? int(loaded()->size()) : 0; }

void ProjectSelectionModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  refreshRows();
  emit searchTextChanged();
}

void ProjectSelectionModel::refreshRows() {
  std::vector<ProjectSelectionRow> rows;
  // The filter returns its own copy, so moving projects out of it leaves the notifier's list
  // intact.
  if (loaded())
    for (Project& project : ProjectRules::filter(*loaded(), searchText_)) rows.push_back({std::move(project)});
  // Set after filtering, so the mark is on the last match and not on the last project of the whole
  // list.
  if (!rows.empty()) rows.back().isLast = true;
  rows_.setRows(std::move(rows));
}

void ProjectSelectionModel::select(int row) {
  // `row` counts within the filtered rows, not within the full list.
  if (row < 0 || row >= rows_.rowCount()) return;
  choose(rows_.rows()[std::size_t(row)].project);
}

void ProjectSelectionModel::selectCreated(const QVariantMap& project) {
  choose(Project{project.value("id").toLongLong(), project.value("name").toString(),
                 project.value("createdAt").toDateTime()});
}

void ProjectSelectionModel::choose(const Project& project) {
  // `choosing_` stays set until the write has ended, which keeps two choices from overlapping.
  if (!activeProject_ || choosing_) return;
  choosing_ = true;
  // The message of an earlier failure goes away as soon as a new attempt starts.
  if (chooseFailure_ != ChooseFailure::none) {
    chooseFailure_ = ChooseFailure::none;
    emit chooseErrorChanged();
  }
  // With `this` as context, neither continuation runs once the model is destroyed.
  activeProject_->setActiveProject(project)
      .then(this,
            [this] {
              // Cleared before the signal, so a handler of `chosen` may already choose again.
              choosing_ = false;
              emit chosen();
            })
      .onFailed(this, [this](const std::exception& error) {
        choosing_ = false;
        qCWarning(lcProject).noquote() << "Active project not stored:" << error.what();
        chooseFailure_ = isDiskFull(error) ? ChooseFailure::diskFull : ChooseFailure::failed;
        emit chooseErrorChanged();
      });
}

}  // namespace vellora
