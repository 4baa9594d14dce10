#include "features/ai/data/WavSamples.h"

#include <QFile>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace vellora {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint32_t kSampleRate = 16000;
constexpr std::uint16_t kBitsPerSample = 16;

std::uint16_t readU16(const QByteArray& bytes, qsizetype offset) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                    (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

std::uint32_t readU32(const QByteArray& bytes, qsizetype offset) {
  return static_cast<std::uint32_t>(readU16(bytes, offset)) |
         (static_cast<std::uint32_t>(readU16(bytes, offset + 2)) << 16);
}

struct WavFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;

  [[nodiscard]] QString describe() const {
    return QStringLiteral("format %1, %2 ch, %3 Hz, %4 bit")
        .arg(formatTag)
        .arg(channels)
        .arg(sampleRate)
        .arg(bitsPerSample);
  }
};

struct WavLayout {
  std::optional<WavFormat> format;  // the last "fmt " chunk
  qsizetype dataOffset = -1;        // start of the "data" payload, -1 when there is none
  qsizetype dataSize = 0;           // clamped to the bytes present
};

// Walks the chunks after the 12-byte RIFF header. Stops at the "data" chunk once a format is known, so that
// a recorder's trailing chunks do not matter.
WavLayout walkChunks(const QByteArray& bytes) {
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
    throw std::runtime_error("Not a WAV file");
  }
  WavLayout layout;
  qsizetype offset = 12;
  while (bytes.size() - offset >= 8) {
    const QByteArray id = bytes.mid(offset, 4);
    const std::uint32_t size = readU32(bytes, offset + 4);
    const qsizetype payload = offset + 8;
    const qsizetype remaining = bytes.size() - payload;
    if (id == "fmt ") {
      if (size < 16 || remaining < 16) throw std::runtime_error("WAV fmt chunk is too short");
      layout.format = WavFormat{readU16(bytes, payload), readU16(bytes, payload + 2), readU32(bytes, payload + 4),
                                readU16(bytes, payload + 14)};
    } else if (id == "data" && layout.dataOffset < 0) {
      layout.dataOffset = payload;
      layout.dataSize = std::min<qsizetype>(static_cast<qsizetype>(size), remaining);
      if (layout.format) break;
    }
    offset = payload + static_cast<qsizetype>(size) + static_cast<qsizetype>(size % 2);
  }
  return layout;
}

std::vector<float> samplesOf(const QByteArray& bytes, const WavLayout& layout) {
  if (layout.dataOffset < 0) throw std::runtime_error("WAV has no data chunk");
  if (!layout.format) throw std::runtime_error("WAV has no fmt chunk");
  const WavFormat& f = *layout.format;
  if (f.formatTag != kPcmFormat || f.channels != kChannels || f.sampleRate != kSampleRate ||
      f.bitsPerSample != kBitsPerSample) {
    throw std::runtime_error(("WAV must be 16-bit PCM, mono, 16000 Hz; this file is " + f.describe()).toStdString());
  }
  const qsizetype count = layout.dataSize / 2;
  std::vector<float> samples(static_cast<std::size_t>(count));
  for (qsizetype i = 0; i < count; ++i) {
    const auto value = static_cast<std::int16_t>(readU16(bytes, layout.dataOffset + 2 * i));
    samples[static_cast<std::size_t>(i)] = static_cast<float>(value) / 32768.0F;
  }
  return samples;
}

}  // namespace

std::vector<float> readWavSamples(const QByteArray& bytes) { return samplesOf(bytes, walkChunks(bytes)); }

QString describeWav(const QString& path) {
  try {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    const WavLayout layout = walkChunks(bytes);
    const QString format = layout.format ? layout.format->describe() : QStringLiteral("no fmt chunk");
    const std::vector<float> samples = samplesOf(bytes, layout);
    float peak = 0.0F;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    return QStringLiteral("%1 bytes, %2, %3 samples, peak %4")
        .arg(bytes.size())
        .arg(format)
        .arg(samples.size())
        .arg(static_cast<double>(peak), 0, 'f', 3);
  } catch (const std::exception& error) {
    return QStringLiteral("unreadable: ") + QString::fromUtf8(error.what());
  }
}

}  // namespace vellora
