#include "WindowIcon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace vellora::runner {

QIcon windowIcon() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icon"));
  for (const QString& file : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    // Read by Qt's own PNG reader: a reader left to detect the format (as QIcon::addFile leaves it) first asks
    // every image-format plug-in whether it reads PNG, which loads them all, and Qt's SVG library with them,
    // before the window's first frame.
    QImageReader reader(folder.filePath(file), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace vellora::runner
