#pragma once

#include <QFuture>

#include "core/di/Provider.h"
#include "core/di/StateHolder.h"
#include "features/ai/notifiers/AiModelsState.h"

namespace vellora {

class AiService;

// The one place that knows which models are downloaded and selected, for every screen that asks whether the
// assistant can run. It scans the model cache once when it is built; a stored selection whose files are gone is
// cleared then.
class AiModelsNotifier : public StateHolder<AiModelsState> {
  Q_OBJECT

 public:
  // `service` outlives the notifier. The scan starts at once; the state is empty until it publishes.
  explicit AiModelsNotifier(AiService& service, QObject* parent = nullptr);

  // The service the models run on.
  [[nodiscard]] AiService& service() const { return service_; }
  // Completes once the first scan has published.
  [[nodiscard]] QFuture<void> loaded() const { return loaded_; }
  // Makes `model` the chosen one of its kind (stored first, then published); it need not be downloaded yet.
  QFuture<void> select(AiModel model);

 private:
  QFuture<void> load();

  AiService& service_;
  QFuture<void> loaded_;
};

// The process's models state, built over the container's AI service on first read.
extern const Provider<AiModelsNotifier> aiModelsNotifier;

}  // namespace vellora
