#include "AiTestModels.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "TinyModelWriter.h"
#include "core/storage/LocaleStorageImpl.h"

namespace vellora::test {

AiTestModels::AiTestModels() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the model cache");
}

QString AiTestModels::cacheFolder() const { return dir_.path() + QStringLiteral("/models"); }

void AiTestModels::installModelFile(AiModel model, std::uint32_t seed, float endOfTextBias) {
  const AiFileSource source = aiModelInfo(model).modelUri;
  const ModelCacheManager cache = manager();
  QDir().mkpath(cache.entryFolder(source));
  writeTinyModel(cache.entryFolder(source) + QLatin1Char('/') + source.fileName, {seed, endOfTextBias});
  cache.record(source, source.fileName);
}

void AiTestModels::installFile(const AiFileSource& source, const QByteArray& content) {
  const ModelCacheManager cache = manager();
  QDir().mkpath(cache.entryFolder(source));
  QFile file(cache.entryFolder(source) + QLatin1Char('/') + source.fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
    throw std::runtime_error("could not write " + file.fileName().toStdString());
  }
  file.close();
  cache.record(source, source.fileName);
}

AiService::Options AiTestModels::options(std::uint32_t seed) const {
  AiService::Options options;
  options.cacheFolder = cacheFolder();
  options.load.threads = 1;
  options.seed = seed;
  options.speechRuntimeFolder = QStringLiteral(VELLORA_FAKE_LITERT_FOLDER);
  return options;
}

ReadyTaskModel::ReadyTaskModel(const QString& preferencesFile) {
  models.installModelFile(AiModel::qwen06b);
  service = std::make_unique<AiService>(
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(preferencesFile)), models.options());
  service->setSelectedModel(AiModelKind::task, AiModel::qwen06b).waitForFinished();
  notifier = std::make_shared<AiModelsNotifier>(*service);
}

}  // namespace vellora::test
