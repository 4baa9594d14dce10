#include "features/ai/data/ChatCapacity.h"

#include <algorithm>

namespace vellora::chatCapacity {

int messageCharacters(int contextTokens, int answerTokens, const QString& systemPrompt) {
  // The prompt's tokens are counted at the same rate, so a long system prompt is never overcounted.
  const qsizetype promptTokens = (systemPrompt.size() + kCharactersPerToken - 1) / kCharactersPerToken;
  const qsizetype tokens = qsizetype(contextTokens) - answerTokens - kTemplateTokens - promptTokens;
  return int(std::max<qsizetype>(kLeastCharacters, tokens * kCharactersPerToken));
}

bool surelyFits(const QString& message, int contextTokens, int answerTokens, const QString& systemPrompt) {
  const auto tokens = [](const QString& text) { return text.isEmpty() ? 0 : text.toUtf8().size() + 1; };
  // The framing is counted twice: a template may add a line of its own besides the role markers.
  return tokens(message) + tokens(systemPrompt) + 2 * kTemplateTokens + answerTokens <= contextTokens;
}

}  // namespace vellora::chatCapacity
