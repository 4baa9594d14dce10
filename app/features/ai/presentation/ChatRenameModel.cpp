/*
 * Holds the title typed for a chat and stores it through a repository that exists only once bind
 * has found a database. One rename runs at a time.
 */
#include "features/ai/presentation/ChatRenameModel.h"

#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/ai/AiLogging.h"
#include "features/ai/presentation/ChatFailure.h"

namespace vellora {

void ChatRenameModel::setText(const QString& text) {
  // Unchanged text emits nothing, so a field writing back the same value starts no signal loop.
  if (text == text_) return;
  text_ = text;
  emit textChanged();
}

void ChatRenameModel::bind(ProviderScope& scope) {
  if (AppDatabase* database = findDatabase(scope)) repo_.emplace(*database);
}

void ChatRenameModel::save() {
  if (!repo_ || !canSave() || saving_) return;
  saving_ = true;
  emit savingChanged();
  repo_->renameChat(chatId_, text_)
      .then(this,
            [this] {
              // Cleared first, so handlers of both signals already see the save as over.
              saving_ = false;
              emit savingChanged();
              emit saved();
            })
      .onFailed(this, [this] {
        qCDebug(lcAi).noquote() << "Renaming a chat failed:" << currentFailureText();
        saving_ = false;
        emit savingChanged();
      });
}

}  // namespace vellora
