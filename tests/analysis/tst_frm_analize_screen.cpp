// The analysis window on a screen too small for it and on one it fits.
//
// On a 1024 x 768 screen the window (1,111 px of client area) cannot stand
// whole: it shows its client area in a view that scrolls, and every control
// a user works can be scrolled into sight, by the wheel or the scroll bar,
// and clicked there, running its own handler. On 1366 x 768 it fits and is
// laid out as ever: no view, every control on the window where its layout
// puts it.
//
// The screen is the offscreen platform's, taken from a file when the
// application starts: "large" as the first argument gives the large one
// (CTest runs the program both ways).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTableView>
#include <QWindow>
#include <cstring>

#include "interval/frm_forecast.h"
#include "platform/windowservices.h"
#include "analysis_fixture.h"

namespace {
// A control of the window, found when the window is open.
using ControlOf = std::function<QWidget*(frmANALIZE*)>;
// How a user brings a control into sight.
enum class Reach { Wheel, ScrollBar };
}  // namespace
Q_DECLARE_METATYPE(ControlOf)
Q_DECLARE_METATYPE(Reach)
Q_DECLARE_METATYPE(std::function<bool(QWidget*)>)
Q_DECLARE_METATYPE(std::function<bool(frmANALIZE*)>)

namespace {
using Act = std::function<bool(QWidget*)>;
using Effect = std::function<bool(frmANALIZE*)>;

// The view a window too large for its screen shows its client area in.
QScrollArea* viewOf(QWidget* window) { return window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); }

// A control a user works: a button, a list, a grid or a text box of its own
// (not a list's).
bool worked(const QWidget* c) {
  if (qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
      qobject_cast<const QTableView*>(c))
    return true;
  return qobject_cast<const QLineEdit*>(c) && !qobject_cast<const QComboBox*>(c->parentWidget());
}

// Where the control stands on the screen.
QRect onScreen(const QWidget* c) { return QRect(c->mapToGlobal(QPoint(0, 0)), c->size()); }

// Whether the user sees the whole control: inside the screen's available
// area and, in a window that scrolls, inside its view.
bool inSight(const QWidget* c) {
  const QWidget* window = c->window();
  QRect seen = window->screen()->availableGeometry() & QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
  if (const QScrollArea* view = viewOf(const_cast<QWidget*>(window)))
    seen &= QRect(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
  return seen.contains(onScreen(c));
}

// One turn of the wheel (towards the window's right for `forward`) over the
// middle of the window, sent through its window as the window system sends
// it.
void turnWheel(QWidget* window, bool forward) {
  QWindow* handle = window->windowHandle();
  const QPointF at = QRectF(window->rect()).center();
  QWheelEvent wheel(at, handle->mapToGlobal(at), QPoint(), QPoint(0, forward ? -120 : 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);  // as the window system's, which goes up the parents
  QCoreApplication::instance()->notify(handle, &wheel);
  QCoreApplication::processEvents();
}

// A click on the scroll bar's groove between its handle and its end
// arrow, towards the right for `forward`, through the window.
void clickScrollBar(QScrollBar* bar, bool forward) {
  const int arrow = bar->height();
  const QPoint at(forward ? bar->width() - arrow - 2 : arrow + 1, bar->height() / 2);
  QWidget* window = bar->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, bar->mapTo(window, at));
}

// Scrolls the window's view the way `how` until control `c` is in sight;
// false when it never is.
bool bringIntoSight(QWidget* c, Reach how) {
  QWidget* window = c->window();
  QScrollArea* view = viewOf(window);
  for (int step = 0; step < 40 && !inSight(c); ++step) {
    if (!view) return false;
    const QRect shown(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    const bool forward = onScreen(c).right() > shown.right();
    if (how == Reach::Wheel)
      turnWheel(window, forward);
    else
      clickScrollBar(view->horizontalScrollBar(), forward);
  }
  return inSight(c);
}

// A pick of item `index` in list box `box` as a user makes it: a click on
// the box's arrow, which opens its list, and, a moment later (the list
// takes a release at once after the click that opened it for that click's
// own), a click on the item.
bool pickThroughWindow(ComboBox* box, int index) {
  QWidget* window = box->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    box->mapTo(window, QPoint(box->width() - 6, box->height() / 2)));
  QAbstractItemView* list = box->view();
  if (!QTest::qWaitFor([list] { return list->isVisible(); }, testsupport::kWaitMs)) return false;
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QModelIndex entry = list->model()->index(index, box->modelColumn());
  list->scrollTo(entry);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
  return QTest::qWaitFor([list] { return !list->isVisible(); }, testsupport::kWaitMs);
}

Act click() {
  return [](QWidget* c) { return testsupport::clickThroughWindow(c); };
}
Act pick(int index) {
  return [index](QWidget* c) { return pickThroughWindow(static_cast<ComboBox*>(c), index); };
}

bool lastBoxTitled(const QString& title) {
  return !MsgBoxService::calls().isEmpty() && MsgBoxService::calls().last().title == title;
}
}  // namespace

class ScreenTest : public AnalysisTest {
 protected:
  void setUp() override {
    AnalysisTest::setUp();
    windows::provide<frmFORECAST>();
    windows::provideIntervalGame(&frmFORECAST::selectGame);
  }
  // The main window on LOTO7 and the analysis window opened from it with
  // its button, as a user opens it.
  frmANALIZE* openFromMain(int game = 0) {
    frmMAIN* m = testsupport::startMainOn(dbPath_, analysistest::sampleDraws(), game, QDate(2026, 12, 17));
    if (!m || !testsupport::showActive(m) || !testsupport::clickThroughWindow(m->Command2)) return nullptr;
    auto* w = windows::ifLoaded<frmANALIZE>();
    return w && testsupport::showActive(w) ? w : nullptr;
  }

  // The controls of the right-hand panel (the ones a narrow screen cuts),
  // each with a click or pick and the effect only its handler has.
  void panelRows(bool withReach) {
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<Act>("act");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<Reach>("reach");
    struct Row {
      const char* name;
      ControlOf control;
      Act act;
      Effect effect;
    };
    const auto member = [](auto frmANALIZE::*m) { return ControlOf([m](frmANALIZE* w) { return w->*m; }); };
    const auto option = [](ControlArray<OptionButton> frmANALIZE::*group, int i) {
      return ControlOf([group, i](frmANALIZE* w) { return (w->*group)(i); });
    };
    const QList<Row> rows{
        {"閉じる", member(&frmANALIZE::Command1), click(),
         [](frmANALIZE*) { return !windows::isLoaded(Window::Analysis); }},
        {"game list", member(&frmANALIZE::Combo2), pick(3),
         [](frmANALIZE* w) { return BALL_CNT == 4 && !w->VSF_C->isHidden(); }},
        {"回数", member(&frmANALIZE::Combo1), pick(10), [](frmANALIZE* w) { return w->appliedDraw() == 120; }},
        {"ロト相性表", member(&frmANALIZE::Command6), click(),
         [](frmANALIZE* w) { return !w->VSF_A->isHidden() && !w->Frame17->isHidden(); }},
        {"高/低", option(&frmANALIZE::Option1, 0), click(),
         [](frmANALIZE* w) { return w->HYO_MODE == 1 && w->rowKind(1) == analysis::TableKind::RiseFall; }},
        {"数字", option(&frmANALIZE::Option1, 2), click(),
         [](frmANALIZE* w) { return w->HYO_MODE == 3 && w->rowKind(1) == analysis::TableKind::Numbers; }},
        {"出現間隔", member(&frmANALIZE::Command2), click(),
         [](frmANALIZE*) {
           auto* f = windows::ifLoaded<frmFORECAST>();
           return f && f->isVisible() && f->Option1(0)->value();
         }},
        {"確定", member(&frmANALIZE::Command3), click(),
         [](frmANALIZE* w) { return w->VSF_KAKUTEI->rows() == 42 && KAKUTEI_NUM[0].isValid(); }},
        {"判定の回数", member(&frmANALIZE::Combo3), pick(0),
         [](frmANALIZE*) { return Get_INI("MAGIC", "SUM") == QStringLiteral("全て"); }},
        {"反転", member(&frmANALIZE::Command8), click(),
         [](frmANALIZE* w) {
           for (int i = 0; i < 7; ++i)
             if (w->Check2(i)->value() != 1) return false;
           return true;
         }},
        {"縦", option(&frmANALIZE::Option4, 0), click(),
         [](frmANALIZE*) { return Get_INI("MAGIC", "OPTION_OE") == QStringLiteral("0"); }},
        {"横 (増減)", option(&frmANALIZE::Option4, 4), click(),
         [](frmANALIZE*) { return Get_INI("MAGIC", "OPTION_HL") == QStringLiteral("4"); }},
        {"魔法の水晶", member(&frmANALIZE::Command4), click(),
         [](frmANALIZE*) { return lastBoxTitled(QStringLiteral("魔法の水晶予想結果")); }},
        {"常に最前面に表示", member(&frmANALIZE::Check1), click(),
         [](frmANALIZE* w) { return windowservices::isKeptOnTop(w); }},
        {"魔法の杖", member(&frmANALIZE::Command7), click(),
         [](frmANALIZE*) { return lastBoxTitled(QStringLiteral("魔法の杖予想結果")); }},
    };
    for (const Row& r : rows) {
      if (!withReach) {
        QTest::newRow(r.name) << r.control << r.act << r.effect << Reach::ScrollBar;
        continue;
      }
      QTest::addRow("%s by the wheel", r.name) << r.control << r.act << r.effect << Reach::Wheel;
      QTest::addRow("%s by the scroll bar", r.name) << r.control << r.act << r.effect << Reach::ScrollBar;
    }
  }
};

// 1024 x 768: the window scrolls its client area.
class TestSmallScreen : public ScreenTest {
  Q_OBJECT
 private slots:
  void initTestCase() {
    prepare();
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
  }

  // The window stands inside the screen and shows its client area, laid
  // out as ever, in a view as large as the screen allows.
  void fitsTheScreen() {
    frmANALIZE* w = openFromMain();
    QVERIFY(w);
    const QRect area = w->screen()->availableGeometry();
    QVERIFY2(area.contains(w->frameGeometry()), qPrintable(testsupport::frameText(w)));
    QCOMPARE(w->frameGeometry().width(), area.width());
    // Centred as it stands with its view fitted.
    const QPoint off = testsupport::centreOffset(w->frameGeometry(), area);
    QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, qPrintable(testsupport::frameText(w)));
    QScrollArea* view = viewOf(w);
    QVERIFY(view);
    QCOMPARE(view->widget()->size(), QSize(16665 / 15, 9300 / 15));
    QCOMPARE(QSize(twips::width(w), twips::height(w)), QSize(16665 + 120, 9750));
    QCOMPARE(w->Command1->parentWidget(), view->widget());
    QCOMPARE(w->Command1->geometry(), QRect(14850 / 15, 30 / 15, 1785 / 15, 795 / 15));
    QVERIFY(!view->verticalScrollBar()->isVisible());
    QVERIFY(view->horizontalScrollBar()->isVisible());
  }

  // Every control a user works can be scrolled wholly into sight.
  void everyControlInSight_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<Reach>("reach");
    for (auto [game, name] : {std::pair{0, "LOTO7"}, std::pair{3, "Numbers4"}}) {
      QTest::addRow("%s by the wheel", name) << game << Reach::Wheel;
      QTest::addRow("%s by the scroll bar", name) << game << Reach::ScrollBar;
    }
  }
  void everyControlInSight() {
    QFETCH(int, game);
    QFETCH(Reach, reach);
    frmANALIZE* w = openFromMain();
    QVERIFY(w);
    if (game != 0) {
      QVERIFY(bringIntoSight(w->Combo2, reach));
      QVERIFY(pickThroughWindow(w->Combo2, game));
    }
    QStringList out;
    int controls = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (!worked(c) || !c->isVisibleTo(w)) continue;
      ++controls;
      if (!bringIntoSight(c, reach))
        out << QStringLiteral("%1 at %2,%3").arg(c->accessibleName()).arg(onScreen(c).x()).arg(onScreen(c).y());
    }
    QVERIFY(controls > 40);
    QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral("; "))));
  }

  // The controls the narrow screen cut: brought into sight and clicked as a
  // user does, each runs its handler.
  void panelControls_data() { panelRows(true); }
  void panelControls() {
    QFETCH(ControlOf, control);
    QFETCH(Act, act);
    QFETCH(Effect, effect);
    QFETCH(Reach, reach);
    frmANALIZE* w = openFromMain();
    QVERIFY(w);
    QWidget* c = control(w);
    QVERIFY(!inSight(c));  // the view starts at the window's left edge
    QVERIFY(bringIntoSight(c, reach));
    QVERIFY(act(c));
    QVERIFY(effect(w));
  }

  // The wheel turned over a list without the focus leaves the list as it
  // is and scrolls the view instead; over a list that has the focus
  // (clicked) it changes the list, as ever, and the view stays. The window
  // on Numbers4, whose affinity list shows; the turn goes the way the view
  // can scroll.
  void wheelOverAList_data() {
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<bool>("focused");
    const auto member = [](ComboBox* frmANALIZE::*m) { return ControlOf([m](frmANALIZE* w) { return w->*m; }); };
    const std::pair<const char*, ControlOf> lists[] = {{"game list", member(&frmANALIZE::Combo2)},
                                                       {"回数", member(&frmANALIZE::Combo1)},
                                                       {"判定の回数", member(&frmANALIZE::Combo3)},
                                                       {"相性の回数", member(&frmANALIZE::Combo4)}};
    for (const auto& [name, control] : lists) {
      QTest::addRow("%s: no focus", name) << control << false;
      QTest::addRow("%s: clicked", name) << control << true;
    }
  }
  void wheelOverAList() {
    QFETCH(ControlOf, control);
    QFETCH(bool, focused);
    frmANALIZE* w = openFromMain(3);
    QVERIFY(w);
    QCOMPARE(w->Combo2->text(), QStringLiteral("Numbers4"));
    auto* box = static_cast<ComboBox*>(control(w));
    QVERIFY(bringIntoSight(box, Reach::ScrollBar));
    if (focused) QVERIFY(pickThroughWindow(box, 2));
    QCOMPARE(box->hasFocus(), focused);
    const int game = BALL_CNT;
    const QString text = box->text();
    const int index = box->listIndex();
    QScrollBar* bar = viewOf(w)->horizontalScrollBar();
    const int scrolled = bar->value();
    const int notches = scrolled > 0 ? -1 : 1;
    QVERIFY(testsupport::wheelThroughWindow(box, notches));
    if (focused) {
      QCOMPARE(box->text(), box->list(index + notches));
      QCOMPARE(bar->value(), scrolled);
    } else {
      QCOMPARE(box->text(), text);
      QCOMPARE(box->listIndex(), index);
      QCOMPARE(int(BALL_CNT), game);
      QVERIFY2(notches > 0 ? bar->value() > scrolled : bar->value() < scrolled,
               qPrintable(QStringLiteral("view at %1, was at %2").arg(bar->value()).arg(scrolled)));
    }
  }

  // Tab walks the controls in the order it always did.
  void focusOrderKept() {
    frmMAIN* m = testsupport::startMainOn(dbPath_, analysistest::sampleDraws(), 0, QDate(2026, 12, 17));
    QVERIFY(m);
    frmANALIZE* w = windows::load<frmANALIZE>();
    QVERIFY(w);
    auto order = [w] {
      QList<QWidget*> chain;
      for (QWidget* c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain())
        if (c->focusPolicy() & Qt::TabFocus) chain << c;
      return chain;
    };
    const QList<QWidget*> before = order();
    w->show();
    QVERIFY(testsupport::showActive(w));
    QVERIFY(viewOf(w));
    QCOMPARE(order(), before);
  }
};

// 1366 x 768: the window fits and stands as it always stood.
class TestLargeScreen : public ScreenTest {
  Q_OBJECT
 private slots:
  void initTestCase() {
    prepare();
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
  }

  void laidOutAsEver() {
    frmANALIZE* w = openFromMain();
    QVERIFY(w);
    QVERIFY(!viewOf(w));
    QCOMPARE(w->size(), QSize(16665 / 15, 9300 / 15));
    const QRect area = w->screen()->availableGeometry();
    QVERIFY(qAbs(testsupport::centreOffset(w->frameGeometry(), area).x()) <= 1);
    for (QWidget* c : w->findChildren<QWidget*>())
      if (worked(c) && c->isVisibleTo(w)) QVERIFY2(inSight(c), qPrintable(c->accessibleName()));
    QCOMPARE(w->Command1->parentWidget(), static_cast<QWidget*>(w));
    QCOMPARE(w->Command1->geometry(), QRect(14850 / 15, 30 / 15, 1785 / 15, 795 / 15));
  }

  // Clicked where they stand, with nothing scrolled.
  void panelControls_data() { panelRows(false); }
  void panelControls() {
    QFETCH(ControlOf, control);
    QFETCH(Act, act);
    QFETCH(Effect, effect);
    frmANALIZE* w = openFromMain();
    QVERIFY(w);
    QWidget* c = control(w);
    QVERIFY(inSight(c));
    QVERIFY(act(c));
    QVERIFY(effect(w));
  }
};

int main(int argc, char** argv) {
  // The screen is the platform's from its start.
  const bool large = argc > 1 && std::strcmp(argv[1], "large") == 0;
  qputenv("QT_QPA_PLATFORM",
          QByteArrayLiteral("offscreen:configfile=") + LUMARIX_SOURCE_DIR +
              (large ? "/tests/support/offscreen-1366x768.json" : "/tests/support/offscreen-1024x768.json"));
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  QStringList args = app.arguments();
  if (large) args.removeAt(1);
  if (large) {
    TestLargeScreen test;
    return QTest::qExec(&test, args);
  }
  TestSmallScreen test;
  return QTest::qExec(&test, args);
}

#include "tst_frm_analize_screen.moc"
