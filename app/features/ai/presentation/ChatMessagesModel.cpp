/*
 * Feeds a chat view with finished messages followed by at most one reply that is still growing.
 * Long texts are cut into parts of limited length, one row per part, and a message shows only its
 * first part until showMore reveals the rest. A reply runs from beginReply through appendPiece,
 * which gathers pieces until a timer lets showPieces display them, to endReply, which turns its
 * rows into a message's. Row numbers come from firstRows_, so each change to messages_ or to a
 * shown count must be followed by countRows before the row change is closed.
 */
#include "features/ai/presentation/ChatMessagesModel.h"

#include <algorithm>

namespace vellora {

namespace {

// The last position in (from, to] that `isBreak` takes (a cut just after a break); 0 when there is none.
template <typename IsBreak>
qsizetype lastBreak(qsizetype from, qsizetype to, IsBreak isBreak) {
  // Searching backwards finds the latest break and so the longest part. Positions start above
  // `from`, so 0 can never be a real hit.
  for (qsizetype at = to; at > from; --at) {
    if (isBreak(at)) return at;
  }
  return 0;
}

}  // namespace

QVariant ChatBlocksModel::data(const QModelIndex& index, int role) const {
  if (index.parent().isValid() || index.row() < 0 || index.row() >= rowCount() || role != Qt::UserRole) return {};
  return blocks_[std::size_t(index.row())];
}

// `from` is the index of the first block in the list that this model lacks. With 2 rows here, a
// list of 5 and `from` 2, rows 2 to 4 are inserted.
void ChatBlocksModel::add(const std::vector<QString>& blocks, std::size_t from) {
  if (from >= blocks.size()) return;
  beginInsertRows({}, int(blocks_.size()), int(blocks_.size() + blocks.size() - from) - 1);
  blocks_.insert(blocks_.end(), blocks.begin() + std::ptrdiff_t(from), blocks.end());
  endInsertRows();
}

void ChatBlocksModel::clear() {
  if (blocks_.empty()) return;
  beginResetModel();
  blocks_.clear();
  endResetModel();
}

ChatMessagesModel::ChatMessagesModel(QObject* parent) : QAbstractListModel(parent) {
  frame_.setSingleShot(true);
  frame_.setTimerType(Qt::PreciseTimer);
  frame_.setInterval(kFrameMs);
  connect(&frame_, &QTimer::timeout, this, &ChatMessagesModel::showPieces);
}

// The text must reach past start + partLength, because the surrogate check reads the character at
// that position; both callers' loops ensure it. Breaks count only in the second half of the
// window, so a part is not cut very short: with start 0 and length 1000, a cut falls in 501 to
// 1000. Nothing beyond the window is read except that one character, so text added later leaves a
// cut where it is.
qsizetype ChatMessagesModel::partEnd(const QString& text, qsizetype start, qsizetype partLength) {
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
    // Moves the cut back by one so that a character stored as two UTF-16 units is not split
    // between two parts.
    if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate()) --cut;
  }
  return cut;
}

// The last end is the text's size, so there is at least one part, even for an empty text (ends
// {0}). With length 10, 25 letters without a break give 10, 20, 25.
std::vector<qsizetype> ChatMessagesModel::partEnds(const QString& text, qsizetype partLength) {
  std::vector<qsizetype> ends;
  qsizetype start = 0;
  while (text.size() - start > partLength) {
    start = partEnd(text, start, partLength);
    ends.push_back(start);
  }
  ends.push_back(text.size());
  return ends;
}

// A new row shows one part, which setMessages and append rely on when they announce one row per
// message. The html slots stay empty until data first asks for them.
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

// Running totals with the overall count as an extra last entry: messages showing 1, 3 and 1 parts
// give 0, 1, 4, 5.
void ChatMessagesModel::countRows() {
  firstRows_.resize(messages_.size() + 1);
  int row = 0;
  for (std::size_t message = 0; message < messages_.size(); ++message) {
    firstRows_[message] = row;
    row += messages_[message].shown;
  }
  firstRows_.back() = row;
}

// Expects a row that belongs to a message, not to the reply. With first rows 0, 1, 4 and total 5,
// row 3 finds 4 as the first greater entry, so it is message 1, part 2. Leaving the total out of
// the search keeps the message index in range.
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

// Collapsed, the reply takes one row however many parts it has; expanded, it takes one per
// finished part plus the growing one.
int ChatMessagesModel::replyRows() const {
  if (!reply_) return 0;
  return reply_->showAll ? int(reply_->ends.size()) + 1 : 1;
}

int ChatMessagesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows() + replyRows();
}

QVariant ChatMessagesModel::replyData(int part, int role) const {
  const Reply& reply = *reply_;
  // The growing part comes right after the finished ones and has no entry in `ends`, so
  // `ends[part]` may be read only when this is false.
  const bool growing = part == int(reply.ends.size());
  const qsizetype start = part == 0 ? 0 : reply.ends[std::size_t(part - 1)];
  switch (role) {
    case IsUserRole:
      return false;
    case TextRole:
      return growing ? reply.growing.text() : reply.text.mid(start, reply.ends[std::size_t(part)] - start);
    case BlocksRole:
      return QVariant::fromValue<QObject*>(growing ? const_cast<ChatBlocksModel*>(&blocks_) : nullptr);
    case HtmlRole: {
      if (growing) return QString();
      std::optional<QString>& html = reply.html[std::size_t(part)];
      // Rendered on the first request and kept, which is sound because a finished part's text no
      // longer changes.
      if (!html) html = ChatMarkdown::toSafeHtml(reply.text.mid(start, reply.ends[std::size_t(part)] - start));
      return *html;
    }
    case OpenHtmlRole:
      return growing ? reply.growing.openHtml() : QString();
    case StreamingRole:
      return growing;
    case ProposalRole:
      return QVariant::fromValue<QObject*>(nullptr);
    case ContinuedRole:
      return part > 0;
    case MoreRole:
      return !reply.showAll && !reply.ends.empty();
    default:
      return {};
  }
}

QVariant ChatMessagesModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  if (index.parent().isValid() || row < 0 || row >= rowCount()) return {};
  if (row >= shownRows()) return replyData(row - shownRows(), role);
  const Place at = place(row);
  const Row& entry = messages_[std::size_t(at.message)];
  const bool lastShown = at.part == entry.shown - 1;
  switch (role) {
    case IsUserRole:
      return entry.message.isUser;
    case TextRole:
      return partText(entry, at.part);
    case HtmlRole: {
      // What the user typed is not rendered as markdown; TextRole still delivers it.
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
    case BlocksRole:
      return QVariant::fromValue<QObject*>(nullptr);
    default:
      return {};
  }
}

QHash<int, QByteArray> ChatMessagesModel::roleNames() const {
  return {{IsUserRole, "isUser"},       {TextRole, "text"},           {HtmlRole, "html"},
          {OpenHtmlRole, "openHtml"},   {StreamingRole, "streaming"}, {ProposalRole, "proposal"},
          {ContinuedRole, "continued"}, {MoreRole, "more"},           {BlocksRole, "blocks"}};
}

void ChatMessagesModel::setMessages(std::vector<Message> messages) {
  const int before = rowCount();
  // Pieces still waiting belong to the reply dropped below, so their frame must not fire.
  frame_.stop();
  // With no rows there is neither a message nor a reply to drop, since even an empty reply takes
  // one row.
  if (before > 0) {
    beginRemoveRows({}, 0, before - 1);
    messages_.clear();
    reply_.reset();
    blocks_.clear();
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
  // The new row goes after the messages but before a reply in progress, whose rows move down by
  // one.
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
  reply_->pending += piece;
  // A running timer is not restarted: pieces arriving faster than the interval would otherwise
  // keep postponing the display.
  if (!frame_.isActive()) frame_.start();
}

void ChatMessagesModel::showPieces() {
  frame_.stop();
  if (!reply_ || reply_->pending.isEmpty()) return;
  Reply& reply = *reply_;
  QString piece = std::exchange(reply.pending, QString());
  if (reply.text.isEmpty()) {
    // The reply is shown and stored trimmed: blanks before it would move its cuts.
    qsizetype first = 0;
    while (first < piece.size() && piece.at(first).isSpace()) ++first;
    piece.remove(0, first);
    // The text is still empty here, so the next piece gets its leading blanks removed as well.
    if (piece.isEmpty()) return;
  }
  reply.text += piece;
  const int first = shownRows();
  const std::size_t partsBefore = reply.ends.size();
  // Parts whose window the text has passed are finished: a later piece cannot move their cuts.
  std::vector<qsizetype> cuts;
  qsizetype start = partsBefore == 0 ? 0 : reply.ends.back();
  // One batch may finish several parts. Afterwards `start` is where the growing part begins.
  while (reply.text.size() - start > kPartLength) {
    start = partEnd(reply.text, start, kPartLength);
    cuts.push_back(start);
  }
  if (cuts.empty()) {
    if (!reply.showAll && partsBefore > 0) return;  // the growing part is behind "Show more"
    // Settled blocks are only ever added at the end, so those from this index on are new to
    // blocks_.
    const std::size_t blocksBefore = reply.growing.settledBlocks().size();
    reply.growing.append(piece);
    blocks_.add(reply.growing.settledBlocks(), blocksBefore);
    const QModelIndex last = index(first + int(partsBefore));
    emit dataChanged(last, last, {TextRole, OpenHtmlRole});
    emit replyGrew();
    return;
  }
  // Has to run after the cuts are found, as it reads `start`. A collapsed reply does not render
  // its hidden growing part; showMore rebuilds that from the text.
  const auto finish = [&] {
    reply.ends.insert(reply.ends.end(), cuts.begin(), cuts.end());
    reply.html.resize(reply.ends.size());
    reply.growing = StreamingMarkdown();
    blocks_.clear();
    if (reply.showAll) {
      reply.growing.append(reply.text.mid(start));
      blocks_.add(reply.growing.settledBlocks(), 0);
    }
  };
  if (reply.showAll) {
    const int growingRow = first + int(partsBefore);
    // Each cut adds one row. With the reply at row 0, one finished part and two new cuts, row 1
    // stops growing, rows 2 and 3 are inserted, and row 3 is the growing one.
    beginInsertRows({}, growingRow + 1, growingRow + int(cuts.size()));
    finish();
    endInsertRows();
    // The part that grew is finished: its row now shows it whole.
    emit dataChanged(index(growingRow), index(growingRow));
    emit countChanged();
    emit replyGrew();
    return;
  }
  finish();
  // The first row shows the first part, finished now, and offers the rest.
  if (partsBefore == 0) {
    emit dataChanged(index(first), index(first));
    emit replyGrew();
  }
}

// The given text replaces what was streamed, and pieces not yet shown are dropped. An empty text
// removes the reply without leaving a message.
void ChatMessagesModel::endReply(const QString& text) {
  if (!reply_) return;
  frame_.stop();
  const int at = shownRows();
  const int before = replyRows();
  if (text.isEmpty()) {
    beginRemoveRows({}, at, at + before - 1);
    reply_.reset();
    blocks_.clear();
    endRemoveRows();
    emit countChanged();
    return;
  }
  // The rows stay and become the message's, showing as many of its parts as the reply showed, so their
  // delegates are kept; each is rendered once more, whole.
  Row row = makeRow({false, text});
  // Read before commit, which destroys the reply.
  if (reply_->showAll) row.shown = int(row.ends.size());
  const int after = row.shown;
  // Swaps the reply for the message in one go between the begin and end calls, so views never see
  // a row count with both or neither.
  const auto commit = [&] {
    reply_.reset();
    blocks_.clear();
    messages_.push_back(std::move(row));
    countRows();
  };
  // The final text may have a different number of parts than the streamed one. With 3 rows before
  // and 2 after, only row at + 2 is removed.
  if (after < before) {
    beginRemoveRows({}, at + after, at + before - 1);
    commit();
    endRemoveRows();
  } else if (after > before) {
    beginInsertRows({}, at + before, at + after - 1);
    commit();
    endInsertRows();
  } else {
    commit();
  }
  emit dataChanged(index(at), index(at + std::min(before, after) - 1));
  if (after != before) emit countChanged();
}

// `index` counts messages, not rows, and hides the model's own index(), hence `this->index`. The
// proposal appears on the message's last shown row.
void ChatMessagesModel::setProposal(int index, ChatProposalModel* proposal) {
  if (index < 0 || index >= int(messages_.size())) return;
  Row& entry = messages_[std::size_t(index)];
  entry.proposal = proposal;
  const QModelIndex last = this->index(firstRow(index) + entry.shown - 1);
  emit dataChanged(last, last, {ProposalRole});
}

void ChatMessagesModel::showMore(int row) {
  if (reply_ && row == shownRows() && !reply_->showAll && !reply_->ends.empty()) {
    // The growing reply: every part shows from now on, the growing one too.
    beginInsertRows({}, row + 1, row + int(reply_->ends.size()));
    reply_->showAll = true;
    reply_->growing = StreamingMarkdown();
    // While collapsed, text went on collecting without being rendered, so the growing part is
    // rendered here from the last cut onwards.
    reply_->growing.append(reply_->text.mid(reply_->ends.back()));
    blocks_.clear();
    blocks_.add(reply_->growing.settledBlocks(), 0);
    endInsertRows();
    emit dataChanged(index(row), index(row), {MoreRole});
    emit countChanged();
    return;
  }
  if (row < 0 || row >= shownRows()) return;
  const int message = place(row).message;
  Row& entry = messages_[std::size_t(message)];
  const int parts = int(entry.ends.size());
  if (entry.shown == parts) return;
  // Taken before the counts change. If row 4 shows 1 of 3 parts, rows 5 and 6 are inserted, and
  // row 4 keeps its number for the update below.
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
