#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QPointer>
#include <optional>
#include <vector>

#include "features/ai/presentation/ChatMarkdown.h"
#include "features/ai/presentation/ChatProposalModel.h"

namespace vellora {

// The conversation as the chat screen draws it: the messages in order and, while a reply is produced, one more
// assistant row at the end that grows piece by piece. Rows are inserted and changed, never reset; a piece
// changes only the last row. An assistant message's rich text is rendered when a view first reads it.
// Roles: "isUser"; "text"; "html" (an assistant message's rich text; of a growing reply, its finished blocks);
// "openHtml" (of a growing reply, its open block; empty otherwise); "streaming" (the growing reply's row);
// "proposal" (the ChatProposalModel shown under the message, or null).
class ChatMessagesModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Each chat screen model has its own")
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

 public:
  enum Role { IsUserRole = Qt::UserRole, TextRole, HtmlRole, OpenHtmlRole, StreamingRole, ProposalRole };

  struct Message {
    bool isUser = false;
    QString text;
  };

  using QAbstractListModel::QAbstractListModel;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  // The messages, without the growing reply.
  [[nodiscard]] int messageCount() const { return int(messages_.size()); }
  [[nodiscard]] const Message& message(int index) const { return messages_[std::size_t(index)].message; }
  [[nodiscard]] bool replying() const { return reply_.has_value(); }
  // The growing reply's text so far; empty without one.
  [[nodiscard]] QString replyText() const { return reply_ ? reply_->text() : QString(); }

  // The proposal shown under the message at `index`, or null.
  [[nodiscard]] ChatProposalModel* proposal(int index) const {
    return index >= 0 && index < int(messages_.size()) ? messages_[std::size_t(index)].proposal.data() : nullptr;
  }

  // Replaces every message (a chat's load), as one removal and one insertion.
  void setMessages(std::vector<Message> messages);
  void append(Message message);
  // Starts the growing reply's row, empty.
  void beginReply();
  // Adds a piece to the growing reply.
  void appendPiece(const QString& piece);
  // Ends the growing reply: its row becomes the assistant message `text`, or goes when `text` is empty.
  void endReply(const QString& text);
  // Shows `proposal` under the message at `index` (null: none).
  void setProposal(int index, ChatProposalModel* proposal);

 signals:
  void countChanged();

 private:
  struct Row {
    Message message;
    QPointer<ChatProposalModel> proposal;
    mutable std::optional<QString> html;
  };

  std::vector<Row> messages_;
  std::optional<StreamingMarkdown> reply_;
};

}  // namespace vellora
