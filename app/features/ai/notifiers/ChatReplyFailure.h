#pragma once

#include <QString>
#include <exception>

namespace vellora {

class AppLocalizations;

// The sentence of the message tables that a chat shows and stores for a reply that failed: a message the model
// cannot read whole, a model whose files are gone, or any other failure of the engine. The engine's own words go
// to the debug log with the chat's id.
[[nodiscard]] QString chatFailureSentence(const std::exception& error, const AppLocalizations& texts, qint64 chatId);
// The same for a failure that carries no exception.
[[nodiscard]] QString chatFailureSentence(const AppLocalizations& texts, qint64 chatId);

}  // namespace vellora
