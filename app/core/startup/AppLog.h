#pragma once

#include <QString>

namespace vellora {

// The application's log: every debug message also goes to a file in the data folder, so a user who started
// the program from the desktop (where standard error goes nowhere they can see) can find what happened. Each
// message becomes exactly one line (see oneLine), on standard error too. The file rolls over to one older copy
// whenever it would pass kMaxBytes, so the two hold at most 2 * kMaxBytes however long the program runs.
// Neither names the category of a line: a line of "vellora.mcp" reads as it did before lines had categories
// (unless QT_MESSAGE_PATTERN asks standard error for them); the categories are there for QT_LOGGING_RULES.
class AppLog {
 public:
  static constexpr qint64 kMaxBytes = 1024 * 1024;
  static constexpr qsizetype kMaxMessageLength = 4000;

  // Starts writing to filePath() and makes every message one line (messages still reach standard error as
  // before, also when the file cannot be opened). Call once, on the UI thread, before other threads start
  // logging; later calls do nothing.
  static void install();

  // "vellora.log" in the application-data folder; its older copy is "vellora.log.1".
  [[nodiscard]] static QString filePath();

  // `message` as it is written: cut to kMaxMessageLength characters (with the full length noted), and with
  // every character that could end the line or drive a terminal written as a visible escape: "\n", "\r", "\t",
  // "\\" for the backslash itself, "\x1b" for ESC and the other C0 controls and DEL, "\u0085" for C1 controls
  // and the Unicode line and paragraph separators. Titles, names and requests from outside are logged as they
  // came, so this is what keeps one of them from writing a line of its own.
  [[nodiscard]] static QString oneLine(const QString& message);
};

}  // namespace vellora
