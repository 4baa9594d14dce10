#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <cstdint>

namespace vellora::runner {

// Writes 16-bit PCM samples as a RIFF/WAVE file. The header's sizes are placeholders until `finish`, which
// writes the real ones; a file that was never finished is not a valid WAV file.
class WavFileWriter {
 public:
  WavFileWriter() = default;
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  // Creates or truncates the file (mode 0600; a symbolic link at `path` is refused, not followed) and writes the
  // header; throws std::runtime_error when it cannot.
  void open(const QString& path, int sampleRate, int channels);
  // Appends interleaved little-endian 16-bit samples.
  void append(QByteArrayView pcm);
  // Writes the final sizes and closes the file.
  void finish();

  [[nodiscard]] bool isOpen() const { return file_.isOpen(); }
  [[nodiscard]] std::uint32_t dataBytes() const { return dataBytes_; }

  // The peak of a block of 16-bit samples in decibels below full scale; silence (or nothing) is -160.
  [[nodiscard]] static double peakDecibels(QByteArrayView pcm);

 private:
  QFile file_;
  std::uint32_t dataBytes_ = 0;
};

}  // namespace vellora::runner
