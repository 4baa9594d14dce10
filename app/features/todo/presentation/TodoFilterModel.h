#pragma once

#include <QtQml/qqmlregistration.h>

#include <QStringList>
#include <QVariantMap>
#include <set>

#include "core/ui/ScopedModel.h"
#include "features/todo/presentation/ActiveStatuses.h"

namespace vellora {

// The filter sheet's own copies of the list page's filters: chips change them, and only Apply (`result`) hands
// them back, so a dismissed sheet changes nothing.
// The base is named in full: the QML type registrar does not resolve it inside the namespace.
class TodoFilterModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The values the sheet opens with: {priorities, statusIds, isUrgent}, as the list page holds them.
  Q_PROPERTY(QVariantMap initial READ result WRITE setInitial NOTIFY changed)
  // Selected priority names, in the order low, medium, high.
  Q_PROPERTY(QStringList priorities READ priorities NOTIFY changed)
  // Selected status ids, ascending; ids of statuses not offered now stay selected.
  Q_PROPERTY(QVariantList statusIds READ statusIds NOTIFY changed)
  // The urgent filter: true or not set.
  Q_PROPERTY(bool isUrgent READ isUrgent NOTIFY changed)
  // Some filter is set, so Reset has something to clear.
  Q_PROPERTY(bool canReset READ canReset NOTIFY changed)
  // The active project's statuses to offer ({id, name, color}); empty while they are loading, failed or absent.
  Q_PROPERTY(QVariantList statuses READ statuses NOTIFY statusesChanged)

 public:
  explicit TodoFilterModel(QObject* parent = nullptr);

  void setInitial(const QVariantMap& values);
  [[nodiscard]] QStringList priorities() const;
  [[nodiscard]] QVariantList statusIds() const;
  [[nodiscard]] bool isUrgent() const { return isUrgent_; }
  [[nodiscard]] bool canReset() const;
  [[nodiscard]] QVariantList statuses() const { return statuses_.toVariantList(); }

  // A chip's tap: selects what was not selected, deselects what was.
  Q_INVOKABLE void togglePriority(const QString& name);
  Q_INVOKABLE void toggleStatus(qint64 id);
  Q_INVOKABLE void toggleUrgent();
  // Clears every filter; the sheet stays open.
  Q_INVOKABLE void reset();
  // What Apply returns: {priorities, statusIds, isUrgent}.
  Q_INVOKABLE [[nodiscard]] QVariantMap result() const;

 signals:
  void changed();
  void statusesChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  std::set<QString> priorities_;
  std::set<qint64> statusIds_;
  bool isUrgent_ = false;
  ActiveStatuses statuses_;
};

}  // namespace vellora
