#pragma once

#include <string>
#include <string_view>

namespace vellora {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::string_view text);

// Turns a model's token pieces into text that is safe to show: a piece that ends inside a UTF-8 sequence is held
// until the sequence is complete, ill-formed UTF-8 is refused, and "<think>…</think>" reasoning is dropped so it
// never reaches the user as part of the answer.
class GeneratedTextFilter {
 public:
  // Feeds raw bytes; returns the text that can be shown now (possibly empty). Throws std::runtime_error on
  // ill-formed UTF-8.
  std::string push(std::string_view bytes);
  // Ends the stream; returns what was held back. Throws std::runtime_error when the stream stops inside a UTF-8
  // sequence.
  std::string finish();

 private:
  std::string completeUtf8(std::string_view bytes);
  std::string dropThinking(std::string text);

  std::string pendingBytes_;  // an incomplete UTF-8 sequence
  std::string pendingText_;   // text that may be the start of a thinking tag
  bool inThinking_ = false;
  bool skipWhitespace_ = false;  // right after a closing tag
};

}  // namespace vellora
