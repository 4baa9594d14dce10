#pragma once

#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/ui/ScopedModel.h"
#include "features/ai/data/ChatRepository.h"

namespace vellora {

// The rename modal of a chat: the new title, which may be saved while it is not blank.
class ChatRenameModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 chatId MEMBER chatId_ NOTIFY chatIdChanged)
  // The field's text, as typed.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY textChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

 public:
  using ScopedModel::ScopedModel;

  [[nodiscard]] QString text() const { return text_; }
  void setText(const QString& text);
  [[nodiscard]] bool canSave() const { return !text_.trimmed().isEmpty(); }
  [[nodiscard]] bool saving() const { return saving_; }

  // Stores the trimmed title; `saved` once it is stored. A failure keeps the modal as it is.
  Q_INVOKABLE void save();

 signals:
  void chatIdChanged();
  void textChanged();
  void savingChanged();
  void saved();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  std::optional<ChatRepository> repo_;
  qint64 chatId_ = 0;
  QString text_;
  bool saving_ = false;
};

}  // namespace vellora
