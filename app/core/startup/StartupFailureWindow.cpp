#include "core/startup/StartupFailureWindow.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>

namespace vellora {

namespace {

constexpr int kMargin = 24;

}  // namespace

StartupFailureWindow::StartupFailureWindow(QString reason, QString logPath) : text_(message(reason, logPath)) {
  setTitle(QString::fromLatin1(kTitle));
  resize(560, 240);
}

QString StartupFailureWindow::message(const QString& reason, const QString& logPath) {
  return reason + QStringLiteral("\n\nThe log is at ") + logPath + QStringLiteral("\n\nClose this window to quit.");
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
  painter.drawText(headingRect, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kTitle));
  QFont body = heading;
  body.setBold(false);
  body.setPointSizeF(heading.pointSizeF() / 1.3);
  painter.setFont(body);
  // The reason is plain text, never markup: it may quote a file's contents.
  painter.drawText(
      QRect(kMargin, headingRect.bottom() + 12, width() - 2 * kMargin, height() - headingRect.bottom() - 12 - kMargin),
      Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text_);
}

void StartupFailureWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) close();
}

void StartupFailureWindow::mouseReleaseEvent(QMouseEvent*) { close(); }

bool StartupFailureWindow::event(QEvent* event) {
  const bool handled = QRasterWindow::event(event);
  if (event->type() == QEvent::Close) emit closed();
  return handled;
}

}  // namespace vellora
