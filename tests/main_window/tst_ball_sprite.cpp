/*
 * Checks the picture that holds the program's balls, tiles, marks, labels and buttons by reading
 * its pixels at fixed places. The helpers take a cell's top left corner and give its pixels, the
 * colour at a sample point or whether it is bare background. Some tests compare sample points with
 * expected colours; others compare whole cells with each other, since cells of one colour differ
 * only in what is written on them. The tests share the one picture and only read it, so none
 * depends on another having run first.
 */
#include <QResource>
#include <QtTest>
#include <cmath>

#include "main_window/ball_sprite.h"

using namespace ballsprite;

namespace {

const QImage& sprite() { return ballSprite(); }

// Gives a copy of one cell, 20 by 20 unless told otherwise. Two such copies compare by their
// pixels, not by where they were cut, which cellsAreDistinct relies on.
QImage cell(int x, int y, int w = 20, int h = 20) { return sprite().copy(x, y, w, h); }

// The background pattern repeats every 4 pixels from (0, 0); (880, 0) is a
// free place.
bool isBackground(const QRect& r) {
  // bottom() and right() of a QRect are its last row and column, hence <=. Since 880 is a multiple
  // of 4, the reference keeps the pattern's phase: pixel (861, 83) is compared with (881, 3).
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (sprite().pixel(x, y) != sprite().pixel(880 + x % 4, y % 4)) return false;
  return true;
}

// Relative luminance and contrast ratio of two colours (sRGB).
double luminance(const QColor& c) {
  // Turns a channel of 0 to 255 into linear light, so that the three channels can be weighted and
  // added.
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}
// The order of the two colours does not matter. The ratio runs from 1 for equal luminance to 21
// for black and white; pure yellow on black gives 0.9778 / 0.05, about 19.6.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The sample is an offset from the cell's top left corner, so one sample point serves all cells of
// the same shape.
QColor at(int x, int y, QPoint sample) { return sprite().pixelColor(x + sample.x(), y + sample.y()); }

}  // namespace

class TestBallSprite : public QObject {
  Q_OBJECT

 private slots:
  void sizeAndSingleInstance() {
    // 46 cells of 20 pixels make 920, and one background column follows them. The last row starts
    // at 280 and is 15 high, which gives 295.
    QCOMPARE(sprite().size(), QSize(921, 295));
    QVERIFY(!sprite().hasAlphaChannel());
    // Equal keys mean that both calls give the same image data; two separate drawings would have
    // different keys even with equal pixels.
    QCOMPARE(ballSprite().cacheKey(), sprite().cacheKey());
    QCOMPARE(drawBallSprite(), sprite());  // drawing is deterministic
    // The program starts with the pixels drawn when it was built.
    QVERIFY(QResource(":/main_window/ball_sprite.rgb32").isValid());
  }

  // Each row gives a cell's top left corner, the sample point in it and the exact colour expected
  // there. Cell n of a row of 20-pixel cells starts at 20 * (n - 1), so ball 43 is at 840. Colours
  // written out as numbers also pin down what groupColor and positionColor should give.
  void sampleColours_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("sample");
    QTest::addColumn<QColor>("expected");
    const QPoint ball = kBallSample;
    const QPoint tile = kTileSample;
    QTest::newRow("ball 1") << 0 << 0 << ball << QColor(252, 6, 4);
    QTest::newRow("ball 37 (LOTO7) orange") << 720 << 0 << ball << QColor(254, 203, 46);
    QTest::newRow("ball 43 (LOTO6) red") << 840 << 0 << ball << QColor(252, 6, 4);
    QTest::newRow("ball 43 highlighted") << 840 << 20 << ball << QColor(252, 6, 4);
    QTest::newRow("ball 4 green") << 60 << 0 << ball << QColor(0, 203, 0);
    QTest::newRow("ball 6 blue") << 100 << 0 << ball << QColor(0, 0, 203);
    QTest::newRow("grey ball 1") << 0 << 40 << ball << kBallGrey;
    QTest::newRow("grey ball 43") << 840 << 40 << ball << kBallGrey;
    QTest::newRow("Numbers4 digit 0") << 0 << 60 << tile << kNumbers4Tile;
    QTest::newRow("Numbers3 digit 9") << 380 << 60 << tile << kNumbers3Tile;
    QTest::newRow("Numbers4 digit 5 highlighted") << 500 << 60 << tile << kNumbers4Tile;
    QTest::newRow("Numbers3 digit 0 highlighted") << 600 << 60 << tile << kNumbers3Tile;
    QTest::newRow("button adopt grey") << 800 << 60 << tile << kButtonGrey;
    QTest::newRow("button buy again green") << 840 << 60 << tile << kButtonGreen;
    QTest::newRow("button buy again grey") << 880 << 60 << tile << kButtonGrey;
    QTest::newRow("digit on grey tile") << 180 << 80 << tile << kGreyTile;
    // Marks from 300 on take their colour by their place: x = 380 is (380 - 300) / 20 = 4.
    QTest::newRow("mark L") << 300 << 80 << tile << markColor(0);
    QTest::newRow("mark O") << 380 << 80 << tile << markColor(4);
    QTest::newRow("circle mark") << 400 << 80 << tile << kMarkWhite;
    QTest::newRow("cross mark") << 420 << 80 << tile << kMarkWhite;
    QTest::newRow("label 回数") << 440 << 80 << tile << kLabelBack;
    QTest::newRow("label ボ") << 731 << 80 << tile << kLabelBack;
    QTest::newRow("position digit p1 d0") << 0 << 100 << tile << positionColor(1);
    QTest::newRow("button adopt blue") << 800 << 100 << tile << kButtonBlue;
    QTest::newRow("button delete") << 840 << 100 << tile << kButtonDelete;
    QTest::newRow("button check") << 880 << 100 << tile << kButtonCheck;
    QTest::newRow("DigitCode 1") << 0 << 120 << tile << QColor(153, 204, 0);
    QTest::newRow("DigitCode 40") << 780 << 120 << tile << QColor(153, 102, 0);
    QTest::newRow("DigitCode 40 used") << 780 << 160 << tile << kDarkGrey;
    QTest::newRow("key 37") << 720 << 180 << tile << QColor(254, 203, 46);
    QTest::newRow("key 1 used") << 0 << 200 << tile << kDarkGrey;
    // One cell is sampled twice, since the square and the ball on it carry the same colour.
    QTest::newRow("ringed ball 43: square") << 840 << 220 << tile << QColor(252, 6, 4);
    QTest::newRow("ringed ball 43: ball") << 840 << 220 << ball << QColor(252, 6, 4);
    QTest::newRow("bar 7") << 120 << 240 << tile << QColor(254, 51, 252);
    QTest::newRow("position bar p2") << 200 << 260 << tile << QColor(204, 204, 1);
    QTest::newRow("position bar p3") << 580 << 260 << tile << QColor(153, 153, 0);
    QTest::newRow("question mark") << 800 << 260 << ball << kLightBlue;
    QTest::newRow("small L") << 820 << 260 << tile << kLightBlue;
    QTest::newRow("small H") << 840 << 260 << tile << kMagenta;
    QTest::newRow("small square 1") << 0 << 280 << tile << QColor(252, 6, 4);
    // Small squares are 15 pixels apart, not 20: the 43rd starts at 15 * 42 = 630.
    QTest::newRow("small square 43") << 630 << 280 << tile << QColor(252, 6, 4);
  }
  void sampleColours() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, sample);
    QFETCH(QColor, expected);
    QCOMPARE(at(x, y, sample), expected);
  }

  // Every LOTO cell of every row carries its group colour at its sample
  // point, and every Numbers cell its position colour.
  void everyNumberCellHasItsColour() {
    for (int n = 1; n <= 43; ++n) {
      const int x = 20 * (n - 1);
      const QColor g = groupColor(n);
      // Group colours repeat every seven numbers: 7 keeps its own, 8 takes that of 1, and 43 gives
      // 42 % 7 + 1 = 1.
      QCOMPARE(groupColor(n), groupColor((n - 1) % 7 + 1));
      for (int y : {0, 20, 220}) QCOMPARE(at(x, y, kBallSample), g);
      QCOMPARE(at(x, 40, kBallSample), kBallGrey);
      for (int y : {180, 220, 240}) QCOMPARE(at(x, y, kTileSample), g);
      QCOMPARE(at(x, 200, kTileSample), kDarkGrey);
      QCOMPARE(at(15 * (n - 1), 280, kTileSample), g);
    }
    for (int c = 1; c <= 40; ++c) {
      const int x = 20 * (c - 1);
      // Ten cells for each position: c = 10 is still position 1, c = 11 begins position 2 and c =
      // 40 ends position 4.
      const QColor pc = positionColor((c - 1) / 10 + 1);
      for (int y : {100, 120, 140, 260}) QCOMPARE(at(x, y, kTileSample), pc);
      QCOMPARE(at(x, 160, kTileSample), kDarkGrey);
    }
    // Row 60 holds four runs of ten digits, plain at 0 and 200, highlighted at 400 and 600. The
    // last one ends at 799, right before the buttons.
    for (int d = 0; d <= 9; ++d) {
      QCOMPARE(at(20 * d, 60, kTileSample), kNumbers4Tile);
      QCOMPARE(at(200 + 20 * d, 60, kTileSample), kNumbers3Tile);
      QCOMPARE(at(400 + 20 * d, 60, kTileSample), kNumbers4Tile);
      QCOMPARE(at(600 + 20 * d, 60, kTileSample), kNumbers3Tile);
      QCOMPARE(at(20 * d, 80, kTileSample), kGreyTile);
    }
  }

  // Numbers are written into their cells: cells of one colour still differ,
  // and the highlighted rows differ from the plain ones.
  void cellsAreDistinct() {
    for (int n = 1; n <= 43; ++n) {
      const int x = 20 * (n - 1);
      // Steps of 7 stay within one group colour, where only the number can tell two balls apart: 1
      // is compared with 8, 15 and so on up to 43. From n = 37 on there is no partner left.
      for (int m = n + 7; m <= 43; m += 7)
        QVERIFY2(cell(x, 0) != cell(20 * (m - 1), 0), qPrintable(QString("balls %1 %2").arg(n).arg(m)));
      QVERIFY(cell(x, 20) != cell(x, 0));
      // The cells in rows 180, 220 and 240 have the same colour at the tile sample, so only a
      // whole-cell comparison shows that they differ.
      QVERIFY(cell(x, 220) != cell(x, 180));
      QVERIFY(cell(x, 240) != cell(x, 180));
    }
    for (int c = 1; c <= 40; ++c) {
      const int x = 20 * (c - 1);
      QVERIFY(cell(x, 140) != cell(x, 120));
      QVERIFY(cell(x, 100) != cell(x, 120));
      // The first cell of a position is left out: its left neighbour has another position's
      // colour, and for c = 1 there is no neighbour at all.
      if (c % 10 != 1) QVERIFY(cell(x, 120) != cell(x - 20, 120));
    }
    for (int d = 0; d <= 9; ++d) {
      QVERIFY(cell(400 + 20 * d, 60) != cell(20 * d, 60));
      QVERIFY(cell(600 + 20 * d, 60) != cell(200 + 20 * d, 60));
    }
    QVERIFY(cell(840, 60, 40, 20) != cell(880, 60, 40, 20));  // green and grey 再購入
    QVERIFY(cell(800, 60, 40, 20) != cell(800, 100, 40, 20));  // grey and blue 採用
  }

  // A highlighted ball's yellow number stands on a dark ground whatever the
  // ball's colour (yellow 31 and 38, orange 37 among them): the commonest
  // colour round it in the number's place contrasts with it at least 4.5 : 1.
  void highlightedBallNumbersRead() {
    const QRgb ink = qRgb(255, 255, 0);
    for (int y : {20, 220})
      for (int n = 1; n <= 43; ++n) {
        const int x = 20 * (n - 1);
        // Colours are tallied by exact value over the 10 by 12 pixels where the number stands.
        // Blended edge pixels scatter over many values, while a flat ground gathers in one.
        QHash<QRgb, int> counts;
        int inked = 0;
        for (int j = 4; j < 16; ++j)
          for (int i = 5; i < 15; ++i) {
            const QRgb p = sprite().pixel(x + i, y + j);
            if (qRed(p) >= 220 && qGreen(p) >= 200 && qBlue(p) <= 80) ++inked;  // yellow
            else ++counts[p];
          }
        QVERIFY2(inked >= 6, qPrintable(QStringLiteral("ball %1 row %2").arg(n).arg(y)));
        // 0 has no alpha, so no pixel of this opaque picture equals it. Its count therefore reads
        // as 0 and the first colour met replaces it. On a tie the colour the hash gives first
        // stays.
        QRgb ground = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
          if (it.value() > counts.value(ground)) ground = it.key();
        // The limit rules out a ball's plain red: yellow on (252, 6, 4) reaches only about 3.8.
        QVERIFY2(contrast(QColor(ground), QColor(ink)) >= 4.5,
                 qPrintable(QStringLiteral("ball %1 row %2: %3").arg(n).arg(y).arg(QColor(ground).name())));
      }
  }

  // A highlighted cell differs from its plain neighbour in more than its
  // digits: at least a quarter of its pixels.
  void highlightedCellsStandOut() {
    // Takes the top left corners of two cells and counts the pixels that are not exactly equal. A
    // cell has 400, so the 100 asked for below is the quarter.
    const auto differing = [](QPoint plain, QPoint high) {
      int d = 0;
      for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i)
          if (sprite().pixel(plain.x() + i, plain.y() + j) != sprite().pixel(high.x() + i, high.y() + j)) ++d;
      return d;
    };
    for (int n = 1; n <= 43; ++n)
      QVERIFY2(differing({20 * (n - 1), 0}, {20 * (n - 1), 20}) >= 100, qPrintable(QString::number(n)));
    for (int d = 0; d <= 9; ++d) {
      QVERIFY(differing({20 * d, 60}, {400 + 20 * d, 60}) >= 100);
      QVERIFY(differing({200 + 20 * d, 60}, {600 + 20 * d, 60}) >= 100);
    }
  }

  void marksAndLabelsRow_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("w");
    for (int x = 200; x <= 420; x += 20) QTest::addRow("cell at %d", x) << x << 20;
    // Labels have widths of their own, and some share a border column: 回数 covers 440 to 471 and
    // 当選番号 starts at 471.
    QTest::newRow("回数") << 440 << 32;
    QTest::newRow("当選番号") << 471 << 56;
    QTest::newRow("偶数奇数") << 527 << 56;
    QTest::newRow("前回差異") << 583 << 56;
    QTest::newRow("出現間隔") << 639 << 60;
    QTest::newRow("次回") << 700 << 32;
    QTest::newRow("ボ") << 731 << 19;
    QTest::newRow("question mark") << 800 << 20;
    QTest::newRow("small L") << 820 << 20;
    QTest::newRow("small H") << 840 << 20;
  }
  void marksAndLabelsRow() {
    QFETCH(int, x);
    QFETCH(int, w);
    // The table gives no y, so x picks the row. This holds as long as no cell listed for row 80
    // starts at 800 or beyond.
    const int y = x >= 800 ? 260 : 80;
    QVERIFY(!isBackground(QRect(x, y, w, 20)));
    // Something is written in the cell: more than its main colour, edges
    // and background.
    QSet<QRgb> colours;
    const QImage c = cell(x, y, w, 20);
    // Three pixels are left out on each side to keep the border from adding colours. The copy
    // starts at (0, 0), whatever x and y were.
    for (int j = 3; j < 17; ++j)
      for (int i = 3; i < w - 3; ++i) colours.insert(c.pixel(i, j));
    QVERIFY(colours.size() > 2);
  }

  // Places the map does not list hold only background: every cell keeps
  // to its place and size.
  void freePlacesAreBackground_data() {
    // The rectangles start right where the last cell ends and reach the picture's edge: 43 small
    // squares of 15 end at 645, and 645 + 276 = 921. A cell drawn too wide or out of place would
    // leave pixels here.
    QTest::addColumn<QRect>("rect");
    QTest::newRow("after the balls") << QRect(860, 0, 61, 60);
    QTest::newRow("after the ボ label") << QRect(750, 80, 171, 20);
    QTest::newRow("after the keys") << QRect(860, 180, 61, 80);
    QTest::newRow("after the small H") << QRect(860, 260, 61, 20);
    QTest::newRow("after the small squares") << QRect(645, 280, 276, 15);
    QTest::newRow("last column") << QRect(920, 0, 1, 295);
  }
  void freePlacesAreBackground() {
    QFETCH(QRect, rect);
    QVERIFY(isBackground(rect));
  }
};

// Makes the main function, with the application object that drawing text needs. The .moc file is
// included after it because a class with Q_OBJECT is declared in this source file, not in a
// header.
QTEST_MAIN(TestBallSprite)
#include "tst_ball_sprite.moc"
