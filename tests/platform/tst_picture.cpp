/*
 * Checks that a box measured in twips copies cuts of source images onto itself and hands its
 * content over as a Picture. A test paints with paintPicture, takes image() and compares the
 * rendered pixels with the same cut made by QImage::copy. Comparing pictures and counting copies()
 * also shows what the box has recorded. Most sources come from pattern(), where a shift of one
 * pixel shows, and isPlain() covers the areas that must stay untouched. The tests share no box, so
 * their order does not matter.
 */
#include <QPainter>
#include <QtTest>

#include "platform/picture.h"

namespace {

// Its red and green of 255 lie above anything in the 40 x 30 pattern, so copied pixels are never
// taken for background.
const QColor kBack(255, 255, 192);

// A source whose every pixel differs from its neighbours, so any shift or
// wrong cut shows.
QImage pattern(int w, int h) {
  // At 40 x 30 nothing wraps: red ends at 39 * 5 = 195, green at 29 * 7 = 203. QImage equality
  // includes the format, so what a Picture renders must be RGB32 as well.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 5 % 256, y * 7 % 256, (x + y) % 256));
  return img;
}

bool isPlain(const QImage& img, const QRect& r, const QColor& c) {
  // right() and bottom() are the last column and row inside the rectangle, hence <=. An empty
  // rectangle gives true.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixelColor(x, y) != c) return false;
  return true;
}

}  // namespace

class TestPicture : public QObject {
  Q_OBJECT

 private slots:
  void sizeInTwipsAndBgrColours() {
    // Fifteen twips make a pixel: 2520 / 15 = 168 and 300 / 15 = 20. Red is the low byte of the
    // colour, so 0x00C0FFFF is red 255, green 255, blue 192.
    PictureBox ic(2520, 300, colors::fromBGR(0x00C0FFFF));
    QCOMPARE(ic.size(), QSize(168, 20));
    QCOMPARE(ic.backColor(), QColor(255, 255, 192));
    QCOMPARE(PictureBox(210, 210, Qt::white).size(), QSize(14, 14));
    QCOMPARE(colors::fromBGR(0x00E0E0E0), QColor(224, 224, 224));
    // This one settles the byte order; the grey above reads the same either way.
    QCOMPARE(colors::fromBGR(0x00FF0000), QColor(0, 0, 255));

    const Picture blank = ic.image();
    QVERIFY(!blank.isNull());
    QCOMPARE(blank.size(), QSize(168, 20));
    const QImage img = blank.toImage();
    QCOMPARE(img.size(), QSize(168, 20));
    QVERIFY(isPlain(img, img.rect(), QColor(255, 255, 192)));
  }

  void rejectsSourceNotWhollyInside_data() {
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QRect>("src");
    const QImage img = pattern(40, 30);
    // These four miss by one pixel: the source is 40 x 30, and 21 + 20 = 41, 11 + 20 = 31.
    QTest::newRow("left of the image") << img << QRect(-1, 0, 20, 20);
    QTest::newRow("above the image") << img << QRect(0, -1, 20, 20);
    QTest::newRow("past the right edge") << img << QRect(21, 0, 20, 20);
    QTest::newRow("past the bottom edge") << img << QRect(0, 11, 20, 20);
    QTest::newRow("wholly outside") << img << QRect(100, 100, 20, 20);
    QTest::newRow("empty rectangle") << img << QRect(0, 0, 0, 20);
    QTest::newRow("null source") << QImage() << QRect(0, 0, 20, 20);
  }
  void rejectsSourceNotWhollyInside() {
    QFETCH(QImage, source);
    QFETCH(QRect, src);
    PictureBox box(2520, 300, kBack);
    QVERIFY(box.paintPicture(pattern(40, 30), 40, 0, 0, 0, 20, 20));  // earlier content stays
    const Picture before = box.image();
    QVERIFY(!box.paintPicture(source, 0, 0, src.x(), src.y(), src.width(), src.height()));
    QCOMPARE(box.image(), before);
    QCOMPARE(box.image().toImage(), before.toImage());
  }

  void oneToOneCopyIsExact() {
    const QImage src = pattern(40, 30);
    PictureBox box(2520, 300, kBack);
    QVERIFY(box.paintPicture(src, 20, 0, 7, 3, 20, 20));
    // Source rows 10 to 29: the cut ends exactly on the last row, the furthest that is still
    // accepted.
    QVERIFY(box.paintPicture(src, 0, 0, 0, 10, 20, 20));
    const QImage img = box.image().toImage();
    QCOMPARE(img.size(), QSize(168, 20));
    QCOMPARE(img.copy(20, 0, 20, 20), src.copy(7, 3, 20, 20));
    QCOMPARE(img.copy(0, 0, 20, 20), src.copy(0, 10, 20, 20));
    QVERIFY(isPlain(img, QRect(40, 0, 128, 20), kBack));
  }

  // A copy reaching past the picture's edge loses what lies outside, both in
  // the rendered image and when the picture is painted onto a larger surface.
  void clipsToItsOwnSize() {
    const QImage src = pattern(40, 30);
    PictureBox box(270, 300, kBack);  // 18 x 20
    // The target may overhang the box, unlike the cut, which must lie inside its source: 19
    // columns go into 18 and the call still succeeds.
    QVERIFY(box.paintPicture(src, 0, 0, 5, 5, 19, 20));
    const Picture pic = box.image();
    QCOMPARE(pic.toImage(), src.copy(5, 5, 18, 20));

    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    pic.paint(p, QPoint(3, 4));
    p.end();
    QCOMPARE(canvas.copy(3, 4, 18, 20), src.copy(5, 5, 18, 20));
    // Painted at (3, 4), the picture ends before column 3 + 18 = 21 and row 4 + 20 = 24. The lost
    // 19th column would have landed in column 21.
    QVERIFY(isPlain(canvas, QRect(21, 0, 19, 30), Qt::black));
    QVERIFY(isPlain(canvas, QRect(0, 24, 40, 6), Qt::black));
  }

  void stretchedCopy() {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    PictureBox box(90, 45, kBack);  // 6 x 3
    // This form gives the target a size of its own: 2 x 1 becomes 4 x 2, two columns for each
    // source pixel, with no blended shade where red meets blue.
    QVERIFY(box.paintPicture(src, 1, 0, 4, 2, 0, 0, 2, 1));
    const QImage img = box.image().toImage();
    for (int y = 0; y < 2; ++y) {
      QCOMPARE(img.pixelColor(1, y), QColor(255, 0, 0));
      QCOMPARE(img.pixelColor(2, y), QColor(255, 0, 0));
      QCOMPARE(img.pixelColor(3, y), QColor(0, 0, 255));
      QCOMPARE(img.pixelColor(4, y), QColor(0, 0, 255));
    }
    QVERIFY(isPlain(img, QRect(0, 0, 1, 3), kBack));
    QVERIFY(isPlain(img, QRect(0, 2, 6, 1), kBack));
    QVERIFY(isPlain(img, QRect(5, 0, 1, 3), kBack));

    // Stretched past the edge: the part outside is lost, also when the
    // picture is painted onto a larger surface.
    PictureBox edge(90, 45, kBack);
    // The target spans columns 4 to 7 and rows 1 to 4 of a 6 x 3 box, so the blue half, from
    // column 6, is lost whole. The scale must come from the full target: squeezing the source into
    // the visible part would turn column 5 blue.
    QVERIFY(edge.paintPicture(src, 4, 1, 4, 4, 0, 0, 2, 1));
    QImage canvas(10, 6, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    edge.image().paint(p, QPoint(0, 0));
    p.end();
    QCOMPARE(canvas.pixelColor(4, 2), QColor(255, 0, 0));
    QCOMPARE(canvas.pixelColor(5, 2), QColor(255, 0, 0));
    QVERIFY(isPlain(canvas, QRect(6, 0, 4, 6), Qt::black));
    QVERIFY(isPlain(canvas, QRect(0, 3, 10, 3), Qt::black));
  }

  // Painting, handing over and clearing: the handed picture is a snapshot.
  void handedPictureIsASnapshot_data() {
    QTest::addColumn<bool>("byBlankPicture");
    QTest::newRow("clear()") << false;
    QTest::newRow("blank picture assigned") << true;
  }
  void handedPictureIsASnapshot() {
    QFETCH(bool, byBlankPicture);
    const QImage src = pattern(40, 30);
    PictureBox box(2520, 300, kBack);
    const PictureBox blank(2520, 300, kBack);
    QVERIFY(box.paintPicture(src, 0, 0, 0, 0, 20, 20));
    const Picture handed = box.image();
    QCOMPARE(box.image(), handed);  // cached until the next change
    if (byBlankPicture)
      box.setPicture(blank.image());
    else
      box.clear();
    QVERIFY(box.isBlank());
    QVERIFY(isPlain(box.image().toImage(), QRect(0, 0, 168, 20), kBack));
    // Emptying the box must not reach a picture already handed over, which keeps its copy and its
    // pixels.
    QCOMPARE(handed.copies().size(), size_t(1));
    QCOMPARE(handed.toImage().copy(0, 0, 20, 20), src.copy(0, 0, 20, 20));

    QVERIFY(box.paintPicture(src, 20, 0, 20, 10, 20, 20));
    QVERIFY(box.image() != handed);
    QVERIFY(isPlain(handed.toImage(), QRect(20, 0, 148, 20), kBack));
  }

  void setPictureShowsThatPicture() {
    const QImage src = pattern(40, 30);
    PictureBox from(480, 300, QColor(224, 224, 224));  // 32 x 20, other back colour
    QVERIFY(from.paintPicture(src, 4, 0, 1, 1, 20, 20));
    PictureBox same(2520, 300, kBack);
    QVERIFY(same.paintPicture(src, 0, 0, 3, 3, 30, 20));

    PictureBox box(2520, 300, kBack);
    box.setPicture(same.image());
    QCOMPARE(box.image().toImage(), same.image().toImage());

    // A smaller picture brings its own back colour: grey surrounds the copy up to column 31, and
    // the box's colour starts at 32. Nothing of the picture set before may show through.
    box.setPicture(from.image());
    const QImage img = box.image().toImage();
    QCOMPARE(img.copy(4, 0, 20, 20), src.copy(1, 1, 20, 20));
    QVERIFY(isPlain(img, QRect(0, 0, 4, 20), QColor(224, 224, 224)));
    QVERIFY(isPlain(img, QRect(24, 0, 8, 20), QColor(224, 224, 224)));
    QVERIFY(isPlain(img, QRect(32, 0, 136, 20), kBack));
  }

  void copiesFromTwoSources() {
    const QImage a = pattern(40, 30);
    QImage b(20, 20, QImage::Format_RGB32);
    b.fill(Qt::green);
    PictureBox box(2520, 300, kBack);
    QVERIFY(box.paintPicture(a, 0, 0, 0, 0, 20, 20));
    QVERIFY(box.paintPicture(b, 20, 0, 0, 0, 20, 20));
    // Back to the first source after another one, so a box that remembered just the latest source
    // would fail.
    QVERIFY(box.paintPicture(a, 40, 0, 10, 10, 20, 20));
    const QImage img = box.image().toImage();
    QCOMPARE(img.copy(0, 0, 20, 20), a.copy(0, 0, 20, 20));
    QVERIFY(isPlain(img, QRect(20, 0, 20, 20), Qt::green));
    QCOMPARE(img.copy(40, 0, 20, 20), a.copy(10, 10, 20, 20));
  }

  // A box painted over and over without clearing keeps a small record.
  void repaintingTheSamePlaceStaysSmall() {
    const QImage src = pattern(40, 30);
    PictureBox box(2520, 300, kBack);
    // The cut starts at column 19 at most, and 19 + 20 = 39 stays inside the source, so no call is
    // refused. The target is the same each time, so the newest copy hides the older ones and one
    // record is enough.
    for (int i = 0; i < 1000; ++i) QVERIFY(box.paintPicture(src, 0, 0, i % 20, 0, 20, 20));
    QCOMPARE(box.image().copies().size(), size_t(1));
    QCOMPARE(box.image().toImage().copy(0, 0, 20, 20), src.copy(999 % 20, 0, 20, 20));
  }

  void nullPicture() {
    const Picture p;
    QVERIFY(p.isNull());
    QVERIFY(p.copies().empty());
    QVERIFY(p.toImage().isNull());
    QCOMPARE(p, Picture());
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    p.paint(painter, QPoint(0, 0));
    painter.end();
    QVERIFY(isPlain(canvas, canvas.rect(), Qt::black));
  }
};

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
