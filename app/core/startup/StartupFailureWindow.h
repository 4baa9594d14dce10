#pragma once

#include <QRasterWindow>
#include <QString>

namespace vellora {

// The small window that tells a user why Vellora could not start (see StartupFailure), for a start from the
// desktop where nobody reads standard error. Painted by hand, without QML: the failure may be QML's own.
// Closing it (its close button, Return, Escape or a click) emits closed().
class StartupFailureWindow final : public QRasterWindow {
  Q_OBJECT

 public:
  // `title` is the window's title and its heading, `text` the paragraphs under it, shown as plain text.
  StartupFailureWindow(QString title, QString text);

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString title_;
  QString text_;
};

}  // namespace vellora
