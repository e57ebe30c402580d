// The forecast side of the analysis window: the next-draw choices of every
// position row, the candidate lists, the picks, the hand-over of the picks
// and the two automatic forecasts.
#include "analysis/frm_analize.h"

#include "app/quorv_bas.h"
#include "base/games.h"
#include "base/numbers.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"

namespace {
const QString kRefusedTitle = QStringLiteral("データ解析");
const QString kWandTitle = QStringLiteral("魔法の杖予想結果");
const QString kCrystalTitle = QStringLiteral("魔法の水晶予想結果");
}  // namespace

// ---------------------------------------------------------------- choices

void frmANALIZE::resetRow(int k) {
  // Rows count from 1 in YOSO_NUM and YOSO_FLG, but the grid arrays Y and S count from 0, hence k
  // - 1. Numbers, flags and both grids are emptied together, so that no flag stays set for a pick
  // that is gone.
  YOSO_NUM[size_t(k)].fill(forecast::kNoPick);
  Y[size_t(k - 1)]->clear();
  S[size_t(k - 1)]->clear();
  for (auto& row : YOSO_FLG[size_t(k)]) row.fill(0);
  mainWindow()->pics.IC.clear();
}

// A parity choice starts the row afresh: its picks go, the mark is drawn in cell (2, 33) and the
// candidates are listed again. While LOAD_FLG is not 0 the handler does nothing.
void frmANALIZE::Option2_Click(int index) {
  if (LOAD_FLG != 0) return;
  Option1(1)->setValue(true);  // the even/odd tables
  const int k = forecast::rowOfParityButton(index);
  // Row 0 stands for a button that belongs to no row. It must be turned away before resetRow,
  // which would index the grids with -1.
  if (k == 0) return;
  resetRow(k);
  const forecast::RowButtons b = forecast::rowButtons(k);
  PictureBox& IC = mainWindow()->pics.IC;
  if (Option2(b.even)->value()) {
    paintTile(tableGrid(k), 2, 33, sprite::markEven);
    GUUKI_SEL[size_t(k)] = forecast::Even;
  } else if (Option2(b.odd)->value()) {
    paintTile(tableGrid(k), 2, 33, sprite::markOdd);
    GUUKI_SEL[size_t(k)] = forecast::Odd;
  } else if (Option2(b.free)->value()) {
    // The free choice has no mark of its own: resetRow has just cleared IC, so its image blanks
    // the mark cell.
    GUUKI_SEL[size_t(k)] = forecast::FreeParity;
    tableGrid(k)->setCellPicture(2, 33, IC.image());
  } else {
    // With none of the three buttons set the row stays reset and gets no candidates; GUUKI_SEL
    // keeps its former value.
    return;
  }
  // Both stored choices go in, so a new parity narrows the list together with the rise/fall choice
  // made before.
  SET_KOHO(LAST_NUM[size_t(k)], ZOUGEN_SEL[size_t(k)], GUUKI_SEL[size_t(k)], k);
}

// Works as Option2_Click does, for the rise/fall choice, and likewise lists the candidates from
// both stored choices.
void frmANALIZE::Option3_Click(int index) {
  if (LOAD_FLG != 0) return;
  Option1(0)->setValue(true);  // the rise/fall tables
  PictureBox& IC = mainWindow()->pics.IC;
  const int k = forecast::rowOfChangeButton(index);
  if (k == 0) {
    IC.clear();
    return;
  }
  resetRow(k);
  const forecast::RowButtons b = forecast::rowButtons(k);
  if (Option3(b.same)->value()) {
    paintTile(tableGrid(k), 2, 33, sprite::markSame);
    ZOUGEN_SEL[size_t(k)] = forecast::Same;
  } else if (Option3(b.low)->value()) {
    paintTile(tableGrid(k), 2, 33, sprite::markLow);
    ZOUGEN_SEL[size_t(k)] = forecast::Low;
  } else if (Option3(b.high)->value()) {
    paintTile(tableGrid(k), 2, 33, sprite::markHigh);
    ZOUGEN_SEL[size_t(k)] = forecast::High;
  } else {
    IC.clear();
    return;
  }
  SET_KOHO(LAST_NUM[size_t(k)], ZOUGEN_SEL[size_t(k)], GUUKI_SEL[size_t(k)], k);
  IC.clear();
}

// ---------------------------------------------------------------- candidates

void frmANALIZE::SET_KOHO(const int& last, const int& change, const int& parity, const int& k) {
  // A row beyond the balls of the current game gets no list: with BALL_CNT 5, k = 6 ends here.
  mainWindow()->pics.IC.clear();
  if (k < 1 || k > 7 || k > BALL_CNT) return;
  DRAW_KOHO(Y[size_t(k - 1)], last, change, parity, k);
}

// Each candidate takes two cells of one row: its tile in column c and its number as text in column
// c - 6. SELECT_YOSO and AUTO_SELECT read the number back from that text, so the offset must stay
// the same in all three.
void frmANALIZE::DRAW_KOHO(FlexGrid* grid, int last, int change, int parity, int row) {
  grid->clear();
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  const std::vector<int> list = forecast::candidates(game, row, last, change, parity);
  for (int n = 0; n < int(list.size()); ++n) {
    const int r = forecast::candidateRow(n), c = forecast::candidateCol(n);
    paintTile(grid, r, c, analysis::numberTile(game, list[size_t(n)]));
    grid->setTextMatrix(r, c - 6, numbers::numberText(list[size_t(n)]));
  }
}

// ---------------------------------------------------------------- picks

void frmANALIZE::Y_Click(int position) {
  // The position counts from 1, so only the two grid arrays take position - 1.
  SELECT_YOSO(Y[size_t(position - 1)], YOSO_FLG[size_t(position)], S[size_t(position - 1)],
              YOSO_NUM[size_t(position)]);
}

void frmANALIZE::SELECT_YOSO(FlexGrid* grid, std::array<std::array<qint16, 12>, 3>& flags, FlexGrid* strip,
                             forecast::Picks& picks) {
  const int r = grid->row(), c = grid->col();
  // Tiles stand in rows 0 to 2 and columns 6 to 11. The test also keeps the index into flags, 3
  // rows by 12 columns, and the text column c - 6 within bounds.
  if (c < 6 || c > 11 || r < 0 || r > 2) return;
  const QString text = grid->textMatrix(r, c - 6);
  // An empty text means that no candidate stands in this cell.
  if (text.isEmpty()) return;
  const int n = int(numbers::leadingNumber(text));
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  qint16& flag = flags[size_t(r)][size_t(c)];
  // A flag of -1 marks a picked cell, 0 an unpicked one. When togglePick reports no change, tile
  // and flag are left as they were, so they stay in step with the picks.
  const forecast::Toggle t = forecast::togglePick(picks, n, flag == -1);
  if (t.changed) {
    paintTile(grid, r, c, t.picked ? analysis::highlightedTile(game, n) : analysis::numberTile(game, n));
    flag = t.picked ? -1 : 0;
  }
  // The picks, ascending, also stand in the sort grid.
  SORT->clear();
  SORT->setRows(6);
  SORT->setCols(1);
  for (int i = 0; i < 6; ++i) SORT->setTextMatrix(i, 0, numbers::numberText(picks[size_t(i)]));
  strip->clear();
  // The strip ends at the first kNoPick, so the picks have to be packed at the front; one behind a
  // gap would not be shown.
  for (int i = 0; i < 6 && picks[size_t(i)] != forecast::kNoPick; ++i)
    paintTile(strip, 0, 6 + i, analysis::highlightedTile(game, picks[size_t(i)]));
}

// ---------------------------------------------------------------- hand-over

void frmANALIZE::Command3_Click() {
  // Other ball counts leave both lists untouched and open no window.
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  std::array<forecast::Picks, 8> picks{};
  // Slot 0 stays unused, as positions count from 1.
  for (int p = 1; p <= 7; ++p) picks[size_t(p)] = YOSO_NUM[size_t(p)];
  // 42 is seven positions of six picks. The sorted list goes to the grid only; KAKUTEI_NUM takes
  // the list of handOver. The window is opened once both are filled.
  const std::array<int, 42> sorted = forecast::handOverSorted(game, picks);
  VSF_KAKUTEI->clear();
  VSF_KAKUTEI->setRows(42);
  VSF_KAKUTEI->setCols(1);
  for (int i = 0; i < 42; ++i) VSF_KAKUTEI->setTextMatrix(i, 0, numbers::numberText(sorted[size_t(i)]));
  const std::array<int, 42> list = forecast::handOver(game, picks);
  for (int i = 0; i < 42; ++i) KAKUTEI_NUM[size_t(i)] = list[size_t(i)];
  windows::show(Window::MarkCard);
}

// ---------------------------------------------------------------- forecasts

void frmANALIZE::advance() {
  // The cap at the maximum lets a run make more steps than its bar has room for.
  PB->setValue(std::min(PB->value() + 10, PB->maximum()));
  PB->repaint();
}

std::array<bool, 8> frmANALIZE::unlockedRows() const {
  // Slot 0 stays false, which clearForForecast relies on. A ticked Check2 (value 1) locks its row,
  // so a forecast leaves that row's lists, buttons and picks alone.
  std::array<bool, 8> unlocked{};
  for (int k = 1; k <= 7; ++k) unlocked[size_t(k)] = Check2(k - 1)->value() != 1;
  return unlocked;
}

void frmANALIZE::clearForForecast(const std::array<bool, 8>& unlocked, bool advanceEachIndex) {
  for (int k = 1; k <= 7; ++k)
    if (unlocked[size_t(k)]) {
      Y[size_t(k - 1)]->clear();
      S[size_t(k - 1)]->clear();
    }
  // Both choices go back to neutral before any button is pressed. The parity pass therefore lists
  // candidates with no old rise/fall choice mixed in, and the later rise/fall pass combines the
  // two new ones.
  GUUKI_SEL.fill(forecast::FreeParity);
  ZOUGEN_SEL.fill(forecast::NoChange);
  // The 21 buttons of each kind are three for each of seven rows. A button of no row looks up slot
  // 0, which is false, and is not touched.
  for (int i = 0; i <= 20; ++i) {
    if (unlocked[size_t(forecast::rowOfParityButton(i))]) Option2(i)->setValue(false);
    if (unlocked[size_t(forecast::rowOfChangeButton(i))]) Option3(i)->setValue(false);
    if (advanceEachIndex) advance();
  }
}

// Only the button is set here; resetting the row, drawing the mark and listing the candidates is
// the work of Option2_Click. A value other than Even or Odd presses the free button.
void frmANALIZE::pressParity(int k, forecast::Parity p) {
  const forecast::RowButtons b = forecast::rowButtons(k);
  Option2(p == forecast::Even ? b.even : p == forecast::Odd ? b.odd : b.free)->setValue(true);
}

// The counterpart for Option3_Click. A value other than High or Low, NoChange included, presses
// the button for "same".
void frmANALIZE::pressChange(int k, forecast::Change c) {
  const forecast::RowButtons b = forecast::rowButtons(k);
  Option3(c == forecast::High ? b.high : c == forecast::Low ? b.low : b.same)->setValue(true);
}

void frmANALIZE::closingMessage(const QString& title) {
  // The bar is hidden first, so that it does not stand there while the message waits for its
  // answer.
  PB->setVisible(false);
  MsgBox(this, QStringLiteral("予測終了\r\n候補数字が多い場合は適宜\r\n出現間隔などを見て減らして下さい。"),
         MsgIcon::Information | MsgButtons::OK, title);
}

void frmANALIZE::Command7_Click() {
  // Without a draw grid the button does nothing.
  if (const FlexGrid* grid = drawGrid()) MAGIC_YOSO(grid);
}

void frmANALIZE::Command4_Click() {
  if (const FlexGrid* grid = drawGrid()) MAGIC_SUISHOU(grid);
}

// The wand first works out all verdicts from the draws, then clears the unlocked rows, presses
// their parity buttons, then their rise/fall buttons, and last lets AUTO_SELECT pick from the
// resulting candidates.
void frmANALIZE::MAGIC_YOSO(const FlexGrid* grid) {
  if (BALL_CNT < 3 || BALL_CNT > 7 || !grid) return;
  // One row of the grid is not a draw, hence - 1.
  const int draws = grid->rows() - 1;
  if (draws < forecast::kWandLeastDraws) {
    // The patterns read the 3rd to the 11th newest draws.
    MsgBox(this, QStringLiteral("魔法の杖の予想には当選番号が%1回分以上必要です。").arg(forecast::kWandLeastDraws),
           MsgIcon::Exclamation, kRefusedTitle);
    return;
  }
  PB->setValue(0);
  PB->setVisible(true);
  PB->setMaximum(730 + 40 * (BALL_CNT - 3));
  const int range = forecast::wandRange(Combo3->text(), draws);
  std::array<forecast::Verdict, 8> evenOdd{}, riseFall{};
  for (int k = 1; k <= BALL_CNT; ++k) {
    evenOdd[size_t(k)] = forecast::wandEvenOdd(*grid, k, range);
    for (int i = 0; i < 3; ++i) advance();
  }
  for (int k = 1; k <= BALL_CNT; ++k) {
    riseFall[size_t(k)] = forecast::wandRiseFall(*grid, k, range);
    for (int i = 0; i < 2; ++i) advance();
  }
  const std::array<bool, 8> unlocked = unlockedRows();
  clearForForecast(unlocked, true);

  // The same cell (0, 33) is read in both passes, so the matching tables must be chosen before
  // each: even/odd here, rise/fall before the second loop.
  Option1(1)->setValue(true);
  for (int k = 1; k <= 7; ++k) {
    if (k <= BALL_CNT && unlocked[size_t(k)]) {
      pressParity(k, forecast::wandParity(evenOdd[size_t(k)], tableGrid(k)->textMatrix(0, 33)));
    }
    // Locked and unused rows step the bar too, so its course does not depend on the locks.
    advance();
  }
  Option1(0)->setValue(true);
  for (int k = 1; k <= 7; ++k) {
    if (k <= BALL_CNT && unlocked[size_t(k)]) {
      pressChange(k, forecast::wandChange(riseFall[size_t(k)], tableGrid(k)->textMatrix(0, 33)));
    }
    advance();
  }
  AUTO_SELECT(false, unlocked);
  closingMessage(kWandTitle);
}

void frmANALIZE::MAGIC_SUISHOU(const FlexGrid* grid) {
  if (BALL_CNT < 3 || BALL_CNT > 7 || !grid) return;
  // The last draw that the tables show, not what may be typed in the box.
  const int s = appliedPlace();  // the draws up to it, a gap taking none
  const int newest = newestPlace();
  // An unregistered draw has no place, so s is below 1 even for a high draw number. This test
  // comes before the next one, which would otherwise complain of too few draws.
  if (s < 1 && appliedDraw_ >= forecast::kCrystalLeastDraw) {
    MsgBox(this, QStringLiteral("第%1回の当選番号は登録されていません。").arg(appliedDraw_), MsgIcon::Exclamation,
           kRefusedTitle);
    return;
  }
  if (s < forecast::kCrystalLeastDraw) {
    MsgBox(this, QStringLiteral("自動予想は最低15回以上に設定して下さい。"), MsgButtons::OK);
    return;
  }
  if (s > newest) {
    MsgBox(this, QStringLiteral("第%1回の当選番号は登録されていません。").arg(appliedDraw_), MsgIcon::Exclamation,
           kRefusedTitle);
    return;
  }
  PB->setValue(0);
  PB->setVisible(true);
  HANTEI_CNT = qint16(forecast::crystalRange(Combo3->text()));
  // This matches the steps of 10 exactly: four for each ball, two after the button passes and two
  // in AUTO_SELECT. With 6 balls that is 24 + 4 = 28 steps, or 280 = 40 * 7.
  PB->setMaximum(40 * (BALL_CNT + 1));
  // The interval window follows the game; it is not shown.
  windows::showIntervalGame(gameIndexOf(BALL_CNT), false);

  // Places count from the bottom of the grid, rows from the top. With 501 rows, place 500 gives
  // row 1 and place 490 row 11.
  const int q = grid->rows() - s;
  // The predictors take range by reference, so a change made by one call reaches the next. The
  // order of the calls is therefore part of the result.
  int range = HANTEI_CNT;
  using Predictor = int (*)(const TextMatrix&, int, int, int&);
  // The order is fixed by the use below: verdicts 0 and 1 go to combineParity, 2 and 3 to
  // combineChange.
  const Predictor predictors[4] = {forecast::PAT_GUUKI_YOKO, forecast::PAT_GUUKI_TATE, forecast::PAT_ZOUGEN_YOKO,
                                   forecast::PAT_ZOUGEN_TATE};
  std::array<std::array<int, 8>, 4> verdicts{};
  for (int f = 0; f < 4; ++f)
    for (int k = 1; k <= BALL_CNT; ++k) {
      verdicts[size_t(f)][size_t(k)] = predictors[f](*grid, k + 1, q, range);
      advance();
    }
  // The clamp keeps the value from wrapping in 16 bits: 40000 becomes 32767, not a negative
  // number.
  HANTEI_CNT = qint16(std::clamp(range, -32768, 32767));

  // Buttons 0 to 2 hold the parity method and 3 to 5 the rise/fall method. With none of a group
  // set, Horizontal applies.
  const forecast::Method parityMethod = Option4(0)->value()   ? forecast::Vertical
                                        : Option4(2)->value() ? forecast::InvertedHorizontal
                                                              : forecast::Horizontal;
  const forecast::Method changeMethod = Option4(3)->value()   ? forecast::Vertical
                                        : Option4(5)->value() ? forecast::InvertedHorizontal
                                                              : forecast::Horizontal;
  std::array<int, 8> parity{}, change{};
  for (int k = 1; k <= BALL_CNT; ++k) {
    parity[size_t(k)] = forecast::combineParity(parityMethod, verdicts[0][size_t(k)], verdicts[1][size_t(k)]);
    change[size_t(k)] = forecast::combineChange(changeMethod, verdicts[2][size_t(k)], verdicts[3][size_t(k)]);
  }

  const std::array<bool, 8> unlocked = unlockedRows();
  clearForForecast(unlocked, false);
  Option1(1)->setValue(true);
  for (int k = 1; k <= BALL_CNT; ++k)
    if (unlocked[size_t(k)]) pressParity(k, forecast::crystalParity(parity[size_t(k)]));
  advance();
  Option1(0)->setValue(true);
  for (int k = 1; k <= BALL_CNT; ++k)
    if (unlocked[size_t(k)]) pressChange(k, forecast::crystalChange(change[size_t(k)]));
  advance();
  AUTO_SELECT(true, unlocked);
  closingMessage(kCrystalTitle);
}

void frmANALIZE::AUTO_SELECT(bool crystal, const std::array<bool, 8>& unlocked) {
  if (crystal) {
    for (int k = 1; k <= 7; ++k)
      if (unlocked[size_t(k)]) {
        // Flags and numbers must go together: a flag left at -1 would make SELECT_YOSO treat the
        // cell as already picked.
        for (auto& row : YOSO_FLG[size_t(k)]) row.fill(0);
        YOSO_NUM[size_t(k)].fill(forecast::kNoPick);
      }
    advance();
  }
  // The bound setting is read before the number tables work the bounds out,
  // so that every run on the same draws picks the same.
  HL_MAX = qint16(forecast::forecastBoundsSetting(Get_INI(QStringLiteral("HI_LOW"), QStringLiteral("MAX"))));
  // The number tables must be chosen before the loop below, which reads the bounds from MINMAX.
  Option1(2)->setValue(true);

  const GameInfo& game = gameByBallCnt(BALL_CNT);
  std::array<forecast::CandidateCells, 8> cells{};
  std::array<std::optional<int>, 8> low{}, high{};
  for (int k = 1; k <= BALL_CNT; ++k) {
    FlexGrid* y = Y[size_t(k - 1)];
    for (int n = 0; n < forecast::kMaxCandidates; ++n) {
      const QString t = y->textMatrix(forecast::candidateRow(n), forecast::candidateCol(n) - 6);
      // Cells without a candidate are skipped, so their entry keeps its initial state and n still
      // names the cell.
      if (!t.isEmpty()) cells[size_t(k)][size_t(n)] = int(numbers::leadingNumber(t));
    }
    low[size_t(k)] = MINMAX[size_t(k - 1)][0];
    high[size_t(k)] = MINMAX[size_t(k - 1)][1];
  }
  const std::vector<forecast::AutoPick> picks = forecast::autoPicks(game, cells, low, high, unlocked);
  // One cursor runs through the picks while n counts up, so they must come ordered by cell. A pick
  // with a lower cell than the one before it would hold up the cursor and all picks after it.
  size_t next = 0;
  for (int n = 0; n < forecast::kMaxCandidates; ++n) {
    for (; next < picks.size() && picks[next].cell == n; ++next) {
      const int k = picks[next].position;
      FlexGrid* y = Y[size_t(k - 1)];
      // Making the cell current is no click: the pick is toggled here, once.
      y->setRow(forecast::candidateRow(n));
      y->setCol(forecast::candidateCol(n));
      // SELECT_YOSO takes the cell from the grid's current row and column, so both must be set
      // before. A second call for the same cell would act on a flag already set.
      SELECT_YOSO(y, YOSO_FLG[size_t(k)], S[size_t(k - 1)], YOSO_NUM[size_t(k)]);
    }
    if (!crystal) advance();
  }
  if (crystal) advance();
}

// ---------------------------------------------------------------- settings

void frmANALIZE::Option4_Click(int index) {
  // The two groups are saved under separate keys with the raw button index, so the last rise/fall
  // button is stored as 5, not 2.
  if (index >= 0 && index <= 2)
    Put_INI(QStringLiteral("MAGIC"), QStringLiteral("OPTION_OE"), QString::number(index));
  else if (index >= 3 && index <= 5)
    Put_INI(QStringLiteral("MAGIC"), QStringLiteral("OPTION_HL"), QString::number(index));
}

// The text is stored as it stands; both forecasts derive their range from the same box.
void frmANALIZE::Combo3_Change() { Put_INI(QStringLiteral("MAGIC"), QStringLiteral("SUM"), Combo3->text()); }
