#pragma once

#include <QString>

namespace vellora {

// How much of one chat message the model can read. The context holds the prompt around the message and the
// answer's token budget; what is left, at the most characters a token of these models covers in prose, bounds
// the message. The bound is generous on purpose: a text it lets through may still need more tokens (a script
// that tokenizes densely), and the engine then refuses it with its own message; a text beyond it can never fit.
namespace chatCapacity {

// The answer budgets of a free chat reply and of a task-mode turn, in tokens.
inline constexpr int kChatAnswerTokens = 1024;
inline constexpr int kTurnAnswerTokens = 768;
// The chat template's framing of a message (role markers, a template's default system line).
inline constexpr int kTemplateTokens = 64;
// Prose averages about four characters a token or fewer with the catalogue's tokenizers.
inline constexpr int kCharactersPerToken = 4;
// The shortest bound a chat offers, however long the system prompt: a question of a few lines.
inline constexpr int kLeastCharacters = 280;

// The longest message, in UTF-16 code units, for a context of `contextTokens` whose answer takes
// `answerTokens` and whose prompt carries `systemPrompt` (empty for a free chat).
[[nodiscard]] int messageCharacters(int contextTokens, int answerTokens, const QString& systemPrompt = {});

// Whether `message` fits however the model tokenizes it: no tokenizer of these models makes more tokens of a
// text than its UTF-8 bytes and one (a leading space), so a message that fits counted so needs no exact count.
[[nodiscard]] bool surelyFits(const QString& message, int contextTokens, int answerTokens,
                              const QString& systemPrompt = {});

}  // namespace chatCapacity

}  // namespace vellora
