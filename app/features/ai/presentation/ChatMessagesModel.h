#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <vector>

#include "features/ai/presentation/ChatMarkdown.h"
#include "features/ai/presentation/ChatProposalModel.h"

namespace vellora {

// The finished blocks of the growing reply's last part, each a row whose "html" is its rich text: a bubble shows
// each in a view of its own, so a finished block is laid out once, and a new one adds one row.
class ChatBlocksModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The chat's messages model has one")

 public:
  using QAbstractListModel::QAbstractListModel;
  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(blocks_.size());
  }
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "html"}}; }
  // Adds the blocks of `blocks` from the `from`-th on.
  void add(const std::vector<QString>& blocks, std::size_t from);
  void clear();

 private:
  std::vector<QString> blocks_;
};

// The conversation as the chat screen draws it: the messages in order and, while a reply is produced, the reply at
// the end, growing piece by piece. Rows are inserted and changed, never reset. A message longer than kPartLength is
// cut into parts at paragraph, line or word breaks; a row shows one part, so no bubble lays out more than a part,
// and a long message first shows only its first part, with the rest a showMore away (each part then a row of its
// own, built as the view reaches it). The growing reply is cut the same way as it grows, at the places its whole
// text will be cut, so it keeps its "Show more" while it streams and its rows when it ends. Pieces are taken at
// once but shown at most once a frame, and showing them costs the growing part's last block: a finished part or
// block is not rendered again while the reply grows. An assistant part's rich text is rendered when a view first
// reads it.
// Roles: "isUser"; "text" (the row's part); "html" (an assistant part's rich text; empty for the growing part);
// "blocks" (the growing part's finished blocks, a ChatBlocksModel; null for every other row); "openHtml" (of the
// growing part, its open block; empty otherwise); "streaming" (the growing part's row); "proposal" (the
// ChatProposalModel shown under the message's last row, or null); "continued" (the row goes on with the message of the
// row before); "more" (the message has parts after this row that are not shown yet).
class ChatMessagesModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Each chat screen model has its own")
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

 public:
  enum Role {
    IsUserRole = Qt::UserRole,
    TextRole,
    HtmlRole,
    OpenHtmlRole,
    StreamingRole,
    ProposalRole,
    ContinuedRole,
    MoreRole,
    BlocksRole
  };

  // The most characters a row shows: a few screens of text, laid out within a frame.
  static constexpr qsizetype kPartLength = 6000;
  // How long pieces gather before they are shown: two frames at 60 Hz. Text that grows thirty times a second
  // reads as smoothly, and each showing costs the layout of the open block (and, without a GPU, painting it).
  static constexpr int kFrameMs = 33;

  struct Message {
    bool isUser = false;
    QString text;
  };

  explicit ChatMessagesModel(QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  // The messages, without the growing reply.
  [[nodiscard]] int messageCount() const { return int(messages_.size()); }
  [[nodiscard]] const Message& message(int index) const { return messages_[std::size_t(index)].message; }
  // The characters of every message together.
  [[nodiscard]] qsizetype characterCount() const;
  [[nodiscard]] bool replying() const { return reply_.has_value(); }
  // The growing reply's text so far, shown or not yet; empty without one.
  [[nodiscard]] QString replyText() const { return reply_ ? reply_->text + reply_->pending : QString(); }

  // The proposal shown under the message at `index`, or null.
  [[nodiscard]] ChatProposalModel* proposal(int index) const {
    return index >= 0 && index < int(messages_.size()) ? messages_[std::size_t(index)].proposal.data() : nullptr;
  }

  // Replaces every message (a chat's load), as one removal and one insertion.
  void setMessages(std::vector<Message> messages);
  void append(Message message);
  // Starts the growing reply's row, empty.
  void beginReply();
  // Adds a piece to the growing reply; it shows with the next frame.
  void appendPiece(const QString& piece);
  // Shows the pieces that wait for the next frame now.
  void showPieces();
  // Ends the growing reply: its row becomes the assistant message `text`, or goes when `text` is empty.
  void endReply(const QString& text);
  // Shows `proposal` under the message at `index` (null: none).
  void setProposal(int index, ChatProposalModel* proposal);
  // Shows every part of the message whose row is `row` (its rows after `row` are inserted).
  Q_INVOKABLE void showMore(int row);

  // Where the parts of `text` end, the last at its size: cuts at most `partLength` apart, at the last paragraph
  // break, else line break, else space in the second half of each window, else at the window's end (never
  // inside a surrogate pair).
  [[nodiscard]] static std::vector<qsizetype> partEnds(const QString& text, qsizetype partLength = kPartLength);
  // The end of the part that starts at `start`, when the text goes on past its window (a cut that text added later
  // cannot move).
  [[nodiscard]] static qsizetype partEnd(const QString& text, qsizetype start, qsizetype partLength = kPartLength);

 signals:
  void countChanged();
  // Pieces of the growing reply were shown.
  void replyGrew();

 private:
  struct Row {
    Message message;
    QPointer<ChatProposalModel> proposal;
    std::vector<qsizetype> ends;  // where each part ends
    int shown = 1;                // parts shown
    mutable std::vector<std::optional<QString>> html;
  };
  // The message a row shows and which of its parts.
  struct Place {
    int message;
    int part;
  };

  // The reply being written: its finished parts, and the last one, growing.
  struct Reply {
    QString text;                                      // shown so far, from its first character that is not a blank
    QString pending;                                   // received, shown with the next frame
    std::vector<qsizetype> ends;                       // where the finished parts end
    StreamingMarkdown growing;                         // the last part
    bool showAll = false;                              // "Show more" was pressed: every part shows as it comes
    mutable std::vector<std::optional<QString>> html;  // the finished parts' rich text
  };

  static Row makeRow(Message message);
  [[nodiscard]] int replyRows() const;
  [[nodiscard]] QVariant replyData(int part, int role) const;
  [[nodiscard]] Place place(int row) const;
  [[nodiscard]] int firstRow(int message) const { return firstRows_[std::size_t(message)]; }
  [[nodiscard]] int shownRows() const { return firstRows_.empty() ? 0 : firstRows_.back(); }
  [[nodiscard]] static QString partText(const Row& entry, int part);
  void countRows();

  std::vector<Row> messages_;
  // The first row of each message, and after the last the number of rows the messages show.
  std::vector<int> firstRows_{0};
  std::optional<Reply> reply_;
  ChatBlocksModel blocks_;  // the growing part's
  QTimer frame_;
};

}  // namespace vellora
