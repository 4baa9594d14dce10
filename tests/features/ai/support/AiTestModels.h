#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

#include "features/ai/data/AiModel.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ModelCacheManager.h"
#include "features/ai/notifiers/AiModelsNotifier.h"

namespace vellora::test {

// A private model cache for one test, filled with tiny generated models under catalogue names.
class AiTestModels {
 public:
  AiTestModels();

  [[nodiscard]] QString cacheFolder() const;
  [[nodiscard]] ModelCacheManager manager() const { return ModelCacheManager(cacheFolder()); }
  // Installs a tiny language model (weights from `seed`) as the model file of `model`. A low end-of-text bias
  // makes free chat run to its token budget.
  void installModelFile(AiModel model, std::uint32_t seed = 1, float endOfTextBias = -8.0F);
  // Installs `content` as the cache entry of one file source.
  void installFile(const AiFileSource& source, const QByteArray& content);
  // Service options over this cache: one thread, a fixed seed, the fake speech runtime's folder.
  [[nodiscard]] AiService::Options options(std::uint32_t seed = 7) const;

 private:
  QTemporaryDir dir_;
};

// The ready task model of the chat screens: a tiny model installed in a cache of its own and selected (its
// preferences in `preferencesFile`), the service over it and the models notifier, whose `loaded()` the caller
// waits for.
struct ReadyTaskModel {
  explicit ReadyTaskModel(const QString& preferencesFile);

  AiTestModels models;
  std::unique_ptr<AiService> service;
  std::shared_ptr<AiModelsNotifier> notifier;
};

}  // namespace vellora::test
