// The pictures drawn while the program is built (the ball sprite, the
// start-up picture) are whole: each file and the resource made of it hold
// width x height 32-bit pixels and nothing else (the format has no header),
// they are the pixels the painters draw, and the program reads them back in
// place instead of drawing them afresh.
#include <QFile>
#include <QPainter>
#include <QResource>
#include <QtTest>
#include <functional>

#include "app/faces.h"
#include "base/sprite_cells.h"
#include "main_window/ball_sprite.h"
#include "platform/picture.h"
#include "platform/twips.h"

namespace {

QImage drawnSplash() {
  QImage img(twips::toPx(kSplashPictureWidth), twips::toPx(kSplashPictureHeight), QImage::Format_RGB32);
  QPainter p(&img);
  paintSplashPicture(p, img.rect());
  return img;
}

using Draw = std::function<QImage()>;

}  // namespace

Q_DECLARE_METATYPE(Draw)

class TestShippedPictures : public QObject {
  Q_OBJECT

 private slots:
  void wholeAndReadBack_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Draw>("draw");
    QTest::newRow("ball sprite") << "ball_sprite.rgb32" << ":/main_window/ball_sprite.rgb32"
                                 << QSize(sprite::kWidth, sprite::kHeight) << Draw(drawBallSprite);
    QTest::newRow("start-up picture")
        << "splash.rgb32" << ":/app/splash.rgb32"
        << QSize(twips::toPx(kSplashPictureWidth), twips::toPx(kSplashPictureHeight)) << Draw(drawnSplash);
  }

  void wholeAndReadBack() {
    QFETCH(QString, file);
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QFETCH(Draw, draw);
    const qint64 bytes = qint64(size.width()) * size.height() * 4;

    // The file the build drew.
    QFile f(QStringLiteral(LUMARIX_PICTURES_DIR "/") + file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray pixels = f.readAll();
    QCOMPARE(pixels.size(), bytes);

    // The resource the program carries: the same bytes, stored as they are.
    const QResource r(resource);
    QVERIFY(r.isValid());
    QCOMPARE(r.compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(r.size(), bytes);
    QVERIFY(QByteArray::fromRawData(reinterpret_cast<const char*>(r.data()), r.size()) == pixels);

    // Read back as the image the painters draw.
    const QImage shipped = shippedImage(resource, size);
    QVERIFY(!shipped.isNull());
    QCOMPARE(shipped, draw());
  }

  // The program's sprite is the shipped pixels in place, not a fresh drawing.
  void spriteIsReadInPlace() {
    const QResource r(QStringLiteral(":/main_window/ball_sprite.rgb32"));
    QVERIFY(r.isValid());
    QCOMPARE(ballSprite().constBits(), r.data());
  }
};

QTEST_MAIN(TestShippedPictures)
#include "tst_shipped_pictures.moc"
