#pragma once

// What the tests of the analysis window share: small draw databases of every
// game and a window opened on one of them.

#include <QTemporaryDir>
#include <QtTest>

#include "analysis/frm_analize.h"
#include "app/quorv_bas.h"
#include "base/draw_list.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "fixture.h"
#include "testsupport.h"

namespace analysistest {
// The sprite cells of a cell picture, "x,y" each, left to right; "" for none.
QString cells(const Picture& p) { return testsupport::spriteCells(p); }

// LOTO7 draws 1..count: seven ascending numbers and two bonus numbers;
// draw 120 is 1 5 12 20 28 33 37 (bonus 8 15).
QList<QList<int>> loto7Rows(int count) {
  QList<QList<int>> rows;
  for (int d = 1; d <= count; ++d) {
    if (d == 120) {
      rows << QList<int>{d, 1, 5, 12, 20, 28, 33, 37, 8, 15};
      continue;
    }
    const int base = (d * 7) % 31;  // 0..30: numbers base+1 .. base+7
    QList<int> row{d};
    for (int k = 0; k < 7; ++k) row << base + 1 + k;
    row << (base + 9) % 37 + 1 << (base + 20) % 37 + 1;
    rows << row;
  }
  return rows;
}

QList<QList<int>> digitRows(int count, int digits) {
  QList<QList<int>> rows;
  for (int d = 1; d <= count; ++d) {
    QList<int> row{d, d % 10, (d / 10) % 10, (3 * d) % 10, (7 * d) % 10};
    rows << row.mid(0, 1 + digits);
  }
  return rows;
}

QList<QList<int>> lotoRows(int count, int mains, int bonus, int top) {
  QList<QList<int>> rows;
  for (int d = 1; d <= count; ++d) {
    const int base = (d * 5) % (top - mains - bonus + 1);
    QList<int> row{d};
    for (int k = 0; k < mains + bonus; ++k) row << base + 1 + k;
    rows << row;
  }
  return rows;
}

QMap<int, QList<QList<int>>> sampleDraws() {
  return {{0, loto7Rows(130)},
          {1, lotoRows(150, 6, 1, 43)},
          {2, lotoRows(60, 5, 1, 31)},
          {3, digitRows(140, 4)},
          {4, digitRows(40, 3)}};
}
}  // namespace analysistest

class AnalysisTest : public ProgramTest {
 protected:
  QTemporaryDir dir_;
  QString dbPath_;

  // The main window on `draws` with game `game` current, and the analysis
  // window loaded on it.
  frmANALIZE* open(int game, const QMap<int, QList<QList<int>>>& draws = analysistest::sampleDraws()) {
    if (!testsupport::startMainOn(dbPath_, draws, game, QDate(2026, 12, 17))) return nullptr;
    return windows::load<frmANALIZE>();
  }

  static QString header(frmANALIZE* w, int k) { return analysistest::cells(w->headerGrid(k)->cellPicture(0, 33)); }
  static QString next(frmANALIZE* w, int k) { return analysistest::cells(w->tableGrid(k)->cellPicture(2, 33)); }
  static void choose(frmANALIZE* w, int draw) {
    w->Combo1->setListIndex(w->Combo1->listCount() - draw);  // the list runs from the newest down to 1
  }

  // Once per test program.
  void prepare() { dbPath_ = testsupport::useDataFolder(dir_.path()); }
  void setUp() override {
    windows::provide<frmMAIN>();
    windows::provide<frmANALIZE>();
  }
};
