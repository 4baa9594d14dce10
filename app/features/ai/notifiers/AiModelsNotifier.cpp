#include "features/ai/notifiers/AiModelsNotifier.h"

#include <QPointer>
#include <memory>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "core/utils/Futures.h"
#include "features/ai/data/AiService.h"

namespace vellora {

const Provider<AiModelsNotifier> aiModelsNotifier([](ProviderScope& scope) {
  return std::make_shared<AiModelsNotifier>(*scope.read(dependProvider).aiService);
});

AiModelsNotifier::AiModelsNotifier(AiService& service, QObject* parent)
    : StateHolder<AiModelsState>(parent), service_(service), loaded_(load()) {}

QFuture<void> AiModelsNotifier::load() {
  // The cache is asked one model after another, in catalogue order.
  auto downloaded = std::make_shared<std::set<AiModel>>();
  QFuture<void> scan = readyFuture();
  for (const AiModel model : allAiModels()) {
    scan = scan.then(this, [this, model] { return service_.isDownloaded(model); })
               .unwrap()
               .then(this, [downloaded, model](bool present) {
                 if (present) downloaded->insert(model);
               });
  }
  return scan
      .then(
          this,
          [this, downloaded] {
            auto selected = std::make_shared<std::map<AiModelKind, AiModel>>();
            QFuture<void> cleared = readyFuture();
            for (const AiModelKind kind : {AiModelKind::task, AiModelKind::speech}) {
              const std::optional<AiModel> stored = service_.getSelectedModel(kind);
              if (!stored) continue;
              if (downloaded->contains(*stored)) {
                (*selected)[kind] = *stored;
              } else {
                cleared =
                    cleared.then(this, [this, kind] { return service_.setSelectedModel(kind, std::nullopt); }).unwrap();
              }
            }
            return cleared.then(this, [this, downloaded, selected] {
              AiModelsState next = state();
              next.downloaded = *downloaded;
              next.selected = *selected;
              assign(std::move(next));
            });
          })
      .unwrap()
      .onFailed(this,
                [](const std::exception& error) { qDebug().noquote() << "AI models scan failed:" << error.what(); });
}

QFuture<void> AiModelsNotifier::select(AiModel model) {
  const AiModelKind kind = aiModelInfo(model).kind;
  return service_.setSelectedModel(kind, model).then(this, [this, kind, model] {
    AiModelsState next = state();
    next.selected[kind] = model;
    assign(std::move(next));
  });
}

}  // namespace vellora
