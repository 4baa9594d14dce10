#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/ui/ScopedModel.h"

namespace vellora {

class ActiveProjectNotifier;

// The active project for QML: the project tile of the settings shows it, and the home shell leaves for the
// project chooser when `storedProjectMissing` turns true.
class ActiveProjectModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // Whether a project is active.
  Q_PROPERTY(bool hasProject READ hasProject NOTIFY changed)
  // The active project's id; 0 when none is.
  Q_PROPERTY(qint64 projectId READ projectId NOTIFY changed)
  // The active project's name; empty when none is.
  Q_PROPERTY(QString projectName READ projectName NOTIFY changed)
  // The remembered project no longer exists (its id has been forgotten): the user has to choose a project.
  Q_PROPERTY(bool storedProjectMissing READ storedProjectMissing NOTIFY changed)

 public:
  using ScopedModel::ScopedModel;

  [[nodiscard]] bool hasProject() const;
  [[nodiscard]] qint64 projectId() const;
  [[nodiscard]] QString projectName() const;
  [[nodiscard]] bool storedProjectMissing() const;

 signals:
  void changed();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  std::shared_ptr<ActiveProjectNotifier> notifier_;
};

}  // namespace vellora
