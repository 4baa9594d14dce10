#pragma once

#include <QString>

namespace vellora {

// The application's log: every debug message also goes to a file in the data folder, so a user who started
// the program from the desktop (where standard error goes nowhere they can see) can find what happened. Each
// message is cut to a bounded length; the file starts afresh, keeping one older copy, once it grows past
// kMaxBytes.
class AppLog {
 public:
  static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
  static constexpr qsizetype kMaxMessageLength = 4000;

  // Starts writing to filePath() (messages still reach standard error as before). Call once, on the UI thread,
  // before other threads start logging; later calls do nothing.
  static void install();

  // "vellora.log" in the application-data folder.
  [[nodiscard]] static QString filePath();
};

}  // namespace vellora
