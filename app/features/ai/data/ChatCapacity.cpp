#include "features/ai/data/ChatCapacity.h"

#include <algorithm>

namespace vellora::chatCapacity {

int messageCharacters(int contextTokens, int answerTokens, const QString& systemPrompt) {
  // The prompt's tokens are counted at the same rate, so a long system prompt is never overcounted.
  const qsizetype promptTokens = (systemPrompt.size() + kCharactersPerToken - 1) / kCharactersPerToken;
  const qsizetype tokens = qsizetype(contextTokens) - answerTokens - kTemplateTokens - promptTokens;
  return int(std::max<qsizetype>(kLeastCharacters, tokens * kCharactersPerToken));
}

}  // namespace vellora::chatCapacity
