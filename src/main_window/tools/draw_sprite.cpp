// lumarix-draw-sprite FILE: draws the ball sprite and writes its pixels to
// FILE (width x height 32-bit pixels, 0xffRRGGBB, this machine's byte order),
// so that the program starts with the sprite drawn when it was built.
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "main_window/ball_sprite.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumarix-draw-sprite FILE\n");
    return 2;
  }
  const QImage sprite = drawBallSprite();
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "lumarix-draw-sprite: cannot write %s\n", argv[1]);
    return 1;
  }
  for (int y = 0; y < sprite.height(); ++y)
    out.write(reinterpret_cast<const char*>(sprite.constScanLine(y)), sprite.width() * 4);
  return out.error() == QFile::NoError ? 0 : 1;
}
