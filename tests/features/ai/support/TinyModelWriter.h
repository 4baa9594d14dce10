#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vellora::test {

// A tiny random-weight llama-architecture model for tests and benchmarks: a sentencepiece vocabulary of byte
// tokens plus the words of the assistant's prompts and JSON answers (so the long system prompts fit the 2048
// context), a ChatML template, and output biases that make JSON strings and numbers end soon. Content is
// meaningless; structure (schemas, end of generation, determinism per seed) is what tests look at.
struct TinyModelOptions {
  std::uint32_t seed = 1;    // different seeds give different weights
  float endOfTextBias = -8;  // how unlikely the end-of-turn token is in free text
  // The size of the network: the defaults load in milliseconds; benchmarks of thread counts make it large enough
  // that a prompt costs what a small real model's does.
  int embedding = 16;
  int feedForward = 32;
  int layers = 1;
};

// Writes the model to `path` (a few hundred kilobytes). Throws std::runtime_error on failure.
void writeTinyModel(const QString& path, const TinyModelOptions& options = {});

}  // namespace vellora::test
