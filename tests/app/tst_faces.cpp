// The program's own pictures: game logos at every size the windows give
// them, the program's icon and the analysis window's icon.
#include <QIcon>
#include <QtTest>

#include "analysis/analysis_faces.h"
#include "app/faces.h"

namespace {
int colourCount(const QImage& img) {
  QSet<QRgb> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y));
  return int(colours.size());
}
}  // namespace

class TestFaces : public QObject {
  Q_OBJECT

 private slots:
  // The row of balls never reaches into the name, and both stay inside the
  // logo, from the main window's game buttons down to the flat logos of the
  // analysis and mark-card windows.
  void logoBallsKeepOffTheName_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("game button 141 x 51") << QSize(141, 51);
    QTest::newRow("flat 78 x 21") << QSize(78, 21);
    QTest::newRow("flat 76 x 21") << QSize(76, 21);
    QTest::newRow("tall 53 x 36") << QSize(53, 36);
    QTest::newRow("interval 89 x 41") << QSize(89, 41);
    QTest::newRow("entry 111 x 41") << QSize(111, 41);
  }
  void logoBallsKeepOffTheName() {
    QFETCH(QSize, size);
    const QRect r(QPoint(10, 20), size);
    for (int game = 0; game < 5; ++game) {
      const GameLogoLayout l = gameLogoLayout(r, game);
      const QString what = QStringLiteral("game %1").arg(game);
      QVERIFY2(!l.name.isEmpty() && l.name.height() >= 7, qPrintable(what));
      QVERIFY2(l.balls.bottom() <= l.name.top(), qPrintable(what));
      QVERIFY2(QRectF(r).contains(l.balls) && QRectF(r).contains(l.name), qPrintable(what));
    }
  }

  // Both icons are drawn at the sizes a frame and a task bar ask for, each
  // a picture of its own.
  void icons() {
    for (int size : {16, 32, 48}) {
      const QImage program = programIcon().pixmap(size).toImage();
      const QImage analysis = analysisIcon().pixmap(size).toImage();
      QCOMPARE(program.size(), QSize(size, size));
      QCOMPARE(analysis.size(), QSize(size, size));
      QVERIFY(colourCount(program) > 8);
      QVERIFY(colourCount(analysis) > 8);
      QVERIFY(program != analysis);
    }
  }
};

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
