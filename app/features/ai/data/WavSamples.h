#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace vellora {

// The samples of a 16-bit PCM, mono, 16 kHz WAV file (the dictation recorder's format) as floats in [-1, 1).
// Walks the RIFF chunks, skipping unknown ones (with their pad byte); a "data" chunk that announces more bytes
// than the file holds yields only the samples present, and an odd byte count drops the last byte. Throws
// std::runtime_error with a user-readable message when the file is no WAV, has no "data" or "fmt " chunk, or is
// in another format.
[[nodiscard]] std::vector<float> readWavSamples(const QByteArray& bytes);

// One line about a WAV file for the debug log: size, format, sample count and peak; "unreadable: " + the
// error when it cannot be read.
[[nodiscard]] QString describeWav(const QString& path);

}  // namespace vellora
