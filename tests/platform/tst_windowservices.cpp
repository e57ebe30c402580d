#include <QAbstractItemView>
#include <QtTest>

#include "platform/controls.h"
#include "platform/windowservices.h"
#include "waits.h"

using namespace windowservices;

class TstWindowServices : public QObject {
  Q_OBJECT

 private slots:
  void comboRows();
  void comboRowsShown_data();
  void comboRowsShown();
  void sendTabMovesFocus();
  void postTabAfterMouseClick();
  void redrawLockCounts();
  void keepOnTop();
  void userInputTime();
};

void TstWindowServices::comboRows() {
  // A list of 13-pixel items under a 300-twip edit part, 10 rows.
  QCOMPARE(comboDropHeight(300, 13, 10), 152);
  QCOMPARE(comboDropHeight(360, 13, 11), 24 + 143 + 2);

  QWidget w;
  ComboBox c(&w);
  for (int i = 0; i < 30; ++i) c.addItem(QString::number(i));
  twips::place(&c, 15330, 1890, 1335, 405);
  const int h = setComboRows(&c, 10);
  QCOMPARE(c.maxVisibleItems(), 10);
  QVERIFY(comboItemHeight(&c) > 0);
  QCOMPARE(h, comboDropHeight(405, comboItemHeight(&c), 10));
}

void TstWindowServices::comboRowsShown_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("items");
  QTest::addColumn<int>("rows");
  for (const auto style : {ComboBox::DropDownCombo, ComboBox::DropDownList}) {
    const char* name = style == ComboBox::DropDownCombo ? "combo" : "list";
    QTest::addRow("%s, 30 items, 10 rows", name) << int(style) << 30 << 10;
    QTest::addRow("%s, 30 items, 11 rows", name) << int(style) << 30 << 11;
    QTest::addRow("%s, 5 items, 10 rows", name) << int(style) << 5 << 10;
  }
}

// The open list shows the rows asked for (all items when there are fewer),
// counted from what the list's viewport really shows.
void TstWindowServices::comboRowsShown() {
  QFETCH(int, style);
  QFETCH(int, items);
  QFETCH(int, rows);

  QWidget w;
  w.move(0, 0);
  w.resize(400, 120);
  ComboBox c(ComboBox::Style(style), &w);
  for (int i = 0; i < items; ++i) c.addItem(QString::number(i));
  twips::place(&c, 150, 150, 1335, 405);
  setComboRows(&c, rows);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w, testsupport::kWaitMs));

  c.showPopup();
  QAbstractItemView* view = c.view();
  QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), testsupport::kWaitMs);
  QCoreApplication::processEvents();

  const QRect area = view->viewport()->rect();
  int whole = 0;
  int partial = 0;
  for (int i = 0; i < items; ++i) {
    // Rows count by their height; an item wider than the list is still shown.
    const QRect r = view->visualRect(view->model()->index(i, c.modelColumn()));
    if (!area.intersects(r)) continue;
    if (r.top() >= area.top() && r.bottom() <= area.bottom())
      ++whole;
    else
      ++partial;
  }
  c.hidePopup();
  QCOMPARE(whole, qMin(rows, items));
  QCOMPARE(partial, 0);
}

void TstWindowServices::sendTabMovesFocus() {
  QWidget w;
  auto* a = new QLineEdit(&w);
  auto* b = new QLineEdit(&w);
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kWaitMs));
  a->setFocus();
  QCOMPARE(QApplication::focusWidget(), a);

  clearSentKeys();
  sendTab(false);
  QCOMPARE(QApplication::focusWidget(), b);
  QCOMPARE(sentKeys(), QString("Tab down, Tab up"));

  clearSentKeys();
  sendTab(true);
  QCOMPARE(QApplication::focusWidget(), a);
  QCOMPARE(sentKeys(), QString("Shift down, Tab down, Tab up, Shift up"));

  // A window that is not active: the keys go to the focus of that window.
  QWidget hidden;
  auto* c = new QLineEdit(&hidden);
  auto* d = new QLineEdit(&hidden);
  c->setFocus();
  sendTab(false, c);
  QCOMPARE(hidden.focusWidget(), d);
}

// A game button passes the focus on when it gets it: a mouse click still
// runs its handler, and the focus then moves on.
void TstWindowServices::postTabAfterMouseClick() {
  QWidget w;
  OptionGroup g;
  auto* game = new OptionButton(&w);
  game->setGroup(&g);
  auto* box = new TextBox(&w);
  twips::place(game, 90, 90, 2115, 765);
  twips::place(box, 2250, 345, 435, 390);
  int clicks = 0;
  connect(game->events, &ControlEvents::gotFocus, [] { postTab(false); });
  connect(game, &OptionButton::optionClick, [&] { ++clicks; });
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kWaitMs));
  QTest::mouseClick(game, Qt::LeftButton);
  QCOMPARE(clicks, 1);
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, testsupport::kWaitMs);
}

void TstWindowServices::redrawLockCounts() {
  QWidget w;
  auto* child = new QWidget(&w);
  {
    RedrawLock outer(&w);
    QVERIFY(!w.updatesEnabled());
    QVERIFY(!child->updatesEnabled());
    RedrawLock::lock(&w);
    QCOMPARE(RedrawLock::depth(&w), 2);
    RedrawLock::unlock(&w);
    QVERIFY(!w.updatesEnabled());  // the outer lock still holds
  }
  QCOMPARE(RedrawLock::depth(&w), 0);
  QVERIFY(w.updatesEnabled());
  QVERIFY(child->updatesEnabled());
  RedrawLock::unlock(&w);  // an unlock too many does nothing
  QCOMPARE(RedrawLock::depth(&w), 0);
  QVERIFY(w.updatesEnabled());
}

void TstWindowServices::keepOnTop() {
  QWidget w;
  w.move(40, 50);
  w.show();
  windowservices::keepOnTop(&w, true);
  QVERIFY(isKeptOnTop(&w));
  QVERIFY(w.isVisible());
  QCOMPARE(w.pos(), QPoint(40, 50));
  w.hide();
  windowservices::keepOnTop(&w, false);  // back among the normal windows, and shown
  QVERIFY(!isKeptOnTop(&w));
  QVERIFY(w.isVisible());

  QWidget hidden;
  windowservices::keepOnTop(&hidden, true);  // a hidden window stays hidden
  QVERIFY(isKeptOnTop(&hidden));
  QVERIFY(!hidden.isVisible());
}

// The time of the user's last input as the window system stamps it, which
// the focus handed back after a box carries: a button or key pressed or let
// go counts; a move of the pointer and keys the program sends itself do not.
void TstWindowServices::userInputTime() {
  noteUserInputTimes();
  QWidget w;
  auto* edit = new QLineEdit(&w);
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kWaitMs));
  // The time of the last button or key let go, as the window system sent it.
  class LetGo : public QObject {
   public:
    quint64 time = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if ((e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease) && e->spontaneous())
        time = static_cast<QInputEvent*>(e)->timestamp();
      return false;
    }
  } letGo;
  qApp->installEventFilter(&letGo);

  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, edit->geometry().center());
  QVERIFY(letGo.time != 0);
  QCOMPARE(lastUserInputTime(), quint32(letGo.time));
  const quint32 clicked = lastUserInputTime();
  QTest::mouseMove(w.windowHandle(), edit->geometry().topLeft());
  QCOMPARE(lastUserInputTime(), clicked);

  QTest::keyClick(w.windowHandle(), Qt::Key_A);
  QCOMPARE(edit->text(), QStringLiteral("a"));
  QCOMPARE(lastUserInputTime(), quint32(letGo.time));
  const quint32 typed = lastUserInputTime();
  sendTab(false);
  QCOMPARE(lastUserInputTime(), typed);
}

QTEST_MAIN(TstWindowServices)
#include "tst_windowservices.moc"
