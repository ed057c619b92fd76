// Bakes the pictures of the first page into raw images at build time, so that start-up
// does not parse and render SVG before the window is painted.
//   rolvex_artbake OUTDIR NAME...
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "ui/ArtCache.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fputs("usage: rolvex_artbake OUTDIR NAME...\n", stderr);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const QString name = QString::fromLatin1(argv[i]);
    QImage img = ui::picture(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) {
      std::fprintf(stderr, "artbake: no picture %s\n", argv[i]);
      return 1;
    }
    QFile f(QStringLiteral("%1/%2.argb").arg(QString::fromLocal8Bit(argv[1]), name));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    const quint32 size[2] = {quint32(img.width()), quint32(img.height())};
    f.write(reinterpret_cast<const char*>(size), sizeof size);
    for (int y = 0; y < img.height(); ++y)
      f.write(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
  }
  return 0;
}
