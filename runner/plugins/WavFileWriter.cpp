#include "plugins/WavFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vellora::runner {

namespace {

constexpr int kBitsPerSample = 16;
constexpr qint64 kHeaderBytes = 44;
constexpr double kSilenceDecibels = -160.0;

void putU32(char* at, std::uint32_t value) { qToLittleEndian(value, at); }
void putU16(char* at, std::uint16_t value) { qToLittleEndian(value, at); }

}  // namespace

void WavFileWriter::open(const QString& path, int sampleRate, int channels) {
  if (file_.isOpen()) finish();
  // A recording is the user's voice: only the user may read it, and a link planted at the path is refused
  // rather than followed to a file elsewhere.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
  if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("Cannot write the recording " + path.toStdString() + ": " + reason);
  }
  if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw std::runtime_error("Cannot write the recording " + path.toStdString() + ": " +
                             file_.errorString().toStdString());
  }
  char header[kHeaderBytes];
  const auto blockAlign = std::uint16_t(channels * kBitsPerSample / 8);
  std::memcpy(header, "RIFF", 4);
  putU32(header + 4, 36);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  putU32(header + 16, 16);
  putU16(header + 20, 1);  // PCM
  putU16(header + 22, std::uint16_t(channels));
  putU32(header + 24, std::uint32_t(sampleRate));
  putU32(header + 28, std::uint32_t(sampleRate) * blockAlign);
  putU16(header + 32, blockAlign);
  putU16(header + 34, kBitsPerSample);
  std::memcpy(header + 36, "data", 4);
  putU32(header + 40, 0);
  file_.write(header, kHeaderBytes);
  dataBytes_ = 0;
}

void WavFileWriter::append(QByteArrayView pcm) {
  if (!file_.isOpen() || pcm.isEmpty()) return;
  if (file_.write(pcm.data(), pcm.size()) != pcm.size()) {
    throw std::runtime_error("Cannot write the recording: " + file_.errorString().toStdString());
  }
  dataBytes_ += std::uint32_t(pcm.size());
}

void WavFileWriter::finish() {
  if (!file_.isOpen()) return;
  char size[4];
  putU32(size, 36 + dataBytes_);
  file_.seek(4);
  file_.write(size, 4);
  putU32(size, dataBytes_);
  file_.seek(40);
  file_.write(size, 4);
  file_.close();
}

double WavFileWriter::peakDecibels(QByteArrayView pcm) {
  int peak = 0;
  for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
    const auto sample = qFromLittleEndian<qint16>(pcm.data() + i);
    peak = std::max(peak, std::abs(int(sample)));
  }
  if (peak == 0) return kSilenceDecibels;
  return 20.0 * std::log10(double(peak) / 32767.0);
}

}  // namespace vellora::runner
