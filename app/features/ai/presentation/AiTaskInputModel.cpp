#include "features/ai/presentation/AiTaskInputModel.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/di/ProviderScope.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/todo/data/TaskDraft.h"

namespace vellora {

AiTaskInputModel::AiTaskInputModel(QObject* parent) : ScopedModel(parent) {}

AiTaskInputModel::~AiTaskInputModel() = default;

void AiTaskInputModel::bind(ProviderScope& scope) {
  models_ = scope.readShared(aiModelsNotifier);
  statuses_.bind(scope);
  connect(models_.get(), &StateNotifier::stateChanged, this, &AiTaskInputModel::availableChanged);
  if (available()) emit availableChanged();
}

bool AiTaskInputModel::available() const { return models_ && models_->state().ready(AiModelKind::task); }

void AiTaskInputModel::parse(const QString& phrase) {
  const QString text = phrase.trimmed();
  if (!models_ || busy_ || text.isEmpty()) return;
  const std::optional<AiModel> model = models_->state().ready(AiModelKind::task);
  if (!model) return;
  setState(true, Failure::None);
  models_->service()
      .parse(text, *model, statuses_.statuses(), defaultStart_)
      .then(this,
            [this](const TaskDraft& draft) {
              setState(false, Failure::None);
              const QByteArray json = QByteArray::fromStdString(draft.toJson().dump());
              emit parsed(QJsonDocument::fromJson(json).object().toVariantMap());
            })
      .onFailed(this, [this, model](const std::exception& error) {
        qDebug().noquote() << "AI parse failed (AiModel." + enumName(*model) + "):" << error.what();
        setState(false, Failure::Parse);
      });
}

void AiTaskInputModel::setState(bool busy, Failure failure) {
  busy_ = busy;
  failure_ = failure;
  emit stateChanged();
}

}  // namespace vellora
