#include <map>

#include <QPainter>
#include <QtTest>

#include "main_window/ball_pictures.h"
#include "main_window/ball_sprite.h"

namespace {

bool isPlain(const QImage& img, const QRect& r, const QColor& c) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixelColor(x, y) != c) return false;
  return true;
}

const QColor kLightYellow(255, 255, 192);
const QColor kLightGrey(224, 224, 224);

}  // namespace

class TestBallPictures : public QObject {
  Q_OBJECT

 private slots:
  void boxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("back");
    QTest::newRow("IC") << "IC" << QSize(168, 20) << kLightYellow;
    QTest::newRow("DEL_P") << "DEL_P" << QSize(168, 20) << kLightYellow;
    QTest::newRow("YOSO") << "YOSO" << QSize(421, 20) << kLightYellow;
    QTest::newRow("mIC") << "mIC" << QSize(14, 14) << kLightYellow;
    QTest::newRow("JIKAI") << "JIKAI" << QSize(32, 20) << kLightGrey;
    QTest::newRow("A") << "A" << QSize(32, 20) << kLightGrey;
    QTest::newRow("B") << "B" << QSize(56, 20) << kLightGrey;
    QTest::newRow("C") << "C" << QSize(18, 20) << kLightGrey;
    QTest::newRow("D") << "D" << QSize(56, 20) << kLightGrey;
    QTest::newRow("E") << "E" << QSize(56, 20) << kLightGrey;
  }
  void boxes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QColor, back);
    BallPictures bp;
    const std::map<QString, PictureBox*> boxes{
        {"IC", &bp.IC}, {"DEL_P", &bp.DEL_P}, {"YOSO", &bp.YOSO}, {"mIC", &bp.mIC},
        {"JIKAI", &bp.JIKAI}, {"A", &bp.A}, {"B", &bp.B}, {"C", &bp.C}, {"D", &bp.D},
        {"E", &bp.E}};
    const PictureBox& box = *boxes.at(name);
    QCOMPARE(box.size(), size);
    QCOMPARE(box.backColor(), back);
    QVERIFY(box.isBlank());
    const QImage img = box.image().toImage();
    QCOMPARE(img.size(), size);
    QVERIFY(isPlain(img, img.rect(), back));
    QCOMPARE(bp.BALL.cacheKey(), ballSprite().cacheKey());
  }

  void printNumCopiesOneToOne() {
    BallPictures bp;
    bp.PRINT_NUM(0, 0, 720, 0, 20, 20);     // ball 37
    bp.PRINT_NUM(20, 0, 780, 120, 20, 20);  // DigitCode 40
    bp.PRINT_NUM(40.0, 0.0, 700, 80, 32, 20);
    const QImage img = bp.IC.image().toImage();
    QCOMPARE(img.copy(0, 0, 20, 20), bp.BALL.copy(720, 0, 20, 20));
    QCOMPARE(img.copy(20, 0, 20, 20), bp.BALL.copy(780, 120, 20, 20));
    QCOMPARE(img.copy(40, 0, 32, 20), bp.BALL.copy(700, 80, 32, 20));
    QVERIFY(isPlain(img, QRect(72, 0, 96, 20), kLightYellow));
  }

  void printNumOutsideTheSpritePaintsNothing_data() {
    QTest::addColumn<QRect>("src");
    QTest::newRow("left of the sprite") << QRect(-1, 0, 20, 20);
    QTest::newRow("above the sprite") << QRect(0, -20, 20, 20);
    QTest::newRow("past the right edge") << QRect(910, 0, 20, 20);
    QTest::newRow("past the bottom edge") << QRect(0, 280, 20, 20);
    QTest::newRow("far away") << QRect(5000, 5000, 20, 20);
    QTest::newRow("no width") << QRect(0, 0, 0, 20);
  }
  void printNumOutsideTheSpritePaintsNothing() {
    QFETCH(QRect, src);
    BallPictures bp;
    bp.PRINT_NUM(0, 0, 0, 0, 20, 20);
    const Picture before = bp.IC.image();
    bp.PRINT_NUM(20, 0, src.x(), src.y(), src.width(), src.height());
    QCOMPARE(bp.IC.image(), before);
    QVERIFY(isPlain(bp.IC.image().toImage(), QRect(20, 0, 148, 20), kLightYellow));
  }

  void printNumWithoutASprite() {
    BallPictures bp;
    bp.BALL = QImage();
    bp.PRINT_NUM(0, 0, 0, 0, 20, 20);
    QVERIFY(bp.IC.isBlank());
  }

  // The 19-pixel label ボ in the 18-pixel header picture C loses its last
  // column, which is not blank in the sprite.
  void boLabelLosesItsLastColumn() {
    BallPictures bp;
    QVERIFY(bp.paintCell(bp.C, 0, 0, 731, 80, 19, 20));
    const Picture pic = bp.C.image();
    QCOMPARE(pic.size(), QSize(18, 20));
    QCOMPARE(pic.toImage(), bp.BALL.copy(731, 80, 18, 20));
    QVERIFY(!isPlain(bp.BALL, QRect(749, 80, 1, 20), kLightGrey));

    QImage canvas(30, 20, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    pic.paint(p, QPoint(0, 0));
    p.end();
    QVERIFY(isPlain(canvas, QRect(18, 0, 12, 20), Qt::black));
  }

  // The small square's last pixel row and column fall outside mIC.
  void smallSquareInMic() {
    BallPictures bp;
    QVERIFY(bp.paintCell(bp.mIC, 0, 0, 15 * 42, 280, 15, 15));
    QCOMPARE(bp.mIC.image().toImage(), bp.BALL.copy(630, 280, 14, 14));
  }

  // Paint, hand over, clear: the handed picture keeps what was painted,
  // whichever way the strip is cleared.
  void handedStripIsASnapshot_data() {
    QTest::addColumn<bool>("byDelP");
    QTest::newRow("cleared") << false;
    QTest::newRow("DEL_P assigned") << true;
  }
  void handedStripIsASnapshot() {
    QFETCH(bool, byDelP);
    BallPictures bp;
    for (int i = 0; i < 8; ++i) bp.PRINT_NUM(20 * i, 0, 20 * i, 0, 20, 20);
    const Picture handed = bp.IC.image();
    if (byDelP)
      bp.IC.setPicture(bp.DEL_P.image());
    else
      bp.IC.clear();
    QVERIFY(bp.IC.isBlank());
    QVERIFY(isPlain(bp.IC.image().toImage(), QRect(0, 0, 168, 20), kLightYellow));
    bp.PRINT_NUM(0, 0, 840, 0, 20, 20);  // the next cell
    const QImage img = handed.toImage();
    QCOMPARE(img.copy(0, 0, 160, 20), bp.BALL.copy(0, 0, 160, 20));
    QVERIFY(isPlain(img, QRect(160, 0, 8, 20), kLightYellow));
    QVERIFY(bp.DEL_P.isBlank());
  }

  // The interval view stretches bar cells to double width.
  void stretchedBar() {
    BallPictures bp;
    QVERIFY(bp.IC.paintPicture(bp.BALL, 0, 0, 40, 20, 780, 260, 20, 20));
    const QImage img = bp.IC.image().toImage();
    QCOMPARE(img.copy(0, 0, 40, 20), bp.BALL.copy(780, 260, 20, 20).scaled(40, 20));
  }
};

QTEST_MAIN(TestBallPictures)
#include "tst_ball_pictures.moc"
