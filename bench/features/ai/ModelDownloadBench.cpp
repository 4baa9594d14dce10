// Downloads a 200 MB model file from a loopback hub of its own through the download layer (ModelDownloadTask:
// the hub's redirect, libcurl on the transfer thread, the SHA-256 of the published hash, the length and GGUF
// checks, the rename into the cache) and with the `curl` command, three rounds each, interleaved. While the
// layer downloads, a 1 ms timer on the UI thread measures the longest time the thread was kept from it, and the
// byte reports are handled there as the notifier would. The last line is
// ratio_to_curl=X: the layer's bytes per second over curl's, medians. Goal: X >= 0.8, the UI thread never
// blocked for more than 16 ms.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchRunner.h"
#include "ModelHubTestServer.h"
#include "features/ai/data/ModelCacheManager.h"
#include "features/ai/data/ModelDownloadTask.h"

using namespace vellora;

namespace {

constexpr qsizetype kFileBytes = 200 * 1000 * 1000;
constexpr int kRounds = 3;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct LayerRound {
  double seconds = 0;
  double maxBlockMs = 0;
  int reports = 0;
};

// One download through the layer into an empty cache.
LayerRound downloadThroughLayer(const ModelHubSettings& hub, const AiFileSource& source, const QString& folder) {
  QDir(folder).removeRecursively();
  ModelDownloadTask task{ModelCacheManager(folder), hub};
  LayerRound round;
  QObject::connect(&task, &ModelDownloadTask::snapshot, [&round](const ModelDownloadSnapshot& snapshot) {
    if (snapshot.receivedBytes) ++round.reports;
  });
  QElapsedTimer sinceTick;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    round.maxBlockMs = std::max(round.maxBlockMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
    sinceTick.restart();
  });

  QElapsedTimer clock;
  clock.start();
  sinceTick.start();
  ticker.start();
  const ModelCacheEntry entry = bench::awaitResult(task.start(source));
  round.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  ticker.stop();
  task.dispose();
  if (entry.sizeBytes != kFileBytes) throw std::runtime_error("the layer's file has the wrong size");
  return round;
}

// One download with the curl command, following the hub's redirect as the layer does.
double downloadWithCurl(const QString& url, const QString& path) {
  QFile::remove(path);
  QElapsedTimer clock;
  clock.start();
  QProcess curl;
  curl.start(QStringLiteral("curl"), {QStringLiteral("-sSfL"), QStringLiteral("-o"), path, url});
  if (!curl.waitForFinished(120000) || curl.exitCode() != 0) {
    throw std::runtime_error("curl failed: " + curl.readAllStandardError().toStdString());
  }
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  if (QFileInfo(path).size() != kFileBytes) throw std::runtime_error("curl's file has the wrong size");
  QFile::remove(path);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  bench::pinLocalTimeZone();
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const AiFileSource source = aiModelInfo(AiModel::qwen06b).modelUri;
  test::ModelHubTestServer server;
  server.serve(source, {test::ModelHubTestServer::ggufBytes(kFileBytes), /*redirect=*/true, true, {}});
  ModelHubSettings hub;
  hub.address = QUrl(server.address());
  const QString url = server.address() + source.path();

  std::vector<double> layerSeconds;
  std::vector<double> curlSeconds;
  double maxBlockMs = 0;
  for (int round = 1; round <= kRounds; ++round) {
    const LayerRound layer = downloadThroughLayer(hub, source, dir.filePath(QStringLiteral("models")));
    const double curl = downloadWithCurl(url, dir.filePath(QStringLiteral("curl.gguf")));
    layerSeconds.push_back(layer.seconds);
    curlSeconds.push_back(curl);
    maxBlockMs = std::max(maxBlockMs, layer.maxBlockMs);
    std::printf("round %d: layer %.0f MB/s (%d byte reports, UI thread blocked at most %.1f ms), curl %.0f MB/s\n",
                round, kFileBytes / layer.seconds / 1e6, layer.reports, layer.maxBlockMs, kFileBytes / curl / 1e6);
  }
  const double layerRate = kFileBytes / median(layerSeconds);
  const double curlRate = kFileBytes / median(curlSeconds);
  std::printf("layer_mb_per_s=%.0f\ncurl_mb_per_s=%.0f\nui_max_block_ms=%.1f\n", layerRate / 1e6, curlRate / 1e6,
              maxBlockMs);
  std::printf("ratio_to_curl=%.2f\n", layerRate / curlRate);
  return 0;
}
