#include "features/ai/data/PlatformAudioRecorder.h"

#include "core/platform/PlatformChannel.h"

namespace vellora {

namespace {

const QString kPlugin = QStringLiteral("audio_recorder");

}  // namespace

QFuture<bool> PlatformAudioRecorder::hasPermission() {
  return channel_.invoke(kPlugin, QStringLiteral("hasPermission")).then([](const QVariant& reply) {
    return reply.toBool();
  });
}

QFuture<bool> PlatformAudioRecorder::hasMicrophone() {
  return channel_.invoke(kPlugin, QStringLiteral("hasMicrophone")).then([](const QVariant& reply) {
    return reply.toBool();
  });
}

QFuture<void> PlatformAudioRecorder::start(const AudioRecorderSettings& settings, const QString& path) {
  const QVariantMap arguments{{"path", path},
                              {"encoder", settings.encoder},
                              {"sampleRate", settings.sampleRate},
                              {"numChannels", settings.numChannels},
                              {"bitRate", settings.bitRate},
                              {"autoGain", settings.autoGain},
                              {"echoCancel", settings.echoCancel},
                              {"noiseSuppress", settings.noiseSuppress}};
  return channel_.invoke(kPlugin, QStringLiteral("start"), arguments).then([](const QVariant&) {});
}

QFuture<std::optional<QString>> PlatformAudioRecorder::stop(const QString& path) {
  return channel_.invoke(kPlugin, QStringLiteral("stop"), {{"path", path}})
      .then([](const QVariant& reply) -> std::optional<QString> {
        if (reply.isNull() || reply.toString().isEmpty()) return std::nullopt;
        return reply.toString();
      });
}

QFuture<AudioAmplitude> PlatformAudioRecorder::amplitude() {
  return channel_.invoke(kPlugin, QStringLiteral("getAmplitude")).then([](const QVariant& reply) {
    const QVariantMap reading = reply.toMap();
    return AudioAmplitude{reading.value("current", -160.0).toDouble(), reading.value("max", -160.0).toDouble()};
  });
}

}  // namespace vellora
