// Every window of the program, opened as a user opens it: its client area
// follows one rule (its size in twips less one frame allowance of 120 × 450
// twips, whatever frame the window system draws), every control a user
// works lies within it, and the window stands where it belongs by the frame
// the window system really drew (the offscreen platform draws one too):
// centred on the screen, or over the main window.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "analysis/frm_analize.h"
#include "app/windows.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/twips.h"
#include "fixture.h"
#include "testsupport.h"

namespace {
// Where a window belongs once shown.
enum class Place { ScreenCentre, OverMain, BesideMain };

// The main window's button that opens the window (nullptr: the main window).
using Button = PictureButton* frmMAIN::*;

// A control a user works, shown, that the client area's right or bottom
// edge cuts (a control parked wholly outside, as the keypads slid out to
// the left and the progress bar below the window, is not cut).
QStringList cutControls(const QWidget* window) {
  QStringList cut;
  const QRect client = window->rect();
  for (const QWidget* c : window->findChildren<QWidget*>()) {
    const bool worked = qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
                        qobject_cast<const QTableView*>(c) ||
                        (qobject_cast<const QLineEdit*>(c) && !qobject_cast<const QComboBox*>(c->parentWidget()));
    if (!worked || !c->isVisibleTo(window)) continue;
    // Buttons inside a grid (its corner button) go with the grid.
    if (qobject_cast<const QTableView*>(c->parentWidget()) ||
        qobject_cast<const QTableView*>(c->parentWidget()->parentWidget()))
      continue;
    const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
    if (!r.intersects(client)) continue;
    if (r.right() > client.right() || r.bottom() > client.bottom())
      cut << QStringLiteral("%1 %2,%3 %4x%5")
                 .arg(c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName())
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
  }
  return cut;
}
}  // namespace
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Place)

class TestWindowFrames : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;

  void setUp() override { testsupport::provideEveryWindow(); }

 private slots:
  void initTestCase() { dbPath_ = testsupport::useDataFolder(dir_.path()); }

  void everyWindow_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<Button>("button");
    QTest::addColumn<Place>("place");
    QTest::newRow("当選番号リスト") << Window::Main << Button(nullptr) << Place::ScreenCentre;
    QTest::newRow("データ解析") << Window::Analysis << &frmMAIN::Command2 << Place::ScreenCentre;
    QTest::newRow("出現間隔リスト") << Window::Interval << &frmMAIN::Command4 << Place::ScreenCentre;
    QTest::newRow("マークカード印刷") << Window::MarkCard << &frmMAIN::Command5 << Place::ScreenCentre;
    QTest::newRow("過去の予想") << Window::History << &frmMAIN::Command6 << Place::BesideMain;
    QTest::newRow("当選番号登録") << Window::Entry << &frmMAIN::Command1 << Place::OverMain;
  }
  void everyWindow() {
    QFETCH(Window, window);
    QFETCH(Button, button);
    QFETCH(Place, place);
    frmMAIN* m = testsupport::startMainOn(dbPath_, testsupport::oneDrawOfEachGame(), 1);
    QVERIFY(m);
    m->show();
    QVERIFY(QTest::qWaitForWindowExposed(m, testsupport::kWaitMs));
    if (button) QVERIFY(testsupport::clickThroughWindow(m->*button));
    Form* w = windows::ifLoaded(window);
    QVERIFY(w && w->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w, testsupport::kWaitMs));

    // One rule for the client area.
    QCOMPARE(twips::frameWidth(w), 120);
    QCOMPARE(twips::frameHeight(w), 450);
    QCOMPARE(w->size(), QSize(twips::toPx(twips::width(w) - 120), twips::toPx(twips::height(w) - 450)));
    const QStringList cut = cutControls(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

    // Its place, by the frames drawn.
    const QRect outer = w->frameGeometry();
    QVERIFY(outer != w->geometry());  // the offscreen platform frames windows too
    const QRect area = w->screen()->availableGeometry();
    switch (place) {
      case Place::ScreenCentre: {
        // Every window fits the tests' screen, 1366 x 768 (on a smaller one
        // the analysis window scrolls: tst_frm_analize_screen).
        QVERIFY(outer.width() <= area.width() && outer.height() <= area.height());
        const QPoint off = testsupport::centreOffset(outer, area);
        QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                 qPrintable(QStringLiteral("%1 / 2, %2 / 2 px off centre").arg(off.x()).arg(off.y())));
        break;
      }
      case Place::OverMain: {
        const QPoint off = testsupport::centreOffset(outer, m->frameGeometry());
        QVERIFY2(
            qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
            qPrintable(QStringLiteral("%1 / 2, %2 / 2 px off the main window's centre").arg(off.x()).arg(off.y())));
        break;
      }
      case Place::BesideMain:
        QCOMPARE(outer.left(),
                 qMax(area.x(), qMin(m->frameGeometry().right() + 1, area.x() + area.width() - outer.width())));
        break;
    }
    // Within the screen's area.
    QVERIFY(outer.right() <= area.right() || outer.left() == area.left());
    QVERIFY(outer.bottom() <= area.bottom() || outer.top() == area.top());
  }
};

QTEST_MAIN(TestWindowFrames)
#include "tst_window_frames.moc"
