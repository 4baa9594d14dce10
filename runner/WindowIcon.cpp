#include "WindowIcon.h"

#include <QDir>

namespace vellora::runner {

QIcon windowIcon() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icon"));
  for (const QString& file : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    icon.addFile(folder.filePath(file));
  }
  return icon;
}

}  // namespace vellora::runner
