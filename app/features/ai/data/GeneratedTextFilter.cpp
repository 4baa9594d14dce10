#include "features/ai/data/GeneratedTextFilter.h"

#include <cstdint>
#include <stdexcept>

namespace vellora {

namespace {

constexpr std::string_view kThinkOpen = "<think>";
constexpr std::string_view kThinkClose = "</think>";
const char* const kInvalidUtf8 = "The model produced text that is not valid UTF-8";

// Length of the sequence that starts with `lead`, or 0 for a byte that cannot start one.
int sequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether byte `index` (1-based) of a sequence starting with `lead` may be `byte`.
bool validContinuation(std::uint8_t lead, int index, std::uint8_t byte) {
  if (index == 1) {
    if (lead == 0xE0) return byte >= 0xA0 && byte <= 0xBF;  // no overlong forms
    if (lead == 0xED) return byte >= 0x80 && byte <= 0x9F;  // no surrogates
    if (lead == 0xF0) return byte >= 0x90 && byte <= 0xBF;
    if (lead == 0xF4) return byte >= 0x80 && byte <= 0x8F;  // nothing past U+10FFFF
  }
  return byte >= 0x80 && byte <= 0xBF;
}

// Length of the well-formed prefix of `text`; `incomplete` tells whether what follows is a valid but unfinished
// sequence rather than an error.
std::size_t validPrefix(std::string_view text, bool& incomplete) {
  incomplete = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    const int length = sequenceLength(lead);
    if (length == 0) return i;
    for (int k = 1; k < length; ++k) {
      if (i + static_cast<std::size_t>(k) >= text.size()) {
        incomplete = true;
        return i;
      }
      if (!validContinuation(lead, k, static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]))) return i;
    }
    i += static_cast<std::size_t>(length);
  }
  return i;
}

// Length of the longest suffix of `text` that is a proper prefix of `tag`.
std::size_t partialTagSuffix(std::string_view text, std::string_view tag) {
  for (std::size_t length = std::min(text.size(), tag.size() - 1); length > 0; --length) {
    if (text.substr(text.size() - length) == tag.substr(0, length)) return length;
  }
  return 0;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  bool incomplete = false;
  return validPrefix(text, incomplete) == text.size();
}

std::string GeneratedTextFilter::push(std::string_view bytes) { return dropThinking(completeUtf8(bytes)); }

std::string GeneratedTextFilter::finish() {
  if (!pendingBytes_.empty()) throw std::runtime_error(kInvalidUtf8);
  std::string rest = inThinking_ ? std::string() : std::move(pendingText_);
  pendingText_.clear();
  return rest;
}

std::string GeneratedTextFilter::completeUtf8(std::string_view bytes) {
  pendingBytes_.append(bytes);
  bool incomplete = false;
  const std::size_t valid = validPrefix(pendingBytes_, incomplete);
  if (valid < pendingBytes_.size() && !incomplete) throw std::runtime_error(kInvalidUtf8);
  std::string text = pendingBytes_.substr(0, valid);
  pendingBytes_.erase(0, valid);
  return text;
}

std::string GeneratedTextFilter::dropThinking(std::string text) {
  std::string pending = std::move(pendingText_) + std::move(text);
  pendingText_.clear();
  std::string shown;
  while (!pending.empty()) {
    if (inThinking_) {
      const std::size_t close = pending.find(kThinkClose);
      if (close == std::string::npos) {
        const std::size_t keep = partialTagSuffix(pending, kThinkClose);
        pendingText_ = pending.substr(pending.size() - keep);
        return shown;
      }
      pending.erase(0, close + kThinkClose.size());
      inThinking_ = false;
      skipWhitespace_ = true;
      continue;
    }
    if (skipWhitespace_) {
      const std::size_t first = pending.find_first_not_of(" \t\r\n");
      if (first == std::string::npos) return shown;
      pending.erase(0, first);
      skipWhitespace_ = false;
    }
    const std::size_t open = pending.find(kThinkOpen);
    if (open == std::string::npos) {
      const std::size_t keep = partialTagSuffix(pending, kThinkOpen);
      shown += pending.substr(0, pending.size() - keep);
      pendingText_ = pending.substr(pending.size() - keep);
      return shown;
    }
    shown += pending.substr(0, open);
    pending.erase(0, open + kThinkOpen.size());
    inThinking_ = true;
  }
  return shown;
}

}  // namespace vellora
