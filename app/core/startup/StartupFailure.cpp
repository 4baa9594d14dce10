/*
 * Sorts a start-up failure into a cause, then builds from it the English log line and the
 * translated window text. causeOf() looks at the disk and the exception; describe() works only
 * from its arguments.
 */
#include "core/startup/StartupFailure.h"

#include <QFileInfo>

#include "core/database/DatabaseError.h"
#include "generated/AppLocalizations.h"

namespace vellora {

StartupFailure::Cause StartupFailure::causeOf(const std::exception* error, const QString& dataFolder) {
  const QFileInfo folder(dataFolder);
  // Tested before the exception, so a file in the folder's place wins over a full disk. A path
  // that does not exist is not this cause.
  if (folder.exists() && !folder.isDir()) return Cause::dataFolderIsFile;
  if (error != nullptr && isDiskFull(*error)) return Cause::diskFull;
  return Cause::other;
}

StartupFailure StartupFailure::describe(const QString& error, Cause cause, const QString& dataFolder,
                                        const std::optional<QString>& logPath, const AppLocalizations& texts) {
  StartupFailure failure{cause, error, texts.startupFailedTitle(), {}};
  QStringList paragraphs;
  switch (cause) {
    case Cause::dataFolderIsFile:
      // Both values go into one arg() call, so a "%2" inside the path is not replaced by the
      // error.
      failure.reason = QStringLiteral("The data folder %1 is a file, not a folder (%2)").arg(dataFolder, error);
      paragraphs << texts.startupDataFolderIsFile(dataFolder);
      break;
    case Cause::diskFull:
      failure.reason = QStringLiteral("The disk is full: ") + error;
      paragraphs << texts.startupDiskFull(dataFolder);
      break;
    case Cause::other:
      paragraphs << error;
      break;
  }
  if (logPath) paragraphs << texts.startupFailedLog(*logPath);
  paragraphs << texts.startupFailedClose();
  failure.text = paragraphs.join(QStringLiteral("\n\n"));
  return failure;
}

}  // namespace vellora
