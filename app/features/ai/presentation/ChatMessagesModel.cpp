#include "features/ai/presentation/ChatMessagesModel.h"

#include <algorithm>

namespace vellora {

namespace {

// The last position in (from, to] that `isBreak` takes (a cut just after a break); 0 when there is none.
template <typename IsBreak>
qsizetype lastBreak(qsizetype from, qsizetype to, IsBreak isBreak) {
  for (qsizetype at = to; at > from; --at) {
    if (isBreak(at)) return at;
  }
  return 0;
}

}  // namespace

std::vector<qsizetype> ChatMessagesModel::partEnds(const QString& text, qsizetype partLength) {
  std::vector<qsizetype> ends;
  qsizetype start = 0;
  while (text.size() - start > partLength) {
    const qsizetype window = start + partLength;
    const qsizetype half = start + partLength / 2;
    // A cut after a blank line keeps markdown blocks whole; after a line or a word it keeps words whole.
    qsizetype cut = lastBreak(half, window, [&text](qsizetype at) {
      return at >= 2 && text.at(at - 1) == QLatin1Char('\n') && text.at(at - 2) == QLatin1Char('\n');
    });
    if (cut == 0) cut = lastBreak(half, window, [&text](qsizetype at) { return text.at(at - 1) == '\n'; });
    if (cut == 0) cut = lastBreak(half, window, [&text](qsizetype at) { return text.at(at - 1).isSpace(); });
    if (cut == 0) {
      cut = window;
      if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate()) --cut;
    }
    ends.push_back(cut);
    start = cut;
  }
  ends.push_back(text.size());
  return ends;
}

ChatMessagesModel::Row ChatMessagesModel::makeRow(Message message) {
  Row row{std::move(message), {}, {}, 1, {}};
  row.ends = partEnds(row.message.text);
  row.html.resize(row.ends.size());
  return row;
}

QString ChatMessagesModel::partText(const Row& entry, int part) {
  const qsizetype start = part == 0 ? 0 : entry.ends[std::size_t(part - 1)];
  if (start == 0 && entry.ends.size() == 1) return entry.message.text;
  return entry.message.text.mid(start, entry.ends[std::size_t(part)] - start);
}

void ChatMessagesModel::countRows() {
  firstRows_.resize(messages_.size() + 1);
  int row = 0;
  for (std::size_t message = 0; message < messages_.size(); ++message) {
    firstRows_[message] = row;
    row += messages_[message].shown;
  }
  firstRows_.back() = row;
}

ChatMessagesModel::Place ChatMessagesModel::place(int row) const {
  // The last message whose first row is at or before `row`.
  const auto after = std::upper_bound(firstRows_.begin(), firstRows_.end() - 1, row);
  const int message = int(after - firstRows_.begin()) - 1;
  return {message, row - firstRow(message)};
}

qsizetype ChatMessagesModel::characterCount() const {
  qsizetype count = 0;
  for (const Row& entry : messages_) count += entry.message.text.size();
  return count;
}

int ChatMessagesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows() + (reply_ ? 1 : 0);
}

QVariant ChatMessagesModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  if (index.parent().isValid() || row < 0 || row >= rowCount()) return {};
  if (row == shownRows()) {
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
      case ContinuedRole:
      case MoreRole:
        return false;
      default:
        return {};
    }
  }
  const Place at = place(row);
  const Row& entry = messages_[std::size_t(at.message)];
  const bool lastShown = at.part == entry.shown - 1;
  switch (role) {
    case IsUserRole:
      return entry.message.isUser;
    case TextRole:
      return partText(entry, at.part);
    case HtmlRole: {
      if (entry.message.isUser) return QString();
      std::optional<QString>& html = entry.html[std::size_t(at.part)];
      if (!html) html = ChatMarkdown::toSafeHtml(partText(entry, at.part));
      return *html;
    }
    case OpenHtmlRole:
      return QString();
    case StreamingRole:
      return false;
    case ProposalRole:
      return QVariant::fromValue<QObject*>(lastShown ? entry.proposal.data() : nullptr);
    case ContinuedRole:
      return at.part > 0;
    case MoreRole:
      return lastShown && entry.shown < int(entry.ends.size());
    default:
      return {};
  }
}

QHash<int, QByteArray> ChatMessagesModel::roleNames() const {
  return {{IsUserRole, "isUser"},       {TextRole, "text"},
          {HtmlRole, "html"},           {OpenHtmlRole, "openHtml"},
          {StreamingRole, "streaming"}, {ProposalRole, "proposal"},
          {ContinuedRole, "continued"}, {MoreRole, "more"}};
}

void ChatMessagesModel::setMessages(std::vector<Message> messages) {
  const int before = rowCount();
  if (before > 0) {
    beginRemoveRows({}, 0, before - 1);
    messages_.clear();
    reply_.reset();
    countRows();
    endRemoveRows();
  }
  if (!messages.empty()) {
    beginInsertRows({}, 0, int(messages.size()) - 1);
    messages_.reserve(messages.size());
    for (Message& message : messages) messages_.push_back(makeRow(std::move(message)));
    countRows();
    endInsertRows();
  }
  if (before != rowCount()) emit countChanged();
}

void ChatMessagesModel::append(Message message) {
  const int at = shownRows();
  beginInsertRows({}, at, at);
  messages_.push_back(makeRow(std::move(message)));
  countRows();
  endInsertRows();
  emit countChanged();
}

void ChatMessagesModel::beginReply() {
  if (reply_) return;
  const int at = shownRows();
  beginInsertRows({}, at, at);
  reply_.emplace();
  endInsertRows();
  emit countChanged();
}

void ChatMessagesModel::appendPiece(const QString& piece) {
  if (!reply_ || piece.isEmpty()) return;
  const bool settled = reply_->append(piece);
  const QModelIndex last = index(shownRows());
  QList<int> roles{TextRole, OpenHtmlRole};
  if (settled) roles.append(HtmlRole);
  emit dataChanged(last, last, roles);
}

void ChatMessagesModel::endReply(const QString& text) {
  if (!reply_) return;
  const int at = shownRows();
  if (text.isEmpty()) {
    beginRemoveRows({}, at, at);
    reply_.reset();
    endRemoveRows();
    emit countChanged();
    return;
  }
  // The row stays and becomes the message (its first part), so its delegate is kept.
  reply_.reset();
  messages_.push_back(makeRow({false, text}));
  countRows();
  emit dataChanged(index(at), index(at));
}

void ChatMessagesModel::setProposal(int index, ChatProposalModel* proposal) {
  if (index < 0 || index >= int(messages_.size())) return;
  Row& entry = messages_[std::size_t(index)];
  entry.proposal = proposal;
  const QModelIndex last = this->index(firstRow(index) + entry.shown - 1);
  emit dataChanged(last, last, {ProposalRole});
}

void ChatMessagesModel::showMore(int row) {
  if (row < 0 || row >= shownRows()) return;
  const int message = place(row).message;
  Row& entry = messages_[std::size_t(message)];
  const int parts = int(entry.ends.size());
  if (entry.shown == parts) return;
  const int last = firstRow(message) + entry.shown - 1;
  beginInsertRows({}, last + 1, last + parts - entry.shown);
  entry.shown = parts;
  countRows();
  endInsertRows();
  // The row that offered more now offers none, and the proposal moves under the message's new last row.
  emit dataChanged(index(last), index(last), {MoreRole, ProposalRole});
  emit countChanged();
}

}  // namespace vellora
