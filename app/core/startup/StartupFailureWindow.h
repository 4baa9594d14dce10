#pragma once

#include <QRasterWindow>
#include <QString>

namespace vellora {

// The small window that tells a user why Vellora could not start and where the log is, for a start from the
// desktop where nobody reads standard error. Painted by hand, without QML: the failure may be QML's own.
// Closing it (its close button, Return, Escape or a click) emits closed().
class StartupFailureWindow final : public QRasterWindow {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Vellora could not start";

  StartupFailureWindow(QString reason, QString logPath);

  // The text the window shows: the reason, then where the log is.
  [[nodiscard]] static QString message(const QString& reason, const QString& logPath);

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString text_;
};

}  // namespace vellora
