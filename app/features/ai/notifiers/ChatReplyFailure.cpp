#include "features/ai/notifiers/ChatReplyFailure.h"

#include "features/ai/AiLogging.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/LlamaEngine.h"
#include "generated/AppLocalizations.h"

namespace vellora {

QString chatFailureSentence(const std::exception& error, const AppLocalizations& texts, qint64 chatId) {
  qCWarning(lcAi).noquote() << "A reply of chat" << chatId << "failed:" << QString::fromUtf8(error.what());
  if (dynamic_cast<const ContextOverflow*>(&error) != nullptr) return texts.aiChatTooLong();
  if (dynamic_cast<const ModelNotDownloaded*>(&error) != nullptr) return texts.aiChatModelMissing();
  return texts.aiChatReplyFailed();
}

QString chatFailureSentence(const AppLocalizations& texts, qint64 chatId) {
  qCWarning(lcAi).noquote() << "A reply of chat" << chatId << "failed with no error text";
  return texts.aiChatReplyFailed();
}

}  // namespace vellora
