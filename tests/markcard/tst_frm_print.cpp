// The mark-card window driven offscreen: taking the chosen numbers, the
// combinations, adopting, deleting, bulk transfer, random pick, keyboard,
// saving and the saved-list panel, and both ways of closing; every control
// clicked as a user clicks it, each with the effect that is its own.
#include <QAbstractItemView>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/draw_list.h"
#include "base/history_db.h"
#include "base/markcard.h"
#include "base/numbers.h"
#include "history/frm_histry.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/windowservices.h"
#include "platform/xls_report.h"
#include "fixture.h"
#include "painted_text.h"
#include "testsupport.h"

namespace {
QString cells(const Picture& p) { return testsupport::spriteCells(p); }
// The picture text of `c`, left to right.
QString shows(const QList<SpriteCell>& c) { return testsupport::expectedCells(c); }
// The balls of LOTO ticket `ticket`, left to right.
QList<SpriteCell> ballsOf(const QString& ticket) {
  QList<SpriteCell> balls;
  for (const QString& n : ticket.split(',')) balls << sprite::ball(n.toInt());
  return balls;
}

QMap<int, QList<QList<int>>> draws() {
  QList<QList<int>> loto6;
  for (int d = 1; d <= 30; ++d) loto6 << QList<int>{d, 1, 2, 3, 4, 5, 6, 7};
  QList<QList<int>> numbers3;
  for (int d = 1; d <= 12; ++d) numbers3 << QList<int>{d, 1, 2, 3};
  return {{0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}, {1, loto6}, {2, {{1, 1, 2, 3, 4, 5, 6}}},
          {3, {{1, 1, 2, 3, 4}}}, {4, numbers3}};
}

void handOver(const QStringList& entries) {
  for (int i = 0; i < 43; ++i) KAKUTEI_NUM[size_t(i)] = QVariant();
  for (int i = 0; i < 42; ++i) KAKUTEI_NUM[size_t(i)] = i < entries.size() ? QVariant(entries[i]) : QVariant(99);
}

QStringList range(int from, int to) {
  QStringList out;
  for (int v = from; v <= to; ++v) out << QString::number(v);
  return out;
}

QStringList column(FlexGrid* g, int col) {
  QStringList out;
  for (int r = 0; r < g->rows(); ++r) out << g->textMatrix(r, col);
  return out;
}

// The rows of list `g` on screen that, once painted, do not show the balls
// of their column 1 and a button in each of columns 2 to `lastCol`; ""
// when every row on screen shows them.
QString undrawnOnScreen(FlexGrid* g, int lastCol) {
  QCoreApplication::processEvents();  // the view follows the grid's last changes
  g->grab();                          // and is painted, as the user sees it
  QStringList rows;
  for (int r = g->topRow(); r < g->rows() && g->rowIsVisible(r); ++r) {
    bool drawn = cells(g->cellPicture(r, 1)) == shows(ballsOf(g->textMatrix(r, 1)));
    for (int c = 2; c <= lastCol; ++c) drawn = drawn && !g->cellPicture(r, c).isNull();
    if (!drawn) rows << QString::number(r);
  }
  return rows.join(',');
}

// The rows of `g` that hold a picture, as ranges: "3-7,9".
QString rowsWithPictures(FlexGrid* g) {
  const auto holds = [g](int r) {
    for (int c = 0; c < g->cols(); ++c)
      if (!g->cellPicture(r, c).isNull()) return true;
    return false;
  };
  QStringList ranges;
  for (int r = 0; r < g->rows(); ++r) {
    if (!holds(r)) continue;
    int last = r;
    while (last + 1 < g->rows() && holds(last + 1)) ++last;
    ranges << (last == r ? QString::number(r) : QStringLiteral("%1-%2").arg(r).arg(last));
    r = last;
  }
  return ranges.join(',');
}
}  // namespace

class TestFrmPrint : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;
  MsgAnswer answer_ = MsgAnswer::Yes;

  // The main window on the fixture with `game` current and the mark-card
  // window loaded with the hand-over `entries`.
  frmPRINT* open(int game, const QStringList& entries, const QMap<int, QList<QList<int>>>& fixture = draws()) {
    QFile::remove(drawdb::historyDatabasePath());
    if (!testsupport::startMainOn(dbPath_, fixture, game, QDate(2026, 12, 17))) return nullptr;
    handOver(entries);
    return windows::load<frmPRINT>();
  }

  void clickY(FlexGrid* g, int row, int col) {
    g->setRow(row);
    g->setCol(col);
  }

  // ---------------------------------------------------------------- every control, clicked

  // The window as every row of the table starts it: LOTO6 (or `game`) from
  // `entries`, combination rows 0 and 1 adopted, a saved chosen-number list
  // for draw 31 (and `moreLists` more, for draws 101, 102, ...; the panel open
  // when the row clicks in it), both printers set (names no system has, so
  // nothing reaches a printer), every question answered Yes / OK and the
  // previews captured.
  frmPRINT* openForClicks(int game, const QStringList& entries, bool panel, int moreLists = 0) {
    frmPRINT* w = open(game, entries);
    if (!w) return nullptr;
    Database db;
    QString error;
    if (!history::open(db, &error)) return nullptr;
    QList<int> listDraws{31};
    for (int d = 1; d <= moreLists; ++d) listDraws << 100 + d;
    for (int draw : listDraws)
      if (!history::saveChosen(db, draw, w->loadedBallCnt(), QStringLiteral("2,4,6,8,10,12,14"),
                               QDateTime::currentDateTime(), &error))
        return nullptr;
    db.close();
    Put_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET"), QStringLiteral("LumarixTestMark"));
    Put_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"), QStringLiteral("LumarixTestNormal"));
    for (ComboBox* c : {w->Combo1, w->Combo2})
      for (const char* name : {"LumarixTestMark", "LumarixTestNormal", "LumarixTestOther"})
        c->addItem(QString::fromLatin1(name));
    w->ADOPT_TICKET(0);
    w->ADOPT_TICKET(1);
    if (panel) w->Command8_Click();
    MsgBoxService::clearCalls();
    preview_.clear();
    MsgBoxService::setResponder(
        [](const MsgBoxCall& c) { return c.style.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::OK; });
    XlsReport::setPreviewHook([this](const QList<QImage>& pages, QSize size) {
      preview_ = QStringLiteral("%1 pages %2x%3").arg(pages.size()).arg(size.width()).arg(size.height());
    });
    return w;
  }

  // What a user sees of one side of the window, as a short text.
  QString observe(const QPointer<frmPRINT>& w, const QString& facet) const {
    if (facet == "mark-card window") return windows::isLoaded(Window::MarkCard) ? "loaded" : "unloaded";
    if (facet == "history window") {
      Form* h = windows::ifLoaded(Window::History);
      return h && h->isVisible() ? "shown" : "not shown";
    }
    if (facet == "message") {
      if (MsgBoxService::calls().isEmpty()) return QString();
      return MsgBoxService::calls().last().prompt.split(QRegularExpression("\r?\n")).first();
    }
    if (facet == "preview") return preview_;
    if (facet == "printers") return Get_INI("PRINTER", "MARKSHEET") + " / " + Get_INI("PRINTER", "DEFAULT");
    if (facet == "search") {
      QStringList typed;
      for (int k = 0; k < 7; ++k) typed << mainWindow()->Text1(k)->text();
      return typed.join(',');
    }
    if (!w) return QStringLiteral("(window gone)");
    if (facet == "purchase") return column(w->Y2, 1).join(" | ");
    if (facet == "purchase count") return w->Label3->caption();
    if (facet == "purchase undrawn") return undrawnOnScreen(w->Y2, 3);
    if (facet == "purchase pictures") return rowsWithPictures(w->Y2);
    if (facet == "combination top") return QString::number(w->Y1->topRow());
    if (facet == "combination undrawn") return undrawnOnScreen(w->Y1, 2);
    if (facet == "combination pictures") return rowsWithPictures(w->Y1);
    if (facet == "adopted") {
      QStringList rows;
      for (int r = 0; r < w->Y1->rows(); ++r)
        if (w->Y1->textMatrix(r, 2) == "1") rows << QString::number(r);
      return rows.join(',');
    }
    if (facet == "combinations") return QString::number(w->Y1->rows());
    if (facet == "chosen") {
      QStringList s1;
      for (int c = 0; c < 20 && !w->S1->textMatrix(0, c).isEmpty(); ++c) s1 << w->S1->textMatrix(0, c);
      return s1.join(',');
    }
    if (facet == "lit") {  // the chosen numbers shown highlighted (LOTO)
      QStringList lit;
      for (int c = 0; c < 20 && !w->S1->textMatrix(0, c).isEmpty(); ++c) {
        const int v = w->S1->textMatrix(0, c).toInt();
        if (cells(w->S1->cellPicture(0, c)) == shows({sprite::highlightedBall(v)})) lit << QString::number(v);
      }
      return lit.join(',');
    }
    if (facet == "highlighted") return w->Label2->caption();
    if (facet == "saved lists") return w->S2->isHidden() ? "hidden" : QString::number(w->S2->rows()) + " shown";
    if (facet == "saved top") return QString::number(w->S2->topRow());
    if (facet == "saved undrawn") return undrawnOnScreen(w->S2, 3);
    if (facet == "keyboard left") return QString::number(twips::left(w->VSF));
    if (facet == "on top") return windowservices::isKeptOnTop(w) ? "yes" : "no";
    if (facet == "buy type") {
      for (int i = 0; i < 3; ++i)
        if (w->Option1(i)->value()) return w->Option1(i)->accessibleName();
      return QString();
    }
    return QStringLiteral("(no facet %1)").arg(facet);
  }

  static QWidget* controlNamed(frmPRINT* w, const QString& name) {
    const QMap<QString, QWidget*> controls{{"Command1", w->Command1},
                                           {"Command2", w->Command2},
                                           {"Command3", w->Command3},
                                           {"Command4", w->Command4},
                                           {"Command5", w->Command5},
                                           {"Command6", w->Command6},
                                           {"Command7", w->Command7},
                                           {"Command8", w->Command8},
                                           {"Command9", w->Command9},
                                           {"Image13", w->Image13},
                                           {"Image18", w->Image18},
                                           {"Image19", w->Image19},
                                           {"Image20", w->Image20},
                                           {"Check1", w->Check1},
                                           {"Combo1", w->Combo1},
                                           {"Combo2", w->Combo2},
                                           {"Option1(0)", w->Option1(0)},
                                           {"Option1(2)", w->Option1(2)},
                                           {"S1", w->S1},
                                           {"VSF", w->VSF},
                                           {"Y1", w->Y1},
                                           {"Y2", w->Y2},
                                           {"S2", w->S2},
                                           {"window", w}};
    return controls.value(name);
  }

  QString preview_;

 private slots:
  // One row per control of the window: the real event on it and what only
  // that control's handler does. Swapping two handlers (two connect lines)
  // or leaving one out makes a row fail.
  void everyControl_data() {
    QTest::addColumn<QString>("control");
    // click, double click, double click across (the second click on the next
    // row), wheel down <n>, wheel up <n>, click <n> times on the top row, Shift
    // then click, pick <item>, close box
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("row");  // the grid cell clicked (grids only)
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("setup");        // beyond what openForClicks does (see setUpFor)
    QTest::addColumn<QStringList>("effects");  // "facet=what it shows after the event"
    const QString t0 = "1,2,3,4,5,6", t1 = "1,2,3,4,5,7", t5 = "1,2,3,4,7,8", t6 = "1,2,3,5,6,7";
    auto row = [](const char* name, const char* control, const char* event, int r, int c, const QStringList& effects,
                  int game = 1, const char* setup = "") {
      QTest::newRow(name) << QString(control) << QString(event) << r << c << game << QString(setup) << effects;
    };
    row("閉じる", "Command1", "click", -1, -1,
        {"mark-card window=unloaded", "message=第31回の予想番号を登録しました。"});
    row("close box", "window", "close box", -1, -1,
        {"mark-card window=unloaded", "message=第31回の予想番号を登録しました。"});
    row("組合せ", "Command2", "click", -1, -1, {"combinations=0", "message=選択数字が少ないです。"});
    row("反転", "Command4", "click", -1, -1, {"lit=1,2,3,4,5,6,7,8", "highlighted=8"});
    row("選択保存", "Command7", "click", -1, -1, {"message=第31回の予想選択番号を登録しました。"});
    row("選択履歴", "Command8", "click", -1, -1, {"saved lists=1 shown"});
    row("保存", "Command5", "click", -1, -1, {"message=第31回の予想番号を登録しました。", "mark-card window=loaded"});
    row("購入履歴", "Command6", "click", -1, -1, {"history window=shown"});
    row("印刷", "Command3", "click", -1, -1, {"preview=1 pages 400x700"});
    row("印刷 with Shift held", "Command3", "Shift then click", -1, -1, {"preview=", "message=印刷できませんでした。"});
    row("メモ印刷", "Command9", "click", -1, -1, {"preview=1 pages 800x700"});
    row("転送", "Image18", "click", -1, -1, {"adopted=" + range(0, 27).join(',')});
    row("購入リスト削除", "Image19", "click", -1, -1, {"purchase=", "adopted=", "message=予想を全て削除します。"});
    row("お任せ", "Image20", "click", -1, -1, {"message=適当に全組み合わせの中から５つ選びます。"});
    row("数字追加 tab", "Image13", "click", -1, -1, {"keyboard left=186"});
    row("常に最前面", "Check1", "click", -1, -1, {"on top=no"});
    row("印刷プリンタ", "Combo1", "pick LumarixTestOther", -1, -1, {"printers=LumarixTestOther / LumarixTestNormal"});
    row("通常プリンタ", "Combo2", "pick LumarixTestOther", -1, -1, {"printers=LumarixTestMark / LumarixTestOther"});
    // The Numbers buy types have no handler of their own: the printing reads them.
    row("ストレート", "Option1(0)", "click", -1, -1, {"buy type=ストレート"}, 4);
    row("セット", "Option1(2)", "click", -1, -1, {"buy type=セット"}, 4);
    row("key 9", "VSF", "click", 0, 8, {"chosen=1,2,3,4,5,6,7,8,9", "lit=9", "highlighted=1"});
    row("key 43", "VSF", "click", 4, 2, {"chosen=1,2,3,4,5,6,7,8,43", "lit=43", "highlighted=1"});
    row("chosen number 1", "S1", "click", 0, 0, {"chosen=1,2,3,4,5,6,7,8", "lit=1", "highlighted=1"});
    row("採用", "Y1", "click", 5, 2, {"purchase=" + QStringList{t0, t1, t5}.join(" | "), "adopted=0,1,5"});
    row("採用 double click", "Y1", "double click", 5, 2,
        {"purchase=" + QStringList{t0, t1, t5}.join(" | "), "adopted=0,1,5"});
    // The first click adopts row 5; the second, a pixel below the border, is
    // a double-click on row 6 (and no click): its handler adopts row 6.
    row("採用 double click across two rows", "Y1", "double click across", 5, 2,
        {"purchase=" + QStringList{t0, t1, t5, t6}.join(" | "), "adopted=0,1,5,6"});
    row("削除", "Y2", "click", 0, 2, {"purchase=" + t1, "adopted=1"});
    // At the end of the list each delete brings the row above the screen in,
    // with no scroll: at last row 12, whose pictures the grid dropped at the
    // scroll to the end (it lay more than two screens away), drawn again
    // before it shows. Rows 0 to 11 hold no pictures meanwhile.
    row("削除 at the end of a long list", "Y2", "click 11 times on the top row", -1, 2,
        {"purchase count=17", "purchase undrawn=", "purchase pictures=12-16"}, 1,
        "every combination adopted, the list at its end");
    // Far down a long combination list (12 numbers, 924 rows) the pictures of
    // the first screen were dropped (a list with a row painter drops those of
    // rows far off at a scroll); the wheel brings it back drawn again, and the
    // rows more than two screens below hold none.
    row("combination list scrolled back", "Y1", "wheel up 20", -1, -1,
        {"combination top=0", "combination undrawn=", "combination pictures=0-29"}, 1,
        "12 numbers chosen, the combination list far down");
    row("確認", "Y2", "click", 1, 3, {"search=1,2,3,4,5,7,"});
    row("saved list 採用", "S2", "click", 0, 2,
        {"chosen=2,4,6,8,10,12,14", "saved lists=hidden", "purchase=", "combinations=7"});
    row("saved list 削除", "S2", "click", 0, 3,
        {"saved lists=0 shown", "message=第31回の予想選択番号を削除しますか。"});
    // The panel draws its first 16 rows when it opens; the rows scrolled
    // into view are drawn after the scroll.
    row("saved lists scrolled", "S2", "wheel down 10", -1, -1, {"saved top=26", "saved undrawn="}, 1,
        "40 more saved lists");
  }

  // What a row of everyControl sets up beyond openForClicks, in the shown window.
  void setUpFor(frmPRINT* w, const QString& setup) {
    if (setup == "every combination adopted, the list at its end") {
      for (int r = 2; r < w->Y1->rows(); ++r) w->ADOPT_TICKET(r);
      testsupport::turnWheelOn(w->Y2, w->Y2->rows());
      QVERIFY(w->Y2->rowIsVisible(w->Y2->rows() - 1));
    } else if (setup == "12 numbers chosen, the combination list far down") {
      QCOMPARE(w->Y1->rows(), 924);
      testsupport::turnWheelOn(w->Y1, 20);
      QVERIFY(!w->Y1->rowIsVisible(0));
    } else {
      QVERIFY2(setup.isEmpty() || setup == "40 more saved lists", qPrintable(setup));
    }
  }
  void everyControl() {
    QFETCH(QString, control);
    QFETCH(QString, event);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, game);
    QFETCH(QString, setup);
    QFETCH(QStringList, effects);
    windows::provide<frmHISTRY>();
    const QStringList entries = setup.startsWith("12 numbers chosen") ? range(1, 12)
                                : game == 1                           ? range(1, 8)
                                                                      : QStringList{"1", "12", "23"};
    QPointer<frmPRINT> w = openForClicks(game, entries, control == "S2", setup == "40 more saved lists" ? 40 : 0);
    QVERIFY(w);
    QVERIFY(testsupport::showActive(w));
    setUpFor(w, setup);
    if (QTest::currentTestFailed()) return;
    QWidget* target = controlNamed(w, control);
    QVERIFY2(target, qPrintable(control));
    // The event changes what the window shows: not every effect is there before it.
    QVERIFY(std::any_of(effects.begin(), effects.end(), [&](const QString& e) {
      return e.section('=', 0, 0) + '=' + observe(w, e.section('=', 0, 0)) != e;
    }));

    static const QRegularExpression clicksOnTop("^click (\\d+) times on the top row$");
    if (auto* grid = qobject_cast<FlexGrid*>(target)) {
      if (event.startsWith("wheel down ")) {
        testsupport::turnWheelOn(grid, event.mid(11).toInt());
      } else if (event.startsWith("wheel up ")) {
        testsupport::turnWheelOn(grid, -event.mid(9).toInt());
      } else if (const QRegularExpressionMatch m = clicksOnTop.match(event); m.hasMatch()) {
        for (int i = 0; i < m.captured(1).toInt(); ++i)
          QVERIFY2(testsupport::clickCell(grid, grid->topRow(), col), "the cell is not on screen");
      } else {
        QVERIFY(event == "click" || event == "double click" || event == "double click across");
        const bool onScreen = event == "click"          ? testsupport::clickCell(grid, row, col)
                              : event == "double click" ? testsupport::doubleClickCell(grid, row, col)
                                                        : testsupport::doubleClickAcross(grid, row, col);
        QVERIFY2(onScreen, "the cell is not on screen");
      }
    } else if (event == "click") {
      QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    } else if (event == "Shift then click") {
      target->setFocus();
      QTRY_VERIFY_WITH_TIMEOUT(target->hasFocus(), testsupport::kWaitMs);
      QTest::keyClick(target, Qt::Key_Shift);
      QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    } else if (event.startsWith("pick ")) {
      auto* combo = qobject_cast<ComboBox*>(target);
      QVERIFY(combo);
      const int item = combo->findText(event.mid(5));
      QVERIFY(item >= 0);
      combo->showPopup();
      QAbstractItemView* list = combo->view();
      QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), testsupport::kWaitMs);
      const QModelIndex entry = list->model()->index(item, 0);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
      QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), testsupport::kWaitMs);
    } else if (event == "close box") {
      w->close();
    } else {
      QFAIL(qPrintable(QStringLiteral("no event %1").arg(event)));
    }

    for (const QString& e : effects) {
      const QString facet = e.section('=', 0, 0);
      QCOMPARE(facet + '=' + observe(w, facet), e);
    }
  }

  void initTestCase() { dbPath_ = testsupport::useDataFolder(dir_.path()); }
  void setUp() override {
    answer_ = MsgAnswer::Yes;
    windows::provide<frmMAIN>();
    windows::provide<frmPRINT>();
    MsgBoxService::setResponder([this](const MsgBoxCall&) { return answer_; });
  }

  void takesTheHandOver_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("label2");
    QTest::addColumn<bool>("red");
    QTest::newRow("repeat after repeat") << QStringList{"3", "3", "5", "6", "7", "8", "9"}
                                         << QStringList{"3", "5", "6", "7", "8", "9"} << "6" << false;
    QTest::newRow("25 numbers: the first 20") << range(1, 25) << range(1, 20) << "20" << true;
    QTest::newRow("14 white") << range(1, 14) << range(1, 14) << "14" << false;
    QTest::newRow("15 red") << range(1, 15) << range(1, 15) << "15" << true;
    QTest::newRow("outside the game skipped") << QStringList{"0", "44", "abc", "1", "2", "3", "4", "5", "6"}
                                              << range(1, 6) << "6" << false;
  }
  void takesTheHandOver() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, chosen);
    QFETCH(QString, label2);
    QFETCH(bool, red);
    frmPRINT* w = open(1, entries);
    QVERIFY(w);
    QStringList s1;
    for (int c = 0; c < 20 && !w->S1->textMatrix(0, c).isEmpty(); ++c) s1 << w->S1->textMatrix(0, c);
    QCOMPARE(s1, chosen);
    QCOMPARE(w->Label2->caption(), label2);
    QCOMPARE(w->Label2->palette().color(QPalette::WindowText) == QColor(Qt::red), red);
    for (const QString& v : chosen) QCOMPARE(w->USE_FLG[size_t(v.toInt())], 1);
    QCOMPARE(cells(w->S1->cellPicture(0, 0)), shows({sprite::ball(chosen[0].toInt())}));
    QCOMPARE(int(FROM_MAIN), 0);
    QCOMPARE(w->Label4->caption(), QStringLiteral("31"));
    QCOMPARE(w->Label3->caption(), QStringLiteral("0"));
    // Every combination of the chosen numbers, in list order.
    const qint64 count = qint64(markcard::combinationCount(int(chosen.size()), 6));
    QCOMPARE(w->Y1->rows(), int(count));
    QCOMPARE(w->Label1->caption(), numbers::groupedCount(count));
    QCOMPARE(w->Y1->textMatrix(0, 1), QStringList(chosen.mid(0, 6)).join(','));
    QCOMPARE(w->Y1->textMatrix(0, 0), QStringLiteral("1"));
  }

  void fromTheMainWindowStartsEmpty() {
    QVERIFY(open(1, range(1, 8)));
    windows::load<frmPRINT>()->unload();
    FROM_MAIN = TRUE_FLG;
    mainWindow()->Command5_Click();
    frmPRINT* w = windows::ifLoaded<frmPRINT>();
    QVERIFY(w && w->isVisible());
    QVERIFY(w->S1->textMatrix(0, 0).isEmpty());
    QCOMPARE(w->Y1->rows(), 0);
    QCOMPARE(w->Label2->caption(), QStringLiteral("0"));
    QVERIFY(MsgBoxService::calls().isEmpty());
    QCOMPARE(int(FROM_MAIN), 0);
  }

  void tooFewNumbers() {
    frmPRINT* w = open(2, QStringList{"1", "2"});  // MiniLOTO needs five
    QVERIFY(w);
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].prompt, QStringLiteral("選択数字が少ないです。"));
    QCOMPARE(w->Y1->rows(), 0);
    QCOMPARE(w->Label1->caption(), QString());
  }

  // Adopting puts a ticket into the purchase list once and greys its button;
  // deleting renumbers and makes it adoptable again.
  void adoptAndDelete() {
    frmPRINT* w = open(1, range(1, 8));  // 28 combinations
    QVERIFY(w);
    for (int r : {0, 3, 3, 5}) {
      clickY(w->Y1, r, 2);
      w->Y1_Click();
    }
    QCOMPARE(w->Y2->rows(), 3);
    QCOMPARE(w->Y2->cols(), 4);
    QCOMPARE(column(w->Y2, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(w->Y2->textMatrix(1, 1), w->Y1->textMatrix(3, 1));
    QCOMPARE(w->Label3->caption(), QStringLiteral("3"));
    QCOMPARE(w->Y1->textMatrix(3, 2), QStringLiteral("1"));
    QCOMPARE(cells(w->Y1->cellPicture(3, 2)), shows({sprite::buttonAdoptUsed}));
    QCOMPARE(cells(w->Y2->cellPicture(0, 2)), shows({sprite::buttonDelete}));
    QCOMPARE(cells(w->Y2->cellPicture(0, 3)), shows({sprite::buttonCheck}));
    QCOMPARE(cells(w->Y2->cellPicture(0, 1)), shows({sprite::ball(1), sprite::ball(2), sprite::ball(3), sprite::ball(4), sprite::ball(5), sprite::ball(6)}));
    clickY(w->Y1, 7, 1);  // the ticket column adopts nothing
    w->Y1_Click();
    QCOMPARE(w->Y2->rows(), 3);

    clickY(w->Y2, 1, 2);
    w->Y2_Click();
    QCOMPARE(column(w->Y2, 0), (QStringList{"1", "2"}));
    QCOMPARE(w->Label3->caption(), QStringLiteral("2"));
    QCOMPARE(w->Y1->textMatrix(3, 2), QStringLiteral("0"));
    QCOMPARE(cells(w->Y1->cellPicture(3, 2)), shows({sprite::buttonAdopt}));
    QCOMPARE(w->Y2->row(), 0);
    clickY(w->Y1, 3, 2);
    w->Y1_Click();
    QCOMPARE(w->Y2->textMatrix(2, 1), w->Y1->textMatrix(3, 1));
    QCOMPARE(w->Y2->textMatrix(2, 0), QStringLiteral("3"));

    // The whole list: No keeps it, Yes empties it and frees every row.
    answer_ = MsgAnswer::No;
    w->Image19_Click();
    QCOMPARE(w->Y2->rows(), 3);
    answer_ = MsgAnswer::Yes;
    w->Image19_Click();
    QCOMPARE(w->Y2->rows(), 0);
    QCOMPARE(w->Label3->caption(), QStringLiteral("0"));
    QCOMPARE(w->Y1->textMatrix(20, 2), QStringLiteral("0"));
  }

  // The bulk transfer looks at the first 1,000 combinations only.
  void bulkTransfer_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<int>("combinations");
    QTest::addColumn<int>("moved");
    QTest::newRow("1001 rows: the last stays") << QStringList{} << 1001 << 1000;
    QTest::newRow("924 rows: all") << range(1, 12) << 924 << 924;
  }
  void bulkTransfer() {
    QFETCH(QStringList, chosen);
    QFETCH(int, combinations);
    QFETCH(int, moved);
    frmPRINT* w = open(1, chosen.isEmpty() ? range(1, 14) : chosen);  // 14 choose 6 = 3003
    QVERIFY(w);
    if (chosen.isEmpty()) w->Y1->setRows(combinations);
    QCOMPARE(w->Y1->rows(), combinations);
    clickY(w->Y1, 1, 2);
    w->Y1_Click();  // one adopted before
    w->Image18_Click();
    QCOMPARE(w->Y2->rows(), moved);
    QCOMPARE(w->Label3->caption(), numbers::groupedCount(moved));
    QCOMPARE(w->Y2->textMatrix(0, 1), w->Y1->textMatrix(1, 1));
    QCOMPARE(w->Y2->textMatrix(1, 1), w->Y1->textMatrix(0, 1));
    QCOMPARE(w->Y2->textMatrix(moved - 1, 0), QString::number(moved));
    QCOMPARE(w->Y1->textMatrix(moved - 1, 2), QStringLiteral("1"));
    if (combinations > 1000) QCOMPARE(w->Y1->textMatrix(1000, 2), QString());
    w->Image18_Click();  // nothing more
    QCOMPARE(w->Y2->rows(), moved);
  }

  // LOTO7: every new purchase row on screen shows its balls and buttons
  // when the transfer ends; the rows below get them when scrolled to.
  void bulkTransferDrawsTheRowsOnScreen() {
    frmPRINT* w = open(0, range(1, 20));
    QVERIFY(w);
    w->show();
    for (int r : {1, 3}) {
      clickY(w->Y1, r, 2);
      w->Y1_Click();
    }
    QTest::mouseClick(w->Image18, Qt::LeftButton);
    QCOMPARE(w->Y2->rows(), 1000);
    const auto drawn = [w](int r) {
      return cells(w->Y2->cellPicture(r, 1)) == shows(ballsOf(w->Y2->textMatrix(r, 1))) &&
             cells(w->Y2->cellPicture(r, 2)) == shows({sprite::buttonDelete}) &&
             cells(w->Y2->cellPicture(r, 3)) == shows({sprite::buttonCheck});
    };
    QVERIFY(w->Y2->rowIsVisible(2));
    int onScreen = 0;
    for (int r = 0; r < w->Y2->rows(); ++r) {
      const bool visible = w->Y2->rowIsVisible(r);
      onScreen += visible ? 1 : 0;
      QVERIFY2(drawn(r) == visible, qPrintable(QStringLiteral("row %1").arg(r)));
    }
    QVERIFY(onScreen >= 3);
    QCOMPARE(cells(w->Y2->cellPicture(2, 1)), cells(w->Y1->cellPicture(0, 1)));
    w->Y2->setTopRow(500);
    QVERIFY(drawn(500));
    QCOMPARE(cells(w->Y1->cellPicture(999, 2)), shows({sprite::buttonAdoptUsed}));
  }

  // LOTO7 from 20 numbers: 77,520 rows, every running number shown whole
  // in the 500-twip column, all in one font size (that of the widest).
  void runningNumbersAreShownWhole() {
    frmPRINT* w = open(0, range(1, 20));
    QVERIFY(w);
    FlexGrid* g = w->Y1;
    QCOMPARE(g->rows(), 77520);
    QCOMPARE(g->colWidth(0), 500);
    const QRect cell(0, 0, twips::toPx(g->colWidth(0)), twips::toPx(g->rowHeight(0)));
    QList<QFont> fonts;
    for (int r : {0, 998, 9998, 9999, 77519}) {
      testsupport::TextRecorder device(100, 50);
      {
        QPainter p(&device);
        g->paintCell(p, cell, r, 0);
      }
      QCOMPARE(device.texts().size(), 1);
      const testsupport::PaintedText& shown = device.texts().first();
      QCOMPARE(shown.text, QString::number(r + 1));
      QVERIFY2(shown.box.left() >= cell.left() && shown.box.right() <= cell.right(),
               qPrintable(QStringLiteral("row %1: %2..%3").arg(r).arg(shown.box.left()).arg(shown.box.right())));
      fonts << shown.font;
    }
    for (const QFont& f : fonts) QCOMPARE(f, fonts.last());
    // The combinations beside them keep their own column's font.
    QVERIFY(!g->colFitNumbers(1));
  }

  // Marks off the card are named for the first ten tickets, then counted,
  // so that the question's buttons stay on the screen.
  void marksOffTheCardNamedShortly() {
    frmPRINT* w = open(1, {"1", "2", "3", "4", "5", "6", "7", "10"});  // 28 tickets, 21 with a ten
    QVERIFY(w);
    w->Image18_Click();
    QCOMPARE(w->Y2->rows(), 28);
    Put_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET"), QStringLiteral("LumarixTestMark"));
    Put_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"), QStringLiteral("LumarixTestNormal"));
    answer_ = MsgAnswer::Cancel;
    MsgBoxService::setResponder(
        [](const MsgBoxCall& c) { return c.title == "大量印刷の確認" ? MsgAnswer::OK : MsgAnswer::Cancel; });
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    const QStringList lines = MsgBoxService::calls().last().prompt.split("\r\n");
    QVERIFY2(lines.first().startsWith("次の数字はマークカードの外にかかるため"), qPrintable(lines.first()));
    QCOMPARE(lines.size(), 1 + 10 + 1 + 2);
    QCOMPARE(lines[1], QStringLiteral("3口目 (1,2,3,4,5,10): 10"));
    QCOMPARE(lines[11], QStringLiteral("ほか11口"));
    QCOMPARE(lines.last(), QStringLiteral("印刷しますか。"));
  }

  void randomPickAddsAtMostFive() {
    markcard::seedPickGenerator(7);
    frmPRINT* w = open(1, range(1, 9));  // 84 combinations
    QVERIFY(w);
    answer_ = MsgAnswer::Cancel;
    w->Image20_Click();
    QCOMPARE(w->Y2->rows(), 0);
    answer_ = MsgAnswer::OK;
    w->Image20_Click();
    const int first = w->Y2->rows();
    QVERIFY(first >= 1 && first <= 5);
    QCOMPARE(MsgBoxService::calls().last().prompt.split("\r\n").size(), 6);
    w->Image20_Click();
    QVERIFY(w->Y2->rows() >= first && w->Y2->rows() <= first + 5);
    const QStringList tickets = column(w->Y2, 1);
    QCOMPARE(QSet<QString>(tickets.begin(), tickets.end()).size(), tickets.size());
    for (int r = 0; r < w->Y2->rows(); ++r)
      QCOMPARE(w->Y1->textMatrix(w->Y1->findRow(w->Y2->textMatrix(r, 1), 1, 0), 2), QStringLiteral("1"));
  }

  // Keys added through the keyboard come highlighted, in ascending order.
  void keyboard() {
    frmPRINT* w = open(1, QStringList{"25", "3", "12"});
    QVERIFY(w);
    QCOMPARE(w->VSF->textMatrix(0, 2), QString());       // key 3 used
    QCOMPARE(cells(w->VSF->cellPicture(0, 2)), shows({sprite::usedKey(3)}));
    QCOMPARE(w->VSF->textMatrix(0, 6), QStringLiteral("7"));
    QCOMPARE(w->VSF->textMatrix(4, 3), QString());       // LOTO6 has no key 44
    clickY(w->VSF, 0, 6);
    w->VSF_Click();
    QStringList s1;
    for (int c = 0; c < 4; ++c) s1 << w->S1->textMatrix(0, c);
    QCOMPARE(s1, (QStringList{"3", "7", "12", "25"}));
    QCOMPARE(cells(w->S1->cellPicture(0, 1)), shows({sprite::highlightedBall(7)}));
    QCOMPARE(w->Label2->caption(), QStringLiteral("1"));
    w->VSF_Click();  // the key is used now
    QCOMPARE(w->S1->textMatrix(0, 4), QString());
    // A full holder takes no more.
    for (int k = 1; k <= 43 && w->S1->textMatrix(0, 19).isEmpty(); ++k) {
      clickY(w->VSF, (k - 1) / 10, (k - 1) % 10);
      w->VSF_Click();
    }
    QCOMPARE(w->S1->textMatrix(0, 19).isEmpty(), false);
    clickY(w->VSF, 4, 2);  // key 43, still free
    w->VSF_Click();
    QCOMPARE(w->VSF->textMatrix(4, 2), QStringLiteral("43"));
    // Inverting twice restores the highlights; combinations of the highlighted ones.
    w->Command4_Click();
    w->Command4_Click();
    QCOMPARE(w->Label2->caption(), QStringLiteral("17"));
    w->Command2_Click();
    QCOMPARE(w->Y1->rows(), int(markcard::combinationCount(17, 6)));
    QCOMPARE(int(w->SEL_ONLY_FLG), 0);
    // The tab slides the keyboard in and back.
    w->Image13_Click();
    QCOMPARE(twips::left(w->VSF), 186);
    w->Image13_Click();
    QCOMPARE(twips::left(w->VSF), -3150);
  }

  // Saving the purchase list and the chosen numbers; the panel lists,
  // loads and deletes the saved lists.
  void savingAndTheSavedListsPanel() {
    frmPRINT* w = open(1, range(1, 7));
    QVERIFY(w);
    for (int r : {0, 1}) {
      clickY(w->Y1, r, 2);
      w->Y1_Click();
    }
    w->Command5_Click();
    QCOMPARE(MsgBoxService::calls().last().prompt, QStringLiteral("第31回の予想番号を登録しました。"));
    Database db;
    QString error;
    QVERIFY(history::open(db, &error));
    std::vector<history::SavedRow> rows;
    QVERIFY(history::listTickets(db, 6, &rows, &error));
    QCOMPARE(int(rows.size()), 2);
    db.close();

    w->Command7_Click();
    QCOMPARE(MsgBoxService::calls().last().prompt, QStringLiteral("第31回の予想選択番号を登録しました。"));
    w->Command8_Click();
    QVERIFY(!w->S2->isHidden());
    QCOMPARE(w->S2->rows(), 1);
    QCOMPARE(w->S2->textMatrix(0, 1), range(1, 7).join(','));
    QCOMPARE(cells(w->S2->cellPicture(0, 2)), shows({sprite::buttonAdopt}));
    w->Command8_Click();
    QVERIFY(w->S2->isHidden());
    w->Command8_Click();

    // Loading a list takes it even with FROM_MAIN left set, and empties the purchase list.
    FROM_MAIN = TRUE_FLG;
    clickY(w->S2, 0, 2);
    w->S2_Click();
    QVERIFY(w->S2->isHidden());
    QCOMPARE(w->S1->textMatrix(0, 6), QStringLiteral("7"));
    QCOMPARE(w->Y2->rows(), 0);
    QCOMPARE(w->Y1->rows(), 7);

    // Deleting: No keeps it, Yes removes it and refills the shown panel.
    w->Command8_Click();
    answer_ = MsgAnswer::No;
    clickY(w->S2, 0, 3);
    w->S2_Click();
    QCOMPARE(w->S2->rows(), 1);
    answer_ = MsgAnswer::Yes;
    w->S2_Click();
    QVERIFY(!w->S2->isHidden());
    QCOMPARE(w->S2->rows(), 0);
  }

  // The newest draw has the largest draw number there can be: the window
  // names no next draw, and both saves say why they cannot file the numbers
  // under one and store nothing.
  void theLargestDrawNumberHasNoNextDraw() {
    QMap<int, QList<QList<int>>> fixture = draws();
    fixture[1] << QList<int>{INT_MAX, 1, 2, 3, 4, 5, 6, 7};
    frmPRINT* w = open(1, range(1, 7), fixture);
    QVERIFY(w);
    QCOMPARE(w->Label4->caption(), QString());
    QVERIFY(MsgBoxService::calls().isEmpty());
    w->ADOPT_TICKET(0);
    QVERIFY(testsupport::showActive(w));
    for (PictureButton* save : {w->Command5, w->Command7}) {
      MsgBoxService::clearCalls();
      QTest::mouseClick(save, Qt::LeftButton);
      QCOMPARE(MsgBoxService::calls().size(), 1);
      QCOMPARE(MsgBoxService::calls()[0].prompt, QStringLiteral("第2147483647回の次の回数はないため保存できません。"));
      QCOMPARE(MsgBoxService::calls()[0].title, QStringLiteral("マークカード印刷"));
    }
    Database db;
    QString error;
    QVERIFY(history::open(db, &error));
    std::vector<history::SavedRow> rows;
    QVERIFY(history::listTickets(db, 6, &rows, &error));
    QCOMPARE(int(rows.size()), 0);
    QVERIFY(history::listChosen(db, 6, &rows, &error));
    QCOMPARE(int(rows.size()), 0);
  }

  // Both ways out offer to save a purchase list; a failed save keeps the window.
  void closingOffersTheSave() {
    frmPRINT* w = open(1, range(1, 7));
    QVERIFY(w);
    clickY(w->Y1, 0, 2);
    w->Y1_Click();
    answer_ = MsgAnswer::No;
    w->Command1_Click();
    QVERIFY(!windows::isLoaded(Window::MarkCard));
    QCOMPARE(MsgBoxService::calls().last().title, QStringLiteral("予想の保存"));

    w = open(1, range(1, 7));
    clickY(w->Y1, 0, 2);
    w->Y1_Click();
    // The history file cannot be made: the save fails, the window stays.
    QFile::remove(drawdb::historyDatabasePath());
    QDir().mkpath(drawdb::historyDatabasePath());
    answer_ = MsgAnswer::Yes;
    w->close();  // the title bar's close box
    QVERIFY(windows::isLoaded(Window::MarkCard));
    QCOMPARE(w->Y2->rows(), 1);
    QDir().rmdir(drawdb::historyDatabasePath());
    w->close();
    QVERIFY(!windows::isLoaded(Window::MarkCard));
    QCOMPARE(MsgBoxService::calls().last().prompt, QStringLiteral("第31回の予想番号を登録しました。"));
  }

  void refusesAfterTheGameChanged() {
    frmPRINT* w = open(1, range(1, 7));
    QVERIFY(w);
    mainWindow()->Option1(4)->setValue(true);  // Numbers3 now
    clickY(w->Y1, 0, 2);
    w->Y1_Click();
    QCOMPARE(w->Y2->rows(), 0);
    QVERIFY(MsgBoxService::calls().last().prompt.startsWith(QStringLiteral("ゲームが切り替わっています。")));
  }
};

QTEST_MAIN(TestFrmPrint)
#include "tst_frm_print.moc"
