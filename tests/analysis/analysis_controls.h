#pragma once

// The table of the analysis window's controls, shared by the programs that
// each run a part of it (tst_frm_analize_controls_*.cpp): every control of
// the window as a user works it, on LOTO7 unless a row says another game, one
// row per control with the event a user sends and the effect that only that
// control's handler has, so that two controls' handlers swapped, or one left
// out, fail a row. Leaving the last-draw box is
// lastDrawTakesEffectOnlyFromTheList in tst_frm_analize.cpp.

#include <QLineEdit>
#include <functional>

#include "base/analysis.h"
#include "interval/frm_forecast.h"
#include "platform/windowservices.h"
#include "analysis_fixture.h"

// A row of the table of controls: what comes before the event, the event a
// user sends, and whether the window shows the effect.
using AnalysisStep = std::function<void(frmANALIZE*)>;
using AnalysisEffect = std::function<bool(frmANALIZE*)>;
Q_DECLARE_METATYPE(AnalysisStep)
Q_DECLARE_METATYPE(AnalysisEffect)

namespace analysistest {
using testsupport::clickOn;
// Every text of a grid, to see that a handler drew it again differently.
inline QString texts(const FlexGrid* g) {
  QStringList out;
  for (int r = 0; r < g->rows(); ++r)
    for (int c = 0; c < g->cols(); ++c) out << g->textMatrix(r, c);
  return out.join(',');
}
// What a row's preparation saw, for its effect to compare with.
inline QString& before() {
  static QString seen;
  return seen;
}
// Text typed over the whole text of a combo box's edit part.
inline void typeInto(ComboBox* box, const QString& text) {
  QLineEdit* edit = box->lineEdit();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}
// A press at `from` in `w`, a move by `by` with the button held, and the release.
inline void drag(QWidget* w, const QPoint& from, const QPoint& by) {
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  QTest::mouseMove(w, from + by);
  QTest::mouseRelease(w, Qt::LeftButton, {}, from + by);
}
}  // namespace analysistest

// The parts of the table, one to a program.
enum class ControlRows {
  Tables,  // per position: the highlighter, the pushpin and the candidates
  Parity,  // per position: Even, Odd and Free
  Change,  // per position: Hight, Low and Same
  Panel,   // the buttons, lists and charts of the rest of the window
};

class AnalysisControlsTest : public AnalysisTest {
 protected:
  // The rows of the table that are `which`.
  void controlRows(ControlRows which) {
    using namespace analysistest;
    QTest::addColumn<int>("game");
    QTest::addColumn<AnalysisStep>("prepare");
    QTest::addColumn<AnalysisStep>("act");
    QTest::addColumn<AnalysisEffect>("effect");
    const AnalysisStep none;
    const AnalysisStep chart = [](frmANALIZE* w) {
      w->Command6_Click();
      before() = texts(w->VSF_A);
    };
    const AnalysisStep digits = [](frmANALIZE* w) { before() = texts(w->VSF_C); };
    for (int k = 1; k <= 7; ++k) {
      const forecast::RowButtons b = forecast::rowButtons(k);
      if (which == ControlRows::Tables) {
        // The highlighter of this position alone.
        QTest::newRow(qPrintable(QStringLiteral("table %1").arg(k)))
            << 0 << none << AnalysisStep([k](frmANALIZE* w) { testsupport::clickCell(w->tableGrid(k), 2, 16); })
            << AnalysisEffect([k](frmANALIZE* w) {
                 return w->TOUSEN_FLG[size_t(k - 1)][2][16] == 1 && w->TOUSEN_FLG[size_t(k % 7)][2][16] == 0;
               });
        QTest::newRow(qPrintable(QStringLiteral("pushpin %1").arg(k)))
            << 0 << none << AnalysisStep([k](frmANALIZE* w) { QTest::mouseClick(w->Check2(k - 1), Qt::LeftButton); })
            << AnalysisEffect([k](frmANALIZE* w) {
                 for (int i = 0; i < 7; ++i)
                   if (w->Check2(i)->value() != (i == k - 1 ? 1 : 0)) return false;
                 return w->LOCK_MODE[size_t(k - 1)] == 2;
               });
        // The first candidate of the even numbers picked.
        QTest::newRow(qPrintable(QStringLiteral("candidates %1").arg(k)))
            << 0 << AnalysisStep([b](frmANALIZE* w) { w->Option2(b.even)->setValue(true); })
            << AnalysisStep([k](frmANALIZE* w) { testsupport::clickCell(w->Y[size_t(k - 1)], 0, 6); })
            << AnalysisEffect([k](frmANALIZE* w) {
                 const QString first = w->Y[size_t(k - 1)]->textMatrix(0, 0);
                 return !first.isEmpty() && w->YOSO_NUM[size_t(k)][0] == first.toInt() &&
                        !w->S[size_t(k - 1)]->cellPicture(0, 6).isNull();
               });
      }
      // The next-draw cell shows the choice and the candidates follow it;
      // Free and Same start on, so another choice comes before them.
      const auto choice = [](ControlArray<OptionButton> frmANALIZE::*group, int button) {
        return AnalysisStep([group, button](frmANALIZE* w) { QTest::mouseClick((w->*group)(button), Qt::LeftButton); });
      };
      const auto shows = [k](std::array<int, 8> frmANALIZE::*sel, int value, const QList<SpriteCell>& mark,
                             int tables) {
        return AnalysisEffect([k, sel, value, mark, tables](frmANALIZE* w) {
          return (w->*sel)[size_t(k)] == value && next(w, k) == testsupport::expectedCells(mark) &&
                 w->HYO_MODE == tables && w->Y[size_t(k - 1)]->textMatrix(0, 0) != QString();
        });
      };
      const auto press = [](ControlArray<OptionButton> frmANALIZE::*group, int button) {
        return AnalysisStep([group, button](frmANALIZE* w) { (w->*group)(button)->setValue(true); });
      };
      if (which == ControlRows::Parity) {
        QTest::newRow(qPrintable(QStringLiteral("Even %1").arg(k)))
            << 0 << none << choice(&frmANALIZE::Option2, b.even)
            << shows(&frmANALIZE::GUUKI_SEL, forecast::Even, {sprite::markEven}, 2);
        QTest::newRow(qPrintable(QStringLiteral("Odd %1").arg(k)))
            << 0 << none << choice(&frmANALIZE::Option2, b.odd)
            << shows(&frmANALIZE::GUUKI_SEL, forecast::Odd, {sprite::markOdd}, 2);
        QTest::newRow(qPrintable(QStringLiteral("Free %1").arg(k)))
            << 0 << press(&frmANALIZE::Option2, b.even) << choice(&frmANALIZE::Option2, b.free)
            << shows(&frmANALIZE::GUUKI_SEL, forecast::FreeParity, {}, 2);
      }
      if (which == ControlRows::Change) {
        QTest::newRow(qPrintable(QStringLiteral("Hight %1").arg(k)))
            << 0 << none << choice(&frmANALIZE::Option3, b.high)
            << shows(&frmANALIZE::ZOUGEN_SEL, forecast::High, {sprite::markHigh}, 1);
        QTest::newRow(qPrintable(QStringLiteral("Low %1").arg(k)))
            << 0 << none << choice(&frmANALIZE::Option3, b.low)
            << shows(&frmANALIZE::ZOUGEN_SEL, forecast::Low, {sprite::markLow}, 1);
        QTest::newRow(qPrintable(QStringLiteral("Same %1").arg(k)))
            << 0 << press(&frmANALIZE::Option3, b.high) << choice(&frmANALIZE::Option3, b.same)
            << shows(&frmANALIZE::ZOUGEN_SEL, forecast::Same, {sprite::markSame}, 1);
      }
    }
    if (which != ControlRows::Panel) return;
    QTest::newRow("閉じる") << 0 << none << clickOn(&frmANALIZE::Command1)
                            << AnalysisEffect([](frmANALIZE*) { return !windows::isLoaded(Window::Analysis); });
    QTest::newRow("game: a pick in the list")
        << 0 << none << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo2, 3); })
        << AnalysisEffect([](frmANALIZE* w) { return BALL_CNT == 4 && !w->VSF_C->isHidden(); });
    QTest::newRow("回数: a pick in the list")
        << 0 << none << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo1, 10); })
        << AnalysisEffect([](frmANALIZE* w) { return w->appliedDraw() == 120; });
    QTest::newRow("ロト相性表") << 0 << none << clickOn(&frmANALIZE::Command6) << AnalysisEffect([](frmANALIZE* w) {
      return !w->VSF_A->isHidden() && !w->Frame17->isHidden();
    });
    QTest::newRow("高/低") << 0 << none
                           << AnalysisStep([](frmANALIZE* w) { QTest::mouseClick(w->Option1(0), Qt::LeftButton); })
                           << AnalysisEffect([](frmANALIZE* w) {
                                return w->HYO_MODE == 1 && w->rowKind(1) == analysis::TableKind::RiseFall;
                              });
    QTest::newRow("偶/奇") << 0 << AnalysisStep([](frmANALIZE* w) { w->Option1(2)->setValue(true); })
                           << AnalysisStep([](frmANALIZE* w) { QTest::mouseClick(w->Option1(1), Qt::LeftButton); })
                           << AnalysisEffect([](frmANALIZE* w) {
                                return w->HYO_MODE == 2 && w->rowKind(1) == analysis::TableKind::EvenOdd;
                              });
    QTest::newRow("数字") << 0 << none
                          << AnalysisStep([](frmANALIZE* w) { QTest::mouseClick(w->Option1(2), Qt::LeftButton); })
                          << AnalysisEffect([](frmANALIZE* w) {
                               return w->HYO_MODE == 3 && w->rowKind(1) == analysis::TableKind::Numbers;
                             });
    QTest::newRow("出現間隔") << 0 << none << clickOn(&frmANALIZE::Command2) << AnalysisEffect([](frmANALIZE*) {
      auto* f = windows::ifLoaded<frmFORECAST>();
      return f && f->isVisible() && f->Option1(0)->value();
    });
    QTest::newRow("確定") << 0 << none << clickOn(&frmANALIZE::Command3) << AnalysisEffect([](frmANALIZE* w) {
      return w->VSF_KAKUTEI->rows() == 42 && KAKUTEI_NUM[0].isValid();
    });
    QTest::newRow("判定の回数: a pick in the list")
        << 0 << none << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo3, 0); })
        << AnalysisEffect([](frmANALIZE*) { return Get_INI("MAGIC", "SUM") == QStringLiteral("全て"); });
    QTest::newRow("判定の回数: typed") << 0 << none << AnalysisStep([](frmANALIZE* w) { typeInto(w->Combo3, "250"); })
                                       << AnalysisEffect([](frmANALIZE*) { return Get_INI("MAGIC", "SUM") == "250"; });
    QTest::newRow("反転") << 0 << none << clickOn(&frmANALIZE::Command8) << AnalysisEffect([](frmANALIZE* w) {
      for (int i = 0; i < 7; ++i)
        if (w->Check2(i)->value() != 1 || w->LOCK_MODE[size_t(i)] != 2) return false;
      return true;
    });
    // Buttons 1 and 3 start on.
    for (int i = 0; i < 6; ++i) {
      const AnalysisStep other =
          i == 1 || i == 3 ? AnalysisStep([i](frmANALIZE* w) { w->Option4(i - 1 + 2 * (i == 3))->setValue(true); })
                           : none;
      QTest::newRow(qPrintable(QStringLiteral("method %1").arg(i)))
          << 0 << other << AnalysisStep([i](frmANALIZE* w) { QTest::mouseClick(w->Option4(i), Qt::LeftButton); })
          << AnalysisEffect([i](frmANALIZE*) {
               return Get_INI("MAGIC", i < 3 ? "OPTION_OE" : "OPTION_HL") == QString::number(i);
             });
    }
    QTest::newRow("魔法の水晶") << 0 << none << clickOn(&frmANALIZE::Command4) << AnalysisEffect([](frmANALIZE*) {
      return !MsgBoxService::calls().isEmpty() &&
             MsgBoxService::calls().last().title == QStringLiteral("魔法の水晶予想結果");
    });
    QTest::newRow("魔法の杖") << 0 << none << clickOn(&frmANALIZE::Command7) << AnalysisEffect([](frmANALIZE*) {
      return !MsgBoxService::calls().isEmpty() &&
             MsgBoxService::calls().last().title == QStringLiteral("魔法の杖予想結果");
    });
    QTest::newRow("常に最前面に表示") << 0 << none << clickOn(&frmANALIZE::Check1)
                                      << AnalysisEffect([](frmANALIZE* w) { return windowservices::isKeptOnTop(w); });
    // The chart: cells 210 twips square behind a header row and column.
    QTest::newRow("相性表: the pointer") << 0 << chart << AnalysisStep([](frmANALIZE* w) {
      testsupport::pointAtCell(w->VSF_A, 20, 20);
    }) << AnalysisEffect([](frmANALIZE* w) {
      return w->TATE->x1() > 20 * 210 && w->TATE->x1() < 21 * 210 + 30 && w->YOKO->y1() > 20 * 210 &&
             w->YOKO->y1() < 21 * 210 + 30 && twips::left(w->VSF_A) == 0;
    });
    QTest::newRow("相性表: a drag") << 0 << chart << AnalysisStep([](frmANALIZE* w) {
      testsupport::dragFromCell(w->VSF_A, 20, 20, QPoint(20, 0));
    }) << AnalysisEffect([](frmANALIZE* w) { return twips::left(w->VSF_A) == 300; });
    QTest::newRow("相性表の次回/同回") << 0 << chart << clickOn(&frmANALIZE::Check4)
                                       << AnalysisEffect([](frmANALIZE* w) {
                                            return w->Check4->value() == 0 && !w->Line1->isHidden() &&
                                                   texts(w->VSF_A) != before();
                                          });
    QTest::newRow("相性表の回数: a pick in the list")
        << 0 << chart << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo5, 0); })
        << AnalysisEffect([](frmANALIZE* w) { return w->Combo5->text() == "全て" && texts(w->VSF_A) != before(); });
    QTest::newRow("相性表の回数: typed") << 0 << chart << AnalysisStep([](frmANALIZE* w) { typeInto(w->Combo5, "5"); })
                                         << AnalysisEffect([](frmANALIZE* w) { return texts(w->VSF_A) != before(); });
    QTest::newRow("集計範囲: a drag") << 0 << chart << AnalysisStep([](frmANALIZE* w) {
      drag(w->Frame17, QPoint(10, 10), QPoint(20, 0));
    }) << AnalysisEffect([](frmANALIZE* w) { return twips::left(w->Frame17) == 420 + 300; });
    QTest::newRow("マウスで移動可: a drag")
        << 0 << chart << AnalysisStep([](frmANALIZE* w) { drag(w->Image14, QPoint(5, 5), QPoint(20, 0)); })
        << AnalysisEffect([](frmANALIZE* w) { return twips::left(w->Frame17) == 420 + 300; });
    QTest::newRow("Numbers4 相性表の次回/同回")
        << 3 << digits << clickOn(&frmANALIZE::Check3)
        << AnalysisEffect([](frmANALIZE* w) { return w->Check3->value() == 0 && texts(w->VSF_C) != before(); });
    QTest::newRow("Numbers4 相性表の回数: a pick in the list")
        << 3 << digits << AnalysisStep([](frmANALIZE* w) { testsupport::pickInList(w->Combo4, 0); })
        << AnalysisEffect([](frmANALIZE* w) { return w->Combo4->text() == "全て" && texts(w->VSF_C) != before(); });
    QTest::newRow("Numbers4 相性表の回数: typed")
        << 3 << digits << AnalysisStep([](frmANALIZE* w) { typeInto(w->Combo4, "5"); })
        << AnalysisEffect([](frmANALIZE* w) { return texts(w->VSF_C) != before(); });
  }
  // One row: the window opened on the row's game and shown, the row's
  // preparation, the event and the effect.
  void runControl() {
    QFETCH(int, game);
    QFETCH(AnalysisStep, prepare);
    QFETCH(AnalysisStep, act);
    QFETCH(AnalysisEffect, effect);
    windows::provide<frmFORECAST>();
    windows::provideIntervalGame(&frmFORECAST::selectGame);
    frmANALIZE* w = open(game);
    QVERIFY(w);
    QVERIFY(testsupport::showActive(w));
    if (prepare) prepare(w);
    act(w);
    QVERIFY(effect(w));
  }
};
