#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace vellora {

class AppLocalizations;

// What the user is told when the start fails: one line for standard error and the log, and the failure window's
// title and text in the user's language. A data folder that is a file and a full disk are said in plain words
// (what to do about them is the user's, and the technical message would not say it).
struct StartupFailure {
  enum class Cause { other, dataFolderIsFile, diskFull };

  Cause cause = Cause::other;
  // Printed and logged after "Vellora could not start: ", in English.
  QString reason;
  QString title;
  QString text;

  // The cause of `error` (the failing step's exception, or null for a failure given only as text): the data
  // folder is a file, the database found the disk full, or neither.
  [[nodiscard]] static Cause causeOf(const std::exception* error, const QString& dataFolder);

  // `error` told in `texts`. The window names `logPath` only when there is one: a log that cannot exist (its
  // folder is a file) would send the user looking for nothing.
  [[nodiscard]] static StartupFailure describe(const QString& error, Cause cause, const QString& dataFolder,
                                               const std::optional<QString>& logPath, const AppLocalizations& texts);
};

}  // namespace vellora
