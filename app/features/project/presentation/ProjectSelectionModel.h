#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/database/rows/Project.h"
#include "core/ui/KeyedRowsModel.h"
#include "core/ui/ScopedModel.h"
#include "core/ui/ScreenStatus.h"

namespace vellora {

class ActiveProjectNotifier;
class ProjectListNotifier;

// A project the chooser shows, and whether it is the last one shown (its tile draws no divider).
struct ProjectSelectionRow {
  Project project;
  bool isLast = false;
  [[nodiscard]] std::int64_t id() const { return project.id; }
  friend bool operator==(const ProjectSelectionRow&, const ProjectSelectionRow&) = default;
};

// The project chooser: every project, narrowed by the search text, and choosing one as the active project.
// After a choice the screen opens a fresh home shell (`chosen`).
class ProjectSelectionModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // Loading, Loaded or Error, after the project list's state.
  Q_PROPERTY(vellora::LoadStatus::Status status READ status NOTIFY listChanged)
  // What the chooser says while the status is Error, in the user's language (the log keeps the cause).
  Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged)
  // The number of all loaded projects, whatever the search shows.
  Q_PROPERTY(int totalCount READ totalCount NOTIFY listChanged)
  // Filters the rows as it changes; case is ignored, only names are searched.
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  // The projects shown, in list order. Roles: id, name, initials, createdText (05.03.2025), isLast.
  Q_PROPERTY(vellora::KeyedRowsModelBase* rows READ rows CONSTANT)
  // That the last choice could not be remembered, in the user's language; empty otherwise.
  Q_PROPERTY(QString chooseError READ chooseError NOTIFY chooseErrorChanged)

 public:
  explicit ProjectSelectionModel(QObject* parent = nullptr);

  [[nodiscard]] LoadStatus::Status status() const;
  [[nodiscard]] QString errorText() const;
  [[nodiscard]] int totalCount() const;
  [[nodiscard]] QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  [[nodiscard]] KeyedRowsModel<ProjectSelectionRow, &ProjectSelectionRow::id>* rows() { return &rows_; }
  [[nodiscard]] QString chooseError() const;

  // Makes the shown project at `row` active; `chosen` follows once it is remembered. A second call while one
  // runs does nothing.
  Q_INVOKABLE void select(int row);
  // The same for a project the creation form returned ({id, name, createdAt}).
  Q_INVOKABLE void selectCreated(const QVariantMap& project);

 signals:
  void listChanged();
  void searchTextChanged();
  void chooseErrorChanged();
  // The chosen project is active and remembered: open the home shell as the only page.
  void chosen();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void choose(const Project& project);
  void refreshRows();
  [[nodiscard]] const std::vector<Project>* loaded() const;

  std::shared_ptr<ProjectListNotifier> list_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  QString searchText_;
  KeyedRowsModel<ProjectSelectionRow, &ProjectSelectionRow::id> rows_;
  // How the last choice failed, if it did.
  enum class ChooseFailure { none, failed, diskFull };
  ChooseFailure chooseFailure_ = ChooseFailure::none;
  bool choosing_ = false;
};

}  // namespace vellora
