#include "features/ai/presentation/ChatMessagesModel.h"

namespace vellora {

int ChatMessagesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(messages_.size()) + (reply_ ? 1 : 0);
}

QVariant ChatMessagesModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  if (index.parent().isValid() || row < 0 || row >= rowCount()) return {};
  if (row == int(messages_.size())) {
    switch (role) {
      case IsUserRole:
        return false;
      case TextRole:
        return reply_->text();
      case HtmlRole:
        return reply_->settledHtml();
      case OpenHtmlRole:
        return reply_->openHtml();
      case StreamingRole:
        return true;
      case ProposalRole:
        return QVariant::fromValue<QObject*>(nullptr);
      default:
        return {};
    }
  }
  const Row& entry = messages_[std::size_t(row)];
  switch (role) {
    case IsUserRole:
      return entry.message.isUser;
    case TextRole:
      return entry.message.text;
    case HtmlRole:
      if (entry.message.isUser) return QString();
      if (!entry.html) entry.html = ChatMarkdown::toSafeHtml(entry.message.text);
      return *entry.html;
    case OpenHtmlRole:
      return QString();
    case StreamingRole:
      return false;
    case ProposalRole:
      return QVariant::fromValue<QObject*>(entry.proposal.data());
    default:
      return {};
  }
}

QHash<int, QByteArray> ChatMessagesModel::roleNames() const {
  return {{IsUserRole, "isUser"},     {TextRole, "text"},           {HtmlRole, "html"},
          {OpenHtmlRole, "openHtml"}, {StreamingRole, "streaming"}, {ProposalRole, "proposal"}};
}

void ChatMessagesModel::setMessages(std::vector<Message> messages) {
  const int before = rowCount();
  if (before > 0) {
    beginRemoveRows({}, 0, before - 1);
    messages_.clear();
    reply_.reset();
    endRemoveRows();
  }
  if (!messages.empty()) {
    beginInsertRows({}, 0, int(messages.size()) - 1);
    messages_.reserve(messages.size());
    for (Message& message : messages) messages_.push_back({std::move(message), {}, {}});
    endInsertRows();
  }
  if (before != rowCount()) emit countChanged();
}

void ChatMessagesModel::append(Message message) {
  const int at = int(messages_.size());
  beginInsertRows({}, at, at);
  messages_.push_back({std::move(message), {}, {}});
  endInsertRows();
  emit countChanged();
}

void ChatMessagesModel::beginReply() {
  if (reply_) return;
  const int at = int(messages_.size());
  beginInsertRows({}, at, at);
  reply_.emplace();
  endInsertRows();
  emit countChanged();
}

void ChatMessagesModel::appendPiece(const QString& piece) {
  if (!reply_ || piece.isEmpty()) return;
  const bool settled = reply_->append(piece);
  const QModelIndex last = index(int(messages_.size()));
  QList<int> roles{TextRole, OpenHtmlRole};
  if (settled) roles.append(HtmlRole);
  emit dataChanged(last, last, roles);
}

void ChatMessagesModel::endReply(const QString& text) {
  if (!reply_) return;
  const int at = int(messages_.size());
  if (text.isEmpty()) {
    beginRemoveRows({}, at, at);
    reply_.reset();
    endRemoveRows();
    emit countChanged();
    return;
  }
  // The row stays and becomes the message, so its delegate is kept.
  reply_.reset();
  messages_.push_back({{false, text}, {}, {}});
  emit dataChanged(index(at), index(at));
}

void ChatMessagesModel::setProposal(int index, ChatProposalModel* proposal) {
  if (index < 0 || index >= int(messages_.size())) return;
  messages_[std::size_t(index)].proposal = proposal;
  emit dataChanged(this->index(index), this->index(index), {ProposalRole});
}

}  // namespace vellora
