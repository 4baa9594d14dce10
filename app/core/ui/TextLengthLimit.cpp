#include "core/ui/TextLengthLimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace vellora {

void TextLengthLimit::setTarget(QQuickItem* target) {
  if (target == target_) return;
  if (target_) {
    target_->removeEventFilter(this);
    disconnect(target_, nullptr, this, nullptr);
  }
  target_ = target;
  if (target_) {
    target_->installEventFilter(this);
    // TextEdit and TextInput both announce every change of their text this way.
    connect(target_, SIGNAL(textChanged()), this, SLOT(cutBack()));
  }
  lastLength_ = length();
  emit targetChanged();
  updateReached();
}

void TextLengthLimit::setMaximumLength(int maximumLength) {
  if (maximumLength == maximumLength_) return;
  maximumLength_ = std::max(0, maximumLength);
  lastLength_ = length();
  emit maximumLengthChanged();
  // A lowered limit keeps what was typed: the send refuses it, and `reached` says why.
  updateReached();
}

QString TextLengthLimit::fitted(const QString& text, qsizetype room) {
  if (room <= 0) return {};
  if (text.size() <= room) return text;
  qsizetype cut = room;
  if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate()) --cut;
  return text.left(cut);
}

int TextLengthLimit::length() const { return target_ ? target_->property("length").toInt() : 0; }

int TextLengthLimit::selectedLength() const {
  if (!target_) return 0;
  return std::abs(target_->property("selectionEnd").toInt() - target_->property("selectionStart").toInt());
}

bool TextLengthLimit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != target_ || maximumLength_ <= 0) return false;
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::Paste)) return paste();
  const QString typed = key->text();
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier);
  if (printable && length() - selectedLength() + typed.size() > maximumLength_) {
    emit refused();
    return true;
  }
  return false;
}

bool TextLengthLimit::paste() {
  if (target_->property("readOnly").toBool()) return false;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const QString text = clipboard->text(QClipboard::Clipboard);
  const qsizetype room = qsizetype(maximumLength_) - (length() - selectedLength());
  if (text.size() <= room) return false;  // the edit's own paste fits
  const QString part = fitted(text, room);
  const int start = std::min(target_->property("selectionStart").toInt(), target_->property("selectionEnd").toInt());
  const int end = std::max(target_->property("selectionStart").toInt(), target_->property("selectionEnd").toInt());
  if (end > start) QMetaObject::invokeMethod(target_, "remove", Q_ARG(int, start), Q_ARG(int, end));
  const int at = target_->property("cursorPosition").toInt();
  if (!part.isEmpty()) QMetaObject::invokeMethod(target_, "insert", Q_ARG(int, at), Q_ARG(QString, part));
  emit refused();
  return true;
}

void TextLengthLimit::cutBack() {
  if (!target_ || (maximumLength_ == 0 && !reached_)) return;
  const int total = length();
  // Only an edit that grew the text is cut: deleting from a text left longer by a lowered limit keeps the rest.
  if (maximumLength_ > 0 && total > maximumLength_ && total > lastLength_) {
    QString around;
    QMetaObject::invokeMethod(target_, "getText", Q_RETURN_ARG(QString, around), Q_ARG(int, maximumLength_ - 1),
                              Q_ARG(int, maximumLength_ + 1));
    const int cut = int(fitted(around, 1).size()) + maximumLength_ - 1;
    lastLength_ = cut;  // the removal below calls back here with a shorter text
    QMetaObject::invokeMethod(target_, "remove", Q_ARG(int, cut), Q_ARG(int, total));
    emit refused();
  }
  lastLength_ = length();
  updateReached();
}

void TextLengthLimit::updateReached() {
  const bool reached = maximumLength_ > 0 && length() >= maximumLength_;
  if (reached == reached_) return;
  reached_ = reached;
  emit reachedChanged();
}

}  // namespace vellora
