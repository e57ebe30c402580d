// The analysis window's affinity side: Numbers digit affinities and scores, the LOTO chart ロト相性表 and its panel.
#include "analysis/frm_analize.h"

#include <QPainter>
#include <algorithm>

#include "analysis/analysis_faces.h"
#include "app/quorv_bas.h"
#include "base/games.h"
#include "main_window/frm_main.h"
#include "platform/ui_font.h"

namespace {
// The chart's rows and columns per LOTO game (game index 0..2).
constexpr int kChartCells[3] = {38, 44, 32};
}  // namespace

// ---------------------------------------------------------------- controls

void frmANALIZE::buildAffinityControls() {
  // Numbers: digit affinities, scores and frequencies.
  Image9 = pictureLabel(this, QStringLiteral("各数字の相性グラフと出現回数"), 90, 5370, 4395, 360);
  // Used for both Check3 and Check4. The value is set to 1 before the caller connects checkClick,
  // so building the control runs no handler, and both views start in the next-draw form that
  // affinityView picks for 1.
  auto modeButton = [](QWidget* parent) {
    auto* b = new CheckButton(parent);
    b->setFace([](QPainter& p, const QRect& r, bool down) { paintAffinityMode(p, r, down); });
    b->setValue(1);
    return b;
  };
  Check3 = modeButton(this);
  twips::place(Check3, 9450, 5370, 1275, 345);
  connect(Check3, &CheckButton::checkClick, this, &frmANALIZE::Check3_Click);
  Image11 = pictureLabel(this, QStringLiteral("回数"), 10740, 5400, 480, 270);
  Combo4 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo4, 11220, 5340, 1335, 360);
  Combo4->setFont(uiFont(12));
  // Both signals go to one slot, which carries no argument: digitAffinityView rereads Combo4's
  // text on each run, so typed text and an item picked from the list take the same path.
  connect(Combo4, &ComboBox::change, this, &frmANALIZE::Combo4_Change);
  connect(Combo4, &ComboBox::comboClick, this, &frmANALIZE::Combo4_Change);

  // Eleven rows are one heading row plus the digits 0..9, and 11 * 315 = 3465 twips fits the
  // height of 3495 without a scroll bar. No row is fixed, so code that sorts these grids has to
  // keep row 0 out by itself.
  auto affinityGrid = [this](int left, int width, int cols, bool fixedCol, int colMax) {
    auto* g = new FlexGrid(this);
    g->setFixedRows(0);
    g->setFixedCols(fixedCol ? 1 : 0);
    g->setRows(11);
    g->setCols(cols);
    g->setRowHeightMin(315);
    g->setRowHeightAll(315);
    g->setColWidthMax(colMax);
    g->setScrollBars(0);
    g->setGridBackColor(colors::fromBGR(0xDBFFFF));
    g->setGridBackColorBkg(colors::fromBGR(0xDBFFFF));
    g->setGridBackColorFixed(colors::fromBGR(0xC0FFC0));
    g->setGridFont(uiFont(11.25, true));
    g->setTextBesidePicture(false);
    twips::place(g, left, 5760, width, 3495);
    return g;
  };
  // Created before VSF_D and VSF_E because Qt stacks later siblings on top: the two grids overlap
  // this panel and would be covered by it if the order were reversed.
  Image12 = new ImageBox(this);
  twips::place(Image12, 12570, 5940, 2100, 3315);
  Image12->setFace([](QPainter& p, const QRect& r, bool) { paintScorePanel(p, r); });
  VSF_C = affinityGrid(60, 12495, 11, false, 1215);
  VSF_C->setColWidthMin(315);
  VSF_C->setToolTip(QStringLiteral("ナンバーズの相性表"));
  Image15 = pictureLabel(this, QStringLiteral("当選番号列の合計　出現順"), 12585, 5415, 2115, 300);
  VSF_D = affinityGrid(12555, 1560, 2, true, 1230);
  VSF_E = affinityGrid(14115, 660, 2, true, 1230);
  for (FlexGrid* g : {VSF_D, VSF_E}) g->setToolTip(QStringLiteral("当選番号列の合計を降順に並べ替えた表"));
  for (QWidget* w : std::initializer_list<QWidget*>{Image9, Check3, Image11, Combo4, VSF_C, Image15, VSF_D,
                                                    VSF_E, Image12})
    w->setVisible(false);

  // LOTO: the movable affinity chart and its range panel.
  VSF_A = new FlexGrid(this);
  // A starting size only; lotoAffinityView resizes the chart for the game. 9255 is what its
  // formula gives for the largest chart, 210 * 44 + 15.
  twips::place(VSF_A, 30, 45, 9255, 9255);
  VSF_A->setFixedRows(1);
  VSF_A->setFixedCols(1);
  VSF_A->setRowHeightAll(210);
  VSF_A->setScrollBars(0);
  VSF_A->setGridBackColor(colors::fromBGR(0xFEFED6));
  VSF_A->setGridBackColorBkg(colors::fromBGR(0xFEFED6));
  VSF_A->setGridBackColorFixed(colors::fromBGR(0xC0FFC0));
  VSF_A->setGridColor(colors::fromBGR(0xFFC0C0));
  VSF_A->setGridColorFixed(colors::fromBGR(0xFFC0C0));
  VSF_A->setGridFont(uiFont(6));
  VSF_A->setVisible(false);
  connect(VSF_A, &FlexGrid::mouseDown, this, &frmANALIZE::VSF_A_MouseDown);
  connect(VSF_A, &FlexGrid::mouseMove, this, &frmANALIZE::VSF_A_MouseMove);
  // The lines are children of the chart, so their points are in its own coordinates and they
  // travel with it when it is dragged.
  auto line = [this](int x1, int y1, int x2, int y2, unsigned bgr) {
    auto* l = new Line(VSF_A);
    l->setPoints(x1, y1, x2, y2);
    l->setColor(colors::fromBGR(bgr));
    return l;
  };
  Line1 = line(-15, -15, 9405, 9285, 0xFF8080);
  TATE = line(5040, 210, 5040, 9210, 0x0000FF);
  YOKO = line(210, 4230, 9210, 4230, 0x0000FF);

  // A child of the window and not of the chart, so the two are dragged, shown and raised
  // separately.
  Frame17 = new ::Frame(this);
  twips::place(Frame17, 420, 480, 2025, 1155);
  Frame17->setBackColor(colors::fromBGR(0x00FFFF));
  Frame17->setToolTip(QStringLiteral("ロトシリーズ相性表の集計範囲"));
  Frame17->setVisible(false);
  connect(Frame17, &::Frame::mouseDown, this, &frmANALIZE::Frame17_MouseDown);
  connect(Frame17, &::Frame::mouseMove, this, &frmANALIZE::Frame17_MouseMove);
  Check4 = modeButton(Frame17);
  twips::place(Check4, 360, 690, 1275, 345);
  connect(Check4, &CheckButton::checkClick, this, &frmANALIZE::Check4_Click);
  Combo5 = new ComboBox(ComboBox::DropDownCombo, Frame17);
  twips::place(Combo5, 600, 270, 1335, 360);
  Combo5->setFont(uiFont(12));
  connect(Combo5, &ComboBox::change, this, &frmANALIZE::Combo5_Change);
  connect(Combo5, &ComboBox::comboClick, this, &frmANALIZE::Combo5_Change);
  Image14 = pictureLabel(Frame17, QStringLiteral("マウスで移動可"), 480, 0, 990, 225);
  Image13 = pictureLabel(Frame17, QStringLiteral("回数"), 90, 330, 480, 270);
  // A press on either label drags the panel too.
  for (ImageBox* label : {Image13, Image14}) {
    // Press and move both come from the same label, so although the coordinates are the label's
    // own, their difference is still the distance to move the panel.
    connect(label, &ImageBox::mouseDown, this, &frmANALIZE::Frame17_MouseDown);
    connect(label, &ImageBox::mouseMove, this, &frmANALIZE::Frame17_MouseMove);
  }
}

// ---------------------------------------------------------------- affinity

void frmANALIZE::affinityView() {
  const FlexGrid* grid = drawGrid();
  if (!grid || appliedDraw_ <= 0) return;
  // Turns a place, counted from the oldest draw, into a grid row, counted from the top with the
  // newest first. In a grid of 501 rows, place 500 gives row 1 and place 1 gives row 500.
  const int start = grid->rows() - appliedPlace();
  if (BALL_CNT <= 4) {
    if (Check3->value() == 1)
      AISHOU_N_NEXT(start, grid);
    else
      AISHOU_N(start, grid);
  } else {
    if (Check4->value() == 1)
      AISHOU_LOTO_NEXT(start, grid);
    else
      AISHOU_LOTO(start, grid);
  }
}

void frmANALIZE::Check3_Click() {
  // affinityView chooses by game and not by sender, so without this test a change here during a
  // LOTO game would redraw the LOTO chart.
  if (BALL_CNT <= 4) affinityView();
}
void frmANALIZE::Combo4_Change() {
  if (BALL_CNT <= 4) affinityView();
}
void frmANALIZE::Check4_Click() {
  if (BALL_CNT >= 5) affinityView();
}
void frmANALIZE::Combo5_Change() {
  if (BALL_CNT >= 5) affinityView();
}

// Fills three grids in a fixed order: VSF_C with pair counts and frequencies, VSF_E with the
// frequencies read back from VSF_C, then VSF_D with scores computed from the same counts. Digit d
// sits at row or column d + 1 until a grid is sorted.
void frmANALIZE::digitAffinityView(int start, const FlexGrid* grid, bool next) {
  if (BALL_CNT > 4 || !grid) return;
  BallPictures& pics = mainWindow()->pics;
  PictureBox& IC = pics.IC;
  VSF_C->setRedraw(false);
  const int length = analysis::affinityRangeLength(Combo4->text(), grid->rows());
  VSF_C->setColWidth(0, 315);
  // 1815 is above the colMax of 1215 that VSF_C was created with. Ten columns of 1215 plus the 315
  // of column 0 make 12465 twips, which fits the grid's 12495; ten of 1815 would not.
  for (int c = 1; c <= 10; ++c) VSF_C->setColWidth(c, 1815);
  VSF_C->clear();
  for (int d = 0; d <= 9; ++d) {
    // IC belongs to the main window's pictures and is reused for each tile, so it is cleared
    // before composing and again once the heading is done.
    IC.clear();
    pics.paintCell(IC, 0, 0, sprite::digitCode(digitCode(0, d)));
    pics.paintCell(IC, 20, 0, 0, 260, 60, 20);
    VSF_C->setCellPicture(0, d + 1, IC.image());
    IC.clear();
    paintTile(VSF_C, d + 1, 0, sprite::digitCode(digitCode(1, d)));
  }
  const analysis::DigitAffinity a = analysis::digitAffinity(*grid, BALL_CNT, start, length, next);
  const QColor pairColor(237, 157, 185);
  for (int r = 1; r <= 10; ++r) {
    VSF_C->setTextMatrix(0, r, QString::number(a.frequency[size_t(r - 1)]));
    for (int c = 1; c <= 10; ++c) {
      const int count = a.pairs[size_t(r - 1)][size_t(c - 1)];
      VSF_C->setCellFloodColor(r, c, pairColor);
      VSF_C->setCellFloodPercent(r, c, analysis::floodPercent(count, a.largest));
      VSF_C->setTextMatrix(r, c, QString::number(count));
    }
  }
  VSF_C->setRedraw(true);

  VSF_D->clear();
  VSF_E->clear();
  VSF_D->setColWidth(0, 315);
  VSF_D->setColWidth(1, 1260);
  VSF_E->setColWidth(0, 315);
  VSF_E->setColWidth(1, 345);
  for (int d = 0; d <= 9; ++d) {
    paintTile(VSF_D, d + 1, 0, sprite::digitCode(digitCode(0, d)));
    paintTile(VSF_E, d + 1, 0, sprite::digitCode(digitCode(0, d)));
    // Needs the frequencies already written to row 0 of VSF_C by the loop above.
    VSF_E->setTextMatrix(d + 1, 1, VSF_C->textMatrix(0, d + 1));
  }
  // Selects rows 1..10 so that the heading stays on top. After the sort a row no longer tells its
  // digit, so anything addressed by digit must be written before this runs; the next refresh
  // clears the grid and lays the digits out in order again.
  auto sortDescending = [](FlexGrid* g) {
    g->setColSort(1, FlexGrid::flexSortNumericDescending);
    g->select(1, 0, 10, 1);
    g->sort(FlexGrid::flexSortNumericDescending);
  };
  sortDescending(VSF_E);

  // Scores against the digits of the chosen draw, whose tiles head the column.
  std::vector<int> chosen;
  IC.clear();
  IC.paintPicture(pics.BALL, 0, 0, 100, 20, 200, 260, 20, 20);
  // Keeps the row off heading row 0. If the grid has no row below the heading, the loop condition
  // fails at once and no digit is chosen.
  const int row = std::max(1, start);
  for (int p = 0; p < BALL_CNT && row < grid->rows(); ++p) {
    const int d = drawrows::number(*grid, row, p).value_or(-1);
    // An empty or out-of-range cell is skipped, but tiles are placed by position, so it leaves a
    // gap instead of shifting the later ones. A repeated digit is added to the list each time it
    // occurs.
    if (d < 0 || d > 9) continue;
    chosen.push_back(d);
    pics.paintCell(IC, 20 * p, 0, sprite::digitCode(digitCode(1, d)));
  }
  VSF_D->setCellPicture(0, 1, IC.image());
  IC.clear();
  const std::array<int, 10> scores = analysis::digitScores(a, chosen);
  const int highest = *std::max_element(scores.begin(), scores.end());
  const QColor scoreColor(48, 160, 255);
  for (int f = 0; f <= 9; ++f) {
    VSF_D->setTextMatrix(f + 1, 1, QString::number(scores[size_t(f)]));
    VSF_D->setCellFloodColor(f + 1, 1, scoreColor);
    // The scale is twice the highest score, so with a best score of 40 the bars are measured
    // against 80. When all scores are 0 the scale passed is 0 as well.
    VSF_D->setCellFloodPercent(f + 1, 1, analysis::floodPercent(scores[size_t(f)], 2 * highest));
  }
  sortDescending(VSF_D);
}

void frmANALIZE::lotoAffinityView(int start, const FlexGrid* grid, bool next) {
  if (BALL_CNT < 5 || BALL_CNT > 7 || !grid) return;
  const int game = gameIndexOf(BALL_CNT);
  // One heading cell plus the game's numbers, so 38 cells hold 1..37. Number n is at row and
  // column n, with no offset as in the digit grids.
  const int cells = kChartCells[game];
  const int size = 210 * cells + 15;
  BallPictures& pics = mainWindow()->pics;
  VSF_A->setRedraw(false);
  VSF_A->clear();
  // Within one draw a number cannot pair with itself, so the diagonal is struck through. Against
  // the next draw a repeat is a real result, and the diagonal cells count.
  Line1->setVisible(!next);
  // Also puts the chart back at the top left corner, so each refresh undoes a drag.
  twips::place(VSF_A, 0, 0, size, size);
  VSF_A->setCols(cells);
  VSF_A->setRows(cells);
  for (int c = 0; c < cells; ++c) VSF_A->setColWidth(c, 210);
  VSF_A->setRowHeightAll(210);
  if (!next) Line1->setPoints(0, 0, twips::height(VSF_A), twips::width(VSF_A));
  const int length = analysis::affinityRangeLength(Combo5->text(), grid->rows());
  VSF_A->clear();
  for (int n = 1; n < cells; ++n) {
    for (auto [r, c] : {std::pair{0, n}, std::pair{n, 0}}) {
      pics.mIC.clear();
      pics.paintCell(pics.mIC, 0, 0, sprite::smallSquare(n));
      VSF_A->setCellPicture(r, c, pics.mIC.image());
      pics.mIC.clear();
    }
  }
  const analysis::NumberAffinity a = analysis::numberAffinity(*grid, gameByIndex(game), start, length, next);
  const QColor color(17, 209, 255);
  for (int r = 1; r < cells; ++r) {
    VSF_A->setTextMatrix(0, r, QString::number(a.frequency[size_t(r)]));
    for (int c = 1; c < cells; ++c) {
      const int count = a.pairs[size_t(r)][size_t(c)];
      VSF_A->setCellFloodColor(r, c, color);
      VSF_A->setCellFloodPercent(r, c, analysis::floodPercent(count, a.largest));
      // Zero counts stay blank, and so does the diagonal in the same-draw form.
      if (count > 0 && (next || r != c)) VSF_A->setTextMatrix(r, c, QString::number(count));
    }
  }
  VSF_A->setRedraw(true);
}

void frmANALIZE::Command6_Click() {
  if (BALL_CNT < 5) return;
  // isHidden reports the chart's own state even while the window itself is not on screen. Showing
  // does not recompute: the chart appears as the last affinityView left it.
  const bool show = VSF_A->isHidden();
  VSF_A->setVisible(show);
  Frame17->setVisible(show);
  if (show) {
    VSF_A->raise();
    // Raised after the chart, which would otherwise cover the panel.
    Frame17->raise();
  }
}

void frmANALIZE::VSF_A_MouseDown(int, int, int x, int y) {
  chartDownX_ = float(x);
  chartDownY_ = float(y);
}

void frmANALIZE::VSF_A_MouseMove(int button, int, int x, int y) {
  // The cross follows the pointer with or without a button held, and starts at 210 to leave the
  // heading cells free.
  TATE->setPoints(x, 210, x, twips::height(VSF_A));
  YOKO->setPoints(210, y, twips::width(VSF_A), y);
  // x is relative to the chart, which moves along with the pointer. Pressed at 1000 and now at
  // 1150, a left edge of 30 becomes 180; the pointer is then over 1000 again, so the press point
  // needs no update.
  if (button == 1)
    twips::move(VSF_A, twips::left(VSF_A) + x - int(chartDownX_), twips::top(VSF_A) + y - int(chartDownY_));
}

void frmANALIZE::Frame17_MouseDown(int, int, int x, int y) {
  // Kept apart from the chart's press point, so the two drags do not disturb each other.
  panelDownX_ = float(x);
  panelDownY_ = float(y);
}

void frmANALIZE::Frame17_MouseMove(int button, int, int x, int y) {
  if (button == 1)
    twips::move(Frame17, twips::left(Frame17) + x - int(panelDownX_), twips::top(Frame17) + y - int(panelDownY_));
}
