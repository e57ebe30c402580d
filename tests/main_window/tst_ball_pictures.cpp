#include <map>

#include <QPainter>
#include <QtTest>

#include "main_window/ball_pictures.h"
#include "main_window/ball_sprite.h"
#include "base/sprite_cells.h"

Q_DECLARE_METATYPE(SpriteCell)

namespace {

bool isPlain(const QImage& img, const QRect& r, const QColor& c) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixelColor(x, y) != c) return false;
  return true;
}

// Cell `c` of the sprite, cut to `size` when given.
QImage cut(const QImage& sprite, const SpriteCell& c, QSize size = QSize()) {
  if (!size.isValid()) size = QSize(c.w, c.h);
  return sprite.copy(c.x, c.y, size.width(), size.height());
}

const QColor kLightYellow(255, 255, 192);
const QColor kLightGrey(224, 224, 224);

}  // namespace

class TestBallPictures : public QObject {
  Q_OBJECT

 private slots:
  // Each box, blank at first, and the sprite cell it is made for: the strips
  // hold balls (eight in IC), the header boxes their labels whole, except C,
  // which shows the label ボ less its last column, and mIC, which shows the
  // small square less its last row and column.
  void boxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<SpriteCell>("cell");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("IC") << "IC" << QSize(168, 20) << kLightYellow << sprite::ball(37) << QSize(20, 20);
    QTest::newRow("DEL_P") << "DEL_P" << QSize(168, 20) << kLightYellow << sprite::ball(1) << QSize(20, 20);
    QTest::newRow("YOSO") << "YOSO" << QSize(421, 20) << kLightYellow << sprite::ball(43) << QSize(20, 20);
    QTest::newRow("mIC") << "mIC" << QSize(14, 14) << kLightYellow << sprite::smallSquare(43) << QSize(14, 14);
    QTest::newRow("JIKAI") << "JIKAI" << QSize(32, 20) << kLightGrey << sprite::labelNext << QSize(32, 20);
    QTest::newRow("A") << "A" << QSize(32, 20) << kLightGrey << sprite::labelDrawNumber << QSize(32, 20);
    QTest::newRow("B") << "B" << QSize(56, 20) << kLightGrey << sprite::labelWinning << QSize(56, 20);
    QTest::newRow("C") << "C" << QSize(18, 20) << kLightGrey << sprite::labelBonus << QSize(18, 20);
    QTest::newRow("D") << "D" << QSize(56, 20) << kLightGrey << sprite::labelEvenOdd << QSize(56, 20);
    QTest::newRow("E") << "E" << QSize(56, 20) << kLightGrey << sprite::labelChange << QSize(56, 20);
  }
  void boxes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QColor, back);
    QFETCH(SpriteCell, cell);
    QFETCH(QSize, shown);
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
    // Painted at the box's corner, the cell shows as far as the box reaches.
    PictureBox& painted = *boxes.at(name);
    QVERIFY(bp.paintCell(painted, 0, 0, cell));
    const QImage after = painted.image().toImage();
    QCOMPARE(after.copy(QRect(QPoint(0, 0), shown)), cut(bp.BALL, cell, shown));
    QVERIFY(isPlain(after, QRect(shown.width(), 0, size.width() - shown.width(), size.height()), back));
  }

  void printNumCopiesOneToOne() {
    BallPictures bp;
    const SpriteCell a = sprite::ball(37), b = sprite::digitCode(40), c = sprite::labelNext;
    bp.PRINT_NUM(0, 0, a.x, a.y, a.w, a.h);
    bp.PRINT_NUM(20, 0, b.x, b.y, b.w, b.h);
    bp.PRINT_NUM(40.0, 0.0, c.x, c.y, c.w, c.h);  // 32 x 20
    const QImage img = bp.IC.image().toImage();
    QCOMPARE(img.copy(0, 0, 20, 20), cut(bp.BALL, a));
    QCOMPARE(img.copy(20, 0, 20, 20), cut(bp.BALL, b));
    QCOMPARE(img.copy(40, 0, 32, 20), cut(bp.BALL, c));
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
    const SpriteCell bo = sprite::labelBonus;
    QCOMPARE(bo.w, 19);
    QVERIFY(bp.paintCell(bp.C, 0, 0, bo));
    const Picture pic = bp.C.image();
    QCOMPARE(pic.size(), QSize(18, 20));
    QCOMPARE(pic.toImage(), cut(bp.BALL, bo, QSize(18, 20)));
    QVERIFY(!isPlain(bp.BALL, QRect(bo.x + 18, bo.y, 1, 20), kLightGrey));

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
    QVERIFY(bp.paintCell(bp.mIC, 0, 0, sprite::smallSquare(43)));
    QCOMPARE(bp.mIC.image().toImage(), cut(bp.BALL, sprite::smallSquare(43), QSize(14, 14)));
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
    for (int i = 0; i < 8; ++i) {  // balls 1..8
      const SpriteCell b = sprite::ball(i + 1);
      bp.PRINT_NUM(20 * i, 0, b.x, b.y, b.w, b.h);
    }
    const Picture handed = bp.IC.image();
    if (byDelP)
      bp.IC.setPicture(bp.DEL_P.image());
    else
      bp.IC.clear();
    QVERIFY(bp.IC.isBlank());
    QVERIFY(isPlain(bp.IC.image().toImage(), QRect(0, 0, 168, 20), kLightYellow));
    const SpriteCell next = sprite::ball(43);
    bp.PRINT_NUM(0, 0, next.x, next.y, next.w, next.h);  // the next cell
    const QImage img = handed.toImage();
    for (int i = 0; i < 8; ++i) QCOMPARE(img.copy(20 * i, 0, 20, 20), cut(bp.BALL, sprite::ball(i + 1)));
    QVERIFY(isPlain(img, QRect(160, 0, 8, 20), kLightYellow));
    QVERIFY(bp.DEL_P.isBlank());
  }

  // The interval view stretches bar cells to double width.
  void stretchedBar() {
    BallPictures bp;
    const SpriteCell bar = sprite::positionBar(780);
    QVERIFY(bp.IC.paintPicture(bp.BALL, 0, 0, 40, 20, bar.x, bar.y, bar.w, bar.h));
    const QImage img = bp.IC.image().toImage();
    QCOMPARE(img.copy(0, 0, 40, 20), cut(bp.BALL, bar).scaled(40, 20));
  }
};

QTEST_MAIN(TestBallPictures)
#include "tst_ball_pictures.moc"
