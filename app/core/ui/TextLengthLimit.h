#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace vellora {

// Holds a text edit to `maximumLength` characters (UTF-16 code units; 0: no limit). A paste is cut to the room
// that is left before it reaches the edit, so a clipboard of megabytes is never laid out; a key that would type
// past the limit is refused; any other edit that goes beyond (an input method, a drop, a middle-button paste)
// is cut back at once. A cut never splits a surrogate pair. `reached` is true while the text fills the limit;
// `refused` fires each time text was turned away, so the field can say why.
//
//   TextEdit { id: input; TextLengthLimit { target: input; maximumLength: 4000; onRefused: hint.show() } }
class TextLengthLimit : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The edit held (a TextEdit or TextInput: anything with text, length, insert and remove).
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
  // The most characters the edit takes; 0 takes any length.
  Q_PROPERTY(int maximumLength READ maximumLength WRITE setMaximumLength NOTIFY maximumLengthChanged)
  // The text is as long as the limit, or longer (a limit lowered under a text already typed).
  Q_PROPERTY(bool reached READ reached NOTIFY reachedChanged)

 public:
  explicit TextLengthLimit(QObject* parent = nullptr) : QObject(parent) {}

  [[nodiscard]] QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);
  [[nodiscard]] int maximumLength() const { return maximumLength_; }
  void setMaximumLength(int maximumLength);
  [[nodiscard]] bool reached() const { return reached_; }

  // The first `room` code units of `text`, one fewer when the last would be the first half of a pair.
  [[nodiscard]] static QString fitted(const QString& text, qsizetype room);

 signals:
  void targetChanged();
  void maximumLengthChanged();
  void reachedChanged();
  // Text was turned away: a paste cut, a key refused or an edit cut back.
  void refused();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] int length() const;
  [[nodiscard]] int selectedLength() const;
  // Pastes the clipboard cut to the room left; true when the event is handled here.
  bool paste();
  void updateReached();
  Q_SLOT void cutBack();

  QPointer<QQuickItem> target_;
  int maximumLength_ = 0;
  int lastLength_ = 0;
  bool reached_ = false;
};

}  // namespace vellora
