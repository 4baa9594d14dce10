#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "features/ai/data/WavSamples.h"

using namespace vellora;

namespace {

QByteArray u16(int value) {
  QByteArray bytes(2, '\0');
  bytes[0] = static_cast<char>(value & 0xFF);
  bytes[1] = static_cast<char>((value >> 8) & 0xFF);
  return bytes;
}

QByteArray u32(quint32 value) { return u16(static_cast<int>(value & 0xFFFF)) + u16(static_cast<int>(value >> 16)); }

QByteArray chunk(const char* id, const QByteArray& payload, std::optional<quint32> announcedSize = std::nullopt) {
  QByteArray bytes = QByteArray(id, 4) + u32(announcedSize.value_or(static_cast<quint32>(payload.size()))) + payload;
  if (payload.size() % 2 == 1 && !announcedSize) bytes += '\0';
  return bytes;
}

QByteArray fmt(int format = 1, int channels = 1, quint32 rate = 16000, int bits = 16) {
  return chunk("fmt ", u16(format) + u16(channels) + u32(rate) + u32(rate * 2) + u16(2) + u16(bits));
}

QByteArray pcm(std::initializer_list<int> samples) {
  QByteArray bytes;
  for (int sample : samples) bytes += u16(sample & 0xFFFF);
  return bytes;
}

QByteArray wav(const QByteArray& chunks) {
  return "RIFF" + u32(static_cast<quint32>(chunks.size() + 4)) + "WAVE" + chunks;
}

struct WavCase {
  const char* name;
  QByteArray bytes;
  std::vector<float> samples;  // expected, when no error
  const char* error;           // expected message, or null
};

}  // namespace

TEST(WavSamples, ReadsChunksAndRefusesWhatItCannotUse) {
  const WavCase cases[] = {
      {"plain", wav(fmt() + chunk("data", pcm({0, 16384, -32768}))), {0.0F, 0.5F, -1.0F}, nullptr},
      {"odd chunk before data is skipped with its pad byte",
       wav(fmt() + chunk("LIST", "abc") + chunk("data", pcm({-16384}))),
       {-0.5F},
       nullptr},
      {"data announcing more than the file holds",
       wav(fmt() + chunk("data", pcm({8192, 8192}), 1000)),
       {0.25F, 0.25F},
       nullptr},
      {"odd byte count drops the last byte", wav(fmt() + chunk("data", pcm({16384}) + "\x01", 3)), {0.5F}, nullptr},
      {"no data chunk", wav(fmt() + chunk("LIST", "abcd")), {}, "WAV has no data chunk"},
      {"no fmt chunk", wav(chunk("data", pcm({1}))), {}, "WAV has no fmt chunk"},
      {"stereo",
       wav(fmt(1, 2) + chunk("data", pcm({1, 2}))),
       {},
       "WAV must be 16-bit PCM, mono, 16000 Hz; this file is format 1, 2 ch, 16000 Hz, 16 bit"},
      {"44.1 kHz",
       wav(fmt(1, 1, 44100) + chunk("data", pcm({1}))),
       {},
       "WAV must be 16-bit PCM, mono, 16000 Hz; this file is format 1, 1 ch, 44100 Hz, 16 bit"},
      {"float samples",
       wav(fmt(3, 1, 16000, 32) + chunk("data", pcm({1, 2}))),
       {},
       "WAV must be 16-bit PCM, mono, 16000 Hz; this file is format 3, 1 ch, 16000 Hz, 32 bit"},
      {"truncated fmt", wav(chunk("fmt ", u16(1) + u16(1))), {}, "WAV fmt chunk is too short"},
      {"not RIFF", QByteArray("ID3\x03garbage-bytes"), {}, "Not a WAV file"},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.error == nullptr) {
      EXPECT_EQ(readWavSamples(c.bytes), c.samples);
    } else {
      try {
        (void)readWavSamples(c.bytes);
        ADD_FAILURE() << "no error";
      } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), c.error);
      }
    }
  }
}

TEST(WavSamples, DescribesAFileForTheLog) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dictation.wav"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QByteArray bytes = wav(fmt() + chunk("data", pcm({100, -16384, 300})));
  file.write(bytes);
  file.close();
  EXPECT_EQ(describeWav(path),
            QStringLiteral("%1 bytes, format 1, 1 ch, 16000 Hz, 16 bit, 3 samples, peak 0.500").arg(bytes.size()));
  EXPECT_TRUE(describeWav(dir.filePath(QStringLiteral("missing.wav"))).startsWith(QStringLiteral("unreadable: ")));
}
