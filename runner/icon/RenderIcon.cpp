// Renders the application's SVG icon to PNG files at build time, so that neither the window nor the desktop
// needs Qt's SVG plug-ins to show it.
//   vellora-render-icon <icon.svg> <output folder> <size>...   writes <folder>/<size>.png for each size
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: vellora-render-icon <icon.svg> <output folder> <size>...\n", stderr);
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "Cannot read the icon %s\n", argv[1]);
    return 1;
  }
  const QDir folder(QString::fromLocal8Bit(argv[2]));
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "Cannot create %s\n", argv[2]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "Not a size: %s\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString file = folder.filePath(QStringLiteral("%1.png").arg(size));
    if (!image.save(file)) {
      std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
