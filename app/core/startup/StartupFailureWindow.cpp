/*
 * Paints the failure's title and text with QPainter alone, so the window needs no QML. Return,
 * Enter, Escape or a released mouse button closes it, and event() turns each close event into
 * closed().
 */
#include "core/startup/StartupFailureWindow.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QTextOption>

namespace vellora {

namespace {

constexpr int kMargin = 24;

}  // namespace

StartupFailureWindow::StartupFailureWindow(QString title, QString text)
    : title_(std::move(title)), text_(std::move(text)) {
  setTitle(title_);
  resize(560, 240);
}

void StartupFailureWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
  painter.setPen(QColor(0x21, 0x21, 0x21));
  QFont heading = painter.font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * 1.3);
  painter.setFont(heading);
  const QRect headingRect(kMargin, kMargin, width() - 2 * kMargin, 32);
  painter.drawText(headingRect, Qt::AlignLeft | Qt::AlignVCenter, title_);
  QFont body = heading;
  body.setBold(false);
  // Undoes the heading's enlargement, since the body font is copied from it: 10 points become 13,
  // then 10 again.
  body.setPointSizeF(heading.pointSizeF() / 1.3);
  painter.setFont(body);
  // The reason is plain text, never markup: it may quote a file's contents. Lines break between words, and
  // inside a word (a long path) only where it does not fit.
  QTextOption wrapping(Qt::AlignLeft | Qt::AlignTop);
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // At 560 by 240 the heading's bottom() is 55, so the text starts at 67 and is 149 high, which
  // ends it 24 above the lower edge.
  painter.drawText(
      QRectF(kMargin, headingRect.bottom() + 12, width() - 2 * kMargin, height() - headingRect.bottom() - 12 - kMargin),
      text_, wrapping);
}

void StartupFailureWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) close();
}

void StartupFailureWindow::mouseReleaseEvent(QMouseEvent*) { close(); }

bool StartupFailureWindow::event(QEvent* event) {
  const bool handled = QRasterWindow::event(event);
  // Emitted after the base class has handled the event, so listeners run once that handling is
  // over.
  if (event->type() == QEvent::Close) emit closed();
  return handled;
}

}  // namespace vellora
