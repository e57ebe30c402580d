// lumarix-draw-pictures DIR: draws the pictures that the program starts with
// (the ball sprite and the start-up picture) and writes their pixels into
// DIR (width x height 32-bit pixels, 0xffRRGGBB, this machine's byte order),
// so that the program shows them without drawing them at each start.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "app/faces.h"
#include "main_window/ball_sprite.h"
#include "platform/twips.h"

namespace {
bool write(const QImage& image, const QString& path) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    out.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4);
  return out.error() == QFile::NoError;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumarix-draw-pictures DIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  QImage splash(twips::toPx(kSplashPictureWidth), twips::toPx(kSplashPictureHeight), QImage::Format_RGB32);
  {
    QPainter p(&splash);
    paintSplashPicture(p, splash.rect());
  }
  if (!write(drawBallSprite(), dir.filePath("ball_sprite.rgb32")) ||
      !write(splash, dir.filePath("splash.rgb32"))) {
    std::fprintf(stderr, "lumarix-draw-pictures: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
