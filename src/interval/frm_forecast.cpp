/*
 * Shows for each number or digit of a game how many draws passed between its appearances, as a
 * table, a ranking strip, a bar graph and a three-colour map. Choosing a game runs Get_KAISU and
 * then buildTable, which reads the draws, has the intervals computed and fills the table, the
 * ranking and, for Numbers, the digit summary. The graph, the map and the counts are then made
 * from the table's cell texts, not from the database, so the table must be built first. Columns
 * can be moved, so a column is identified by its text in row 0, not by its position.
 */
#include "interval/frm_forecast.h"

#include <QPainter>
#include <algorithm>
#include <climits>

#include "app/faces.h"
#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/draw_number_model.h"
#include "base/games.h"
#include "base/intervals.h"
#include "base/numbers.h"
#include "base/sprite_cells.h"
#include "interval/interval_faces.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "platform/ui_font.h"

namespace {
const QString kTitle = QStringLiteral("出現間隔リスト");
const QColor kCellBack(255, 255, 219);
const QColor kNextBack(170, 157, 0);
const QColor kMainBack(22, 104, 28);
const QColor kBonusBack(40, 191, 53);
const QColor kSummaryBack(56, 51, 142);
const QColor kBlue(20, 102, 186);
const QColor kPink(237, 157, 185);
const QColor kRed(255, 0, 0);
// Cell backgrounds of the Numbers positions 1..4.
const QColor kPositionBack[4] = {QColor(153, 204, 0), QColor(153, 153, 0), QColor(204, 204, 0), QColor(153, 102, 0)};

// Per game (game index order).
struct IntervalLayout {
  int lotWidth;
  int heightTakenOff;   // graph and map below the table's header and next-draw rows
  int doubleWidth;      // the double-width graph's width
};
// The double width is 630 per column, 600 for the row numbers and 300 to spare: the 37 numbers of
// LOTO7 give 23310 + 900 = 24210, the 30 digit columns of Numbers3 give 18900 + 900 = 19800.
constexpr IntervalLayout kLayouts[5] = {
    {13580, 610, 24210}, {13580, 610, 27990}, {13580, 610, 20430}, {12605, 615, 26100}, {12605, 615, 19800},
};

constexpr int kTableTop = 1230;
// Lies 615 under kTableTop, so the table's header and next-draw rows stay in view above the graph.
// With 610 taken off its height the graph ends at 1845 + 7595 = 9440, about where the table does
// at 1230 + 8205 = 9435.
constexpr int kGraphTop = 1845;
constexpr int kMaxEnlargement = 16;  // the graph grows to at most 16 times its plain height

// Tells whether the count over a header picture is written in white. For Numbers, labels above 20
// are the columns of positions 3 and 4. The LOTO labels listed are those leaving 1 or 6 when
// divided by 7, such as 8 and 13.
bool whiteCount(const GameInfo& game, int label) {
  if (game.isNumbers) return label > 20;
  for (int n : {1, 8, 15, 22, 29, 36, 43, 6, 13, 20, 27, 34, 41})
    if (label == n) return true;
  return false;
}

// The sprite cell of a column's plain header picture: the square key of a
// LOTO number, the digit on its position colour of a DigitCode.
SpriteCell headerCell(const GameInfo& game, int label) {
  return game.isNumbers ? sprite::digitCode(label) : sprite::key(label);
}

ImageBox* label(QWidget* parent, const QString& words, int left, int top, int width, int height) {
  auto* b = new ImageBox(parent);
  twips::place(b, left, top, width, height);
  b->setFace([words](QPainter& p, const QRect& r, bool) { paintPictureLabel(p, r, words); });
  b->setAccessibleName(words);
  return b;
}

int leadingInt16(const QString& text) {
  return int(std::clamp(std::nearbyint(numbers::leadingNumber(text)), -32768.0, 32767.0));
}
}  // namespace

frmFORECAST::frmFORECAST() { buildControls(); }

frmFORECAST::~frmFORECAST() = default;

void frmFORECAST::selectGame(int gameIndex, bool show) {
  // A wrong index is dropped before the window is loaded for it.
  if (gameIndex < 0 || gameIndex > 4) return;
  auto* w = windows::load<frmFORECAST>();
  if (!w) return;
  // The option buttons are the only record of the chosen game, and currentGame reads it back from
  // them. With `show` false the window is loaded but not brought up from here.
  w->Option1(gameIndex)->setValue(true);
  if (show) w->show();
}

// ---------------------------------------------------------------- controls

void frmFORECAST::buildControls() {
  setFixedWindow(kTitle, 14970, 9465);
  setBackFace([](QPainter& p, const QRect& r, bool) { paintIntervalBackground(p, r); });

  Image1 = label(this, QStringLiteral("各数字の出現間隔"), 90, 30, 2565, 330);
  Check1 = new CheckButton(this);
  twips::place(Check1, 2730, 0, 405, 375);
  Check1->setFace([](QPainter& p, const QRect& r, bool down) { paintStackedWindows(p, r, down); });
  Check1->setToolTip(QStringLiteral("常に全面に表示"));
  connect(Check1, &CheckButton::checkClick, this, &frmFORECAST::Check1_Click);

  Image7 = label(this, QStringLiteral("回数"), 90, 480, 510, 270);
  Combo1 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo1, 660, 420, 1245, 405);
  Combo1->setFont(uiFont(14.25, true));
  Combo1->setBackColor(QColor(255, 255, 192));
  Combo1->setToolTip(QStringLiteral("最終抽選回数を変更"));
  connect(Combo1, &ComboBox::comboClick, this, &frmFORECAST::Combo1_Click);
  // Get_KAISU fills the list through this model, so the box itself gets no items added.
  drawList_ = new DrawNumberModel(Combo1);
  Combo1->setModel(drawList_);

  auto tool = [this](int left, IntervalTool t, const QString& tip, const QString& name) {
    auto* b = new PictureButton(this);
    twips::place(b, left, 390, 525, 495);
    // The tool is captured by value, as the face is painted after the lambda's own call is over.
    b->setFace([t](QPainter& p, const QRect& r, bool down) { paintIntervalTool(p, r, t, down); });
    b->setToolTip(tip);
    b->setAccessibleName(name);
    return b;
  };
  Command1 = tool(1920, IntervalTool::Reset, QStringLiteral("各表を初期状態にリセットする"), QStringLiteral("リセット"));
  Command2 = tool(2460, IntervalTool::RankingSort, QStringLiteral("出現間隔を昇順で並べ替える"), QStringLiteral("並べ替え"));
  Command5 = tool(3000, IntervalTool::ColourMap, QStringLiteral("出現間隔の増減を3色で表現"), QStringLiteral("増減"));
  Command4 = tool(3540, IntervalTool::BarGraph, QStringLiteral("出現間隔をグラフで表示"), QStringLiteral("グラフ"));
  connect(Command1, &PictureButton::commandClick, this, &frmFORECAST::Command1_Click);
  connect(Command2, &PictureButton::commandClick, this, &frmFORECAST::Command2_Click);
  connect(Command5, &PictureButton::commandClick, this, &frmFORECAST::Command5_Click);
  connect(Command4, &PictureButton::commandClick, this, &frmFORECAST::Command4_Click);

  Image5 = new ImageBox(this);
  twips::place(Image5, 4080, 390, 2715, 495);
  Image5->setFace([](QPainter& p, const QRect& r, bool) { paintViewPlate(p, r); });
  auto view = [this](int left, int top, int width, int height, ViewControl c, const QString& tip) {
    auto* b = new ImageBox(this);
    twips::place(b, left, top, width, height);
    b->setFace([c](QPainter& p, const QRect& r, bool) { paintViewControl(p, r, c); });
    b->setToolTip(tip);
    return b;
  };
  Image8 = view(4260, 510, 300, 300, ViewControl::OneFrame, QStringLiteral("グラフを1枠で表示"));
  Image10 = view(4650, 510, 300, 300, ViewControl::Enlarge, QStringLiteral("グラフを拡大"));
  Image9 = view(5010, 510, 300, 300, ViewControl::DoubleWidth, QStringLiteral("グラフの幅を倍にする"));
  Image11 = view(5430, 480, 465, 330, ViewControl::VerticalLine, QStringLiteral("縦の赤線を表示/非表示"));
  Image12 = view(5970, 480, 660, 330, ViewControl::HorizontalLine, QStringLiteral("横の赤線を表示/非表示"));
  connect(Image8, &ImageBox::imageClick, this, &frmFORECAST::Image8_Click);
  connect(Image10, &ImageBox::imageClick, this, &frmFORECAST::Image10_Click);
  connect(Image9, &ImageBox::imageClick, this, &frmFORECAST::Image9_Click);
  connect(Image11, &ImageBox::imageClick, this, &frmFORECAST::Image11_Click);
  connect(Image12, &ImageBox::imageClick, this, &frmFORECAST::Image12_Click);

  Image6 = new ImageBox(this);
  twips::place(Image6, 4170, 60, 1605, 300);
  Image6->setFace([](QPainter& p, const QRect& r, bool) { paintCountRangeLabel(p, r); });
  Image13 = new ImageBox(this);
  twips::place(Image13, 5940, 90, 270, 255);
  Image13->setFace([](QPainter& p, const QRect& r, bool) { paintSmallSquare(p, r); });
  Combo2 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo2, 5850, 30, 945, 345);
  Combo2->setFont(uiFont(11.25, true));
  Combo2->setBackColor(QColor(255, 255, 192));
  Combo2->setToolTip(QStringLiteral("出現回数の集計範囲を調整"));
  connect(Combo2, &ComboBox::change, this, &frmFORECAST::Combo2_Change);
  connect(Combo2, &ComboBox::comboClick, this, &frmFORECAST::Combo2_Click);

  // The group keeps one button on at a time, which currentGame relies on when it stops at the
  // first one it finds.
  gameGroup = new OptionGroup(this);
  const int lefts[5] = {6810, 8160, 9480, 10830, 12180};
  for (int g = 0; g < 5; ++g) {
    auto* b = Option1.set(g, new OptionButton(this));
    b->setGroup(gameGroup);
    twips::place(b, lefts[g], 270, 1335, 615);
    b->setFace([g](QPainter& p, const QRect& r, bool down) { paintGameLogo(p, r, g, down); });
    b->setAccessibleName(QString::fromLatin1(gameByIndex(g).name));
  }
  Option1.connectAll(&OptionButton::optionClick, [this](int i) { Option1_Click(i); });

  Command3 = new PictureButton(this);
  twips::place(Command3, 13560, 90, 1395, 795);
  Command3->setFace([](QPainter& p, const QRect& r, bool down) {
    paintCommandFace(p, r, QStringLiteral("閉じる"), down, FaceFigure::ExitSign);
  });
  Command3->setAccessibleName(QStringLiteral("閉じる"));
  connect(Command3, &PictureButton::commandClick, this, &frmFORECAST::Command3_Click);

  Image4 = label(this, QStringLiteral("昇順→"), 90, 930, 540, 270);
  LOT = new FlexGrid(this);
  // The strip starts at 630, the table's left edge 30 plus its 600 wide row head. Ranking tile j
  // therefore stands over table column j + 1, which Command2_Click makes use of.
  twips::place(LOT, 630, 900, 13580, 345);
  LOT->setFixedRows(0);
  LOT->setFixedCols(0);
  LOT->setRows(1);
  LOT->setColWidthMax(315);
  LOT->setRowHeightMin(315);
  LOT->setScrollBars(0);
  LOT->setGridBackColor(QColor(255, 255, 192));
  LOT->setGridBackColorBkg(QColor(255, 255, 192));
  LOT->setGridForeColor(Qt::white);
  Image3 = label(this, QStringLiteral("出現順位"), 13770, 900, 885, 270);
  Image3->setVisible(false);

  auto table = [this](int width, const QColor& header, const QColor& lines, int bars) {
    auto* g = new FlexGrid(this);
    // All three tables share one place; hideTables and Option1_Click see to it that one at most is
    // in view.
    twips::place(g, 30, kTableTop, width, 8205);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setRowHeightMin(315);
    g->setColWidthMin(315);
    // Once a column has been dragged or sorted, its index no longer equals its number. Code that
    // reads the table later has to take the number from row 0.
    g->setColumnsMovable(true);
    g->setScrollBars(bars);
    g->setGridFont(uiFont(9.75));
    g->setGridBackColor(kCellBack);
    g->setGridBackColorBkg(kCellBack);
    g->setGridBackColorFixed(header);
    g->setGridColor(lines);
    g->setGridColorFixed(lines);
    g->setVisible(false);
    return g;
  };
  VSF = table(14445, QColor(192, 255, 192), QColor(0, 128, 0), 2);
  VSF_N4 = table(13485, QColor(255, 224, 192), QColor(128, 64, 0), 3);
  VSF_N3 = table(13485, QColor(255, 224, 192), QColor(128, 64, 0), 3);

  VSF_N2 = new FlexGrid(this);
  twips::place(VSF_N2, 13590, kTableTop, 1275, 6300);
  VSF_N2->setFixedRows(0);
  VSF_N2->setFixedCols(0);
  // Two rows for each of the ten digits: the tile in the even row, its intervals in the odd row
  // below.
  VSF_N2->setRows(20);
  VSF_N2->setCols(4);
  VSF_N2->setRowHeightMin(315);
  VSF_N2->setRowHeightAll(315);
  VSF_N2->setColWidthMax(315);
  for (int c = 0; c < 4; ++c) VSF_N2->setColWidth(c, 315);
  VSF_N2->setScrollBars(0);
  VSF_N2->setGridFont(uiFont(11.25));
  VSF_N2->setGridBackColor(QColor(255, 255, 192));
  VSF_N2->setGridBackColorBkg(QColor(255, 255, 192));
  VSF_N2->setGridColor(QColor(255, 255, 192));
  for (int c = 0; c < 4; ++c) VSF_N2->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
  VSF_N2->setVisible(false);
  // The labels are children of the grid and 630 apart, the height of two rows. Label 3 is at 1920,
  // just inside row 6, which begins at 1890, and right of the tile in the first column.
  for (int k = 0; k < 10; ++k) Image2.set(k, label(VSF_N2, QStringLiteral("出現間隔"), 360, 30 + 630 * k, 885, 255));

  VSF2 = new FlexGrid(this);
  twips::place(VSF2, 7230, 2340, 11175, 6375);
  VSF2->setFixedRows(1);
  VSF2->setFixedCols(1);
  VSF2->setColWidthMin(315);
  VSF2->setScrollBars(3);
  VSF2->setGridBackColor(kCellBack);
  VSF2->setGridBackColorBkg(kCellBack);
  VSF2->setGridForeColor(Qt::red);
  VSF2->setGridBackColorFixed(QColor(192, 255, 192));
  VSF2->setGridForeColorFixed(Qt::black);
  VSF2->setGridColor(QColor(255, 255, 192));
  VSF2->setGridColorFixed(QColor(192, 255, 192));
  VSF2->setGridFont(uiFont(9));
  VSF2->setColumnsMovable(true);
  // The counts stand over the header pictures only in the double-width view,
  // right of the ball on its bar; a plain column is as narrow as the ball
  // and has no room beside it, so there they are not drawn.
  VSF2->setTextBesidePicture(true);
  VSF2->setVisible(false);
  connect(VSF2, &FlexGrid::cellClicked, this, &frmFORECAST::VSF2_Click);
  connect(VSF2, &FlexGrid::cellDoubleClicked, this, &frmFORECAST::VSF2_DblClick);
  connect(VSF2, &FlexGrid::mouseDown, this, &frmFORECAST::VSF2_MouseDown);
  connect(VSF2, &FlexGrid::mouseMove, this, &frmFORECAST::VSF2_MouseMove);
  // The lines are children of their grid, so their points use the same coordinates as the grid's
  // mouse events. The points given here last until the first mouse move.
  auto line = [](FlexGrid* grid, int x1, int y1, int x2, int y2, const QColor& color) {
    auto* l = new Line(grid);
    l->setPoints(x1, y1, x2, y2);
    l->setColor(color);
    return l;
  };
  Line1 = line(VSF2, 5370, 210, 5370, 6330, Qt::red);
  Line2 = line(VSF2, 900, 1560, 11130, 1560, Qt::red);

  VSF3 = new FlexGrid(this);
  twips::place(VSF3, 630, 1590, 14145, 8235);
  VSF3->setFixedRows(1);
  VSF3->setFixedCols(0);
  VSF3->setColWidthMin(315);
  VSF3->setScrollBars(2);
  VSF3->setGridBackColor(kCellBack);
  VSF3->setGridBackColorBkg(kCellBack);
  VSF3->setGridBackColorFixed(QColor(192, 255, 192));
  VSF3->setGridColor(QColor(255, 255, 192));
  VSF3->setGridColorFixed(QColor(255, 255, 192));
  VSF3->setGridFont(uiFont(9));
  VSF3->setColumnsMovable(true);
  VSF3->setVisible(false);
  connect(VSF3, &FlexGrid::mouseMove, this, &frmFORECAST::VSF3_MouseMove);
  TATE1 = line(VSF3, 4500, 240, 4500, 7830, colors::fromBGR(0xC00000));
  YOKO1 = line(VSF3, 30, 2550, 14100, 2550, colors::fromBGR(0xC00000));

  // Work grids that stay hidden: fillRanking keeps its sorted values in VVV or NNN2, fillSummary
  // in N_SORT. Without fixed rows their data begins at row 0.
  for (FlexGrid** g : {&VVV, &NNN, &NNN2, &N_SORT}) {
    *g = new FlexGrid(this);
    (*g)->setFixedRows(0);
    (*g)->setFixedCols(0);
    (*g)->setVisible(false);
  }
  centerOnScreen();
}

// ---------------------------------------------------------------- helpers

int frmFORECAST::currentGame() const {
  // The fifth button is not asked, so 4 is also the answer while no button is on.
  for (int g = 0; g < 4; ++g)
    if (Option1(g)->value()) return g;
  return 4;
}

FlexGrid* frmFORECAST::intervalGrid() const {
  // The three LOTO games share VSF, so its contents belong to whichever of them was built last.
  const int g = currentGame();
  return g <= 2 ? VSF : (g == 3 ? VSF_N4 : VSF_N3);
}

void frmFORECAST::paintTile(FlexGrid* grid, int row, int col, int sx, int sy) {
  BallPictures& pics = mainWindow()->pics;
  // IC is shared scratch space; it is emptied before use so that nothing shows around the new
  // tile, and after use for the next painter.
  pics.IC.clear();
  pics.paintCell(pics.IC, 0, 0, sx, sy);
  grid->setCellPicture(row, col, pics.IC.image());
  pics.IC.clear();
}

int frmFORECAST::graphHeight() const {
  // For VSF this is 8205 - 610 = 7595.
  return twips::height(intervalGrid()) - kLayouts[currentGame()].heightTakenOff;
}

int frmFORECAST::countRange() const { return leadingInt16(Combo2->text()); }

void frmFORECAST::hideTables() {
  // LOT is left out, as the ranking strip stays in view beside the table, the graph and the map.
  for (QWidget* w : std::initializer_list<QWidget*>{VSF, VSF_N4, VSF_N3, VSF_N2, VSF2, VSF3}) w->setVisible(false);
}

bool frmFORECAST::readDraws(int gameIndex, std::vector<std::vector<int>>* draws) {
  // drawNumbers_ and `draws` are filled together and run in step: entry k - 1 of both belongs to
  // place k. After a failure neither may be used, so callers stop on false.
  if (!drawdb::drawsInOrder(DB_CONN, gameIndex, &drawNumbers_, draws)) {
    MsgBox(this, QStringLiteral("出現間隔の集計に失敗しました。\n%1").arg(DB_CONN.lastError()), MsgIcon::Exclamation,
           kTitle);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- load and game switch

void frmFORECAST::Form_Load() {
  for (FlexGrid* g : {VSF, VSF_N4, VSF_N3}) twips::move(g, 30, kTableTop);
  twips::setTop(VSF_N2, kTableTop);
  twips::setWidth(LOT, 13580);
  SET_COMBO_ROWS(Combo1, 10);
  SET_COMBO_ROWS(Combo2, 10);
  // Each flag has to agree with the visibility set below: the view controls flip the flag and show
  // the line from it, and the mouse handlers move only lines whose flag is on.
  LINE1_FLG = TRUE_FLG;
  LINE2_FLG = FALSE_FLG;
  TATE1_FLG = FALSE_FLG;
  YOKO1_FLG = TRUE_FLG;
  DRAG_FLG = FALSE_FLG;
  Line1->setVisible(true);
  Line2->setVisible(false);
  TATE1->setVisible(false);
  YOKO1->setVisible(true);
  // Row 0 and column 0 must exist before they are given a size.
  if (VSF2->rows() < 1) VSF2->setRows(1);
  if (VSF2->cols() < 1) VSF2->setCols(1);
  VSF2->setRowHeight(0, 315);
  VSF2->setColWidth(0, 600);
  for (QWidget* w : std::initializer_list<QWidget*>{VSF, VSF_N4, VSF_N3, VSF_N2, LOT}) w->setVisible(false);
  Combo2->clear();
  for (int n : {50, 100, 150, 200, 300, 350, 400, 450, 500}) Combo2->addItem(QString::number(n));
  // Setting the text raises a change, and no table exists yet to count in. Combo2_Change uses up
  // the flag on that one change.
  SKIP_CHANGE = TRUE_FLG;
  Combo2->setText(QStringLiteral("100"));
}

void frmFORECAST::Option1_Click(int) {
  // The index passed in is not used; the buttons are read instead, as in the other methods.
  const int g = currentGame();
  const GameInfo& game = gameByIndex(g);
  // The draws are counted first: a table that cannot be read leaves the window as it was.
  if (!Get_KAISU(game.ballCnt)) return;
  hideTables();
  // Only the chosen game's table is kept; another game's is built afresh
  // when that game is chosen.
  for (FlexGrid* t : {VSF, VSF_N4, VSF_N3})
    if (t != intervalGrid()) t->setRows(0);
  LOT->setVisible(false);
  intervalGrid()->setVisible(true);
  VSF_N2->setVisible(game.isNumbers);
  // One column more than the ranking strip, for the bar numbers in column 0: 38 against 37 for
  // LOTO7.
  VSF2->setCols(intervals::columnCount(game) + 1);
  LOT->setVisible(true);
  LOT->setCols(intervals::columnCount(game));
  twips::setWidth(LOT, kLayouts[g].lotWidth);
  Image3->setVisible(game.isNumbers);
  // Comes last because it reads the last draw from Combo1, which Get_KAISU has just set, and fills
  // the grid chosen above.
  buildTable();
}

bool frmFORECAST::Get_KAISU(int game) {
  // `game` is the ball count, 3 to 7, not the game index.
  if (game < 3 || game > 7) return false;
  std::vector<qint64> numbers;
  if (!drawdb::storedDrawNumbers(DB_CONN, gameIndexOf(game), &numbers)) {
    MsgBox(this, QStringLiteral("出現間隔の集計に失敗しました。\n%1").arg(DB_CONN.lastError()), MsgIcon::Exclamation,
           kTitle);
    return false;
  }
  // Taken before the list is reversed and moved away: storedDrawNumbers leaves the newest at the
  // end, while the box shows it on top. With no draws the text is "0".
  const QString newest = numbers.empty() ? QStringLiteral("0") : QString::number(numbers.back());
  std::reverse(numbers.begin(), numbers.end());
  drawList_->setNumbers(std::move(numbers));
  Combo1->setText(newest);
  return true;
}

// `place` counts the stored draws from 1, and 0 means before the first, which gives draw 1. With
// draws 1, 2 and 4 stored, place 2 gives 3 and place 3 gives 5.
std::optional<int> frmFORECAST::drawAfterPlace(int place) const {
  if (place < 0 || place > int(drawNumbers_.size())) return std::nullopt;
  // Not the stored draw after it: a missing draw S + 1 marks nothing rather
  // than a later draw.
  const qint64 last = place == 0 ? 0 : drawNumbers_[size_t(place - 1)];
  // The sum has to fit an int: INT_MIN - 1 is the lowest number that still does after adding 1,
  // and INT_MAX is the first that does not. Both comparisons are made in 64 bits.
  if (last < qint64(INT_MIN) - 1 || last >= INT_MAX) return std::nullopt;  // no int draw number
  return int(last + 1);
}

// ---------------------------------------------------------------- tables

bool frmFORECAST::buildTable() {
  const int g = currentGame();
  const GameInfo& game = gameByIndex(g);
  std::vector<std::vector<int>> draws;
  // Returns before a grid is touched, so a failed read keeps the table that was there.
  if (!readDraws(g, &draws)) return false;
  // The result is a place among the stored draws, not a draw number; the two differ as soon as a
  // draw is missing from the database.
  const int n = intervals::chosenLastDraw(numbers::leadingNumber(Combo1->text()), drawNumbers_);
  const intervals::IntervalTable t = intervals::intervalTable(game, draws, n);
  // Kept for Combo1_Click, which looks up the draw following this place.
  lastDraw_ = t.lastDraw;
  FlexGrid* T = intervalGrid();
  T->setRedraw(false);
  fillTable(T, game, t);
  if (game.isNumbers) fillSummary(game, t);
  T->setRedraw(true);
  fillRanking(game, t);
  return true;
}

void frmFORECAST::fillTable(FlexGrid* T, const GameInfo& game, const intervals::IntervalTable& t) {
  const int n = t.lastDraw, columns = t.columns;
  BallPictures& pics = mainWindow()->pics;
  T->clear();
  T->setFrozenRows(0);
  // Row 0 holds the headers, row 1 the intervals still running, and the draws follow from row 2.
  // With no draws the two top rows remain.
  T->setRows(n + 2);
  T->setCols(columns + 1);
  T->setColWidth(0, 600);
  T->setRowHeight(0, 315);
  // Headers: the square key of a LOTO number, the digit with its position
  // of a DigitCode.
  for (int c = 1; c <= columns; ++c) {
    T->setColWidth(c, 315);
    T->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
    T->setTextMatrix(0, c, numbers::numberText(c));
    // Columns count the positions in tens: column 23 is position 3, digit 2.
    const SpriteCell face = game.isNumbers ? sprite::positionDigit((c - 1) / 10 + 1, (c - 1) % 10) : sprite::key(c);
    paintTile(T, 0, c, face.x, face.y);
  }
  // Place k in row n + 2 - k, newest on top.
  for (int k = 1; k <= n; ++k) {
    // With n = 3, place 3 goes to row 2 and place 1 to row 4.
    const int row = n + 2 - k;
    T->setTextMatrix(row, 0, numbers::numberText(drawNumbers_[size_t(k - 1)]));
    for (const intervals::Interval& i : t.places[size_t(k - 1)]) {
      // Only drawn columns get a text. Get_SYUKEI counts the filled cells and Get_ZOGEN passes
      // over the blank ones, so nothing may be written into the others.
      T->setTextMatrix(row, i.column, numbers::numberText(i.interval));
      T->setCellBackColor(row, i.column,
                          game.isNumbers ? kPositionBack[(i.column - 1) / 10] : (i.bonus ? kBonusBack : kMainBack));
      T->setCellForeColor(row, i.column, Qt::white);
    }
  }
  for (int c = 1; c <= columns; ++c) {
    // `current` is indexed by column from 1, so its entry 0 is not shown.
    T->setTextMatrix(1, c, numbers::numberText(t.current[size_t(c)]));
    T->setCellBackColor(1, c, kNextBack);
    T->setCellForeColor(1, c, Qt::white);
  }
  // Keeps the next-draw row under the headers while the draws scroll.
  T->setFrozenRows(1);
  pics.JIKAI.clear();
  pics.paintCell(pics.JIKAI, 0, 0, sprite::labelNext);
  T->setTextMatrix(1, 0, QString());
  T->setCellPictureAlignment(1, 0, FlexGrid::flexAlignCenterCenter);
  T->setCellPicture(1, 0, pics.JIKAI.image());
}

void frmFORECAST::fillSummary(const GameInfo& game, const intervals::IntervalTable& t) {
  const int positions = game.ballCnt;
  const bool numbers4 = game.ballCnt == 4;
  // The digits of the draw after the last one.
  const std::optional<int> after = drawAfterPlace(t.lastDraw);
  // Four empty parts stand for an unknown draw. They equal no digit, so no tile is highlighted
  // then.
  const QStringList next = (after ? Get_TOSEN(*after, positions) : QStringLiteral(",,,")).split(',');
  // Asks whether a digit was drawn in whatever position; a digit drawn twice still highlights its
  // single tile.
  auto drawn = [&](int d) {
    for (int p = 0; p < positions && p < next.size(); ++p)
      if (next[p] == QString::number(d)) return true;
    return false;
  };
  const std::vector<intervals::DigitRank> summary = intervals::digitSummary(t.current, positions);
  VSF_N2->clear();
  N_SORT->setRows(10);
  // One row per digit: the sum, the digit, then one interval for each position.
  N_SORT->setCols(2 + positions);
  for (int k = 0; k < 10; ++k) {
    const intervals::DigitRank& r = summary[size_t(k)];
    N_SORT->setTextMatrix(k, 0, numbers::numberText(r.sum));
    N_SORT->setTextMatrix(k, 1, numbers::numberText(r.digit));
    const SpriteCell tile = drawn(r.digit) ? sprite::highlightedDigitTile(numbers4, r.digit)
                                           : sprite::digitTile(numbers4, r.digit);
    // Summary entry k takes rows 2k and 2k + 1, so the third digit has its tile in row 4 and its
    // intervals in row 5.
    paintTile(VSF_N2, 2 * k, 0, tile.x, tile.y);
    for (int p = 0; p < positions && p < int(r.intervals.size()); ++p) {
      VSF_N2->setTextMatrix(2 * k + 1, p, numbers::numberText(r.intervals[size_t(p)]));
      N_SORT->setTextMatrix(k, 2 + p, numbers::numberText(r.intervals[size_t(p)]));
    }
    // All four columns are coloured, for Numbers3 too, whose fourth has no text, so the band runs
    // the full width.
    for (int c = 0; c < 4; ++c) {
      VSF_N2->setCellBackColor(2 * k + 1, c, kSummaryBack);
      VSF_N2->setCellForeColor(2 * k + 1, c, Qt::white);
    }
  }
}

void frmFORECAST::fillRanking(const GameInfo& game, const intervals::IntervalTable& t) {
  // `order` holds column numbers in ranking order; each is used below both to look up its interval
  // and to choose its picture.
  const std::vector<int> order = intervals::ranking(t.current);
  FlexGrid* sorted = game.isNumbers ? NNN2 : VVV;  // the ranking, also kept in its sort grid
  LOT->setRedraw(false);
  LOT->clear();
  sorted->setRows(t.columns);
  sorted->setCols(2);
  for (int j = 0; j < t.columns && j < int(order.size()); ++j) {
    const int c = order[size_t(j)];
    sorted->setTextMatrix(j, 0, numbers::numberText(t.current[size_t(c)]));
    sorted->setTextMatrix(j, 1, numbers::numberText(c));
    const SpriteCell face = game.isNumbers ? sprite::digitCode(c) : sprite::ball(c);
    paintTile(LOT, 0, j, face.x, face.y);
    // The number is kept as text with the tile because Command2_Click and MARK_JIKAI search the
    // strip by it.
    LOT->setTextMatrix(0, j, numbers::numberText(c));
  }
  LOT->setRedraw(true);
}

QString frmFORECAST::Get_TOSEN(int draw, int game) {
  if (game != 3 && game != 4) return QStringLiteral(",,,");
  bool found = false;
  std::vector<int> digits;
  // A failed read and a draw not stored give the same answer as an unknown game, without a
  // message, so the caller can split the result in each case. The digits 0, 5, 5, 2 come back as
  // "0,5,5,2".
  if (!drawdb::readDraw(DB_CONN, gameIndexOf(game), draw, &found, &digits) || !found) return QStringLiteral(",,,");
  QStringList parts;
  for (int p = 0; p < game && p < int(digits.size()); ++p) parts << QString::number(digits[size_t(p)]);
  return parts.join(',');
}

void frmFORECAST::MARK_JIKAI(int game, int draw) {
  if (game < 5 || game > 7) return;
  const GameInfo& info = gameByBallCnt(game);
  bool found = false;
  std::vector<int> numbers;
  // If the draw cannot be read or is not stored, the headers and the ranking stay as they were
  // painted.
  if (!drawdb::readDraw(DB_CONN, info.index, draw, &found, &numbers) || !found) return;
  // The main numbers come first and the bonus numbers after them. For LOTO6, fields 0 to 5 get the
  // highlighted ball in the ranking and field 6 the grey one.
  const int fields = info.ballCnt + info.bonusCount;
  for (int f = 0; f < fields && f < int(numbers.size()); ++f) {
    const int n = numbers[size_t(f)];
    // Must precede the painting, since n serves as a column index of the table.
    if (!info.holds(n)) continue;
    const SpriteCell mark = sprite::headerBall(n);
    // Number n stands in column n only because fillTable has just written the headers in order.
    // After a sort this would mark the wrong column.
    paintTile(VSF, 0, n, mark.x, mark.y);
    const QString text = numbers::numberText(n);
    for (int j = 0; j < LOT->cols(); ++j) {
      if (LOT->textMatrix(0, j) != text) continue;
      const SpriteCell ball = f < info.ballCnt ? sprite::highlightedBall(n) : sprite::greyBall(n);
      paintTile(LOT, 0, j, ball.x, ball.y);
      break;
    }
  }
}

// ---------------------------------------------------------------- buttons

void frmFORECAST::Combo1_Click() {
  // Zero rows tell the view controls that there is no graph to change; they test for it and
  // return. The old graph and map belong to the former last draw.
  VSF2->setRows(0);
  VSF2->clear();
  VSF2->setVisible(false);
  VSF3->setRows(1);
  VSF3->clear();
  VSF3->setVisible(false);
  if (!buildTable()) return;
  const GameInfo& game = gameByIndex(currentGame());
  const std::optional<int> after = drawAfterPlace(lastDraw_);
  // Runs after buildTable, which repaints the headers and the ranking and would wipe the marks.
  // Numbers games need no call, as fillSummary has already highlighted their digits. With the
  // newest draw chosen there is normally no following draw to mark.
  if (!game.isNumbers && after) MARK_JIKAI(game.ballCnt, *after);
}

void frmFORECAST::Command1_Click() {
  hideTables();
  intervalGrid()->setVisible(true);
  VSF_N2->setVisible(gameByIndex(currentGame()).isNumbers);
  // Building afresh puts moved columns back in number order. Combo1 is not reloaded, so the chosen
  // last draw stays.
  buildTable();
}

void frmFORECAST::Command2_Click() {
  // The graph and the map were made for the old column order and would no longer match the table,
  // so both are hidden and have to be called up again.
  VSF2->setVisible(false);
  VSF3->setVisible(false);
  twips::setTop(VSF2, 1725);
  FlexGrid* T = intervalGrid();
  const int columns = intervals::columnCount(gameByIndex(currentGame()));
  T->setRedraw(false);
  // Each round takes the next number of the ranking and moves its column to place i + 1, behind
  // those already placed. If the ranking starts with 5, 2, column 5 goes to place 1 first, and
  // then the column labelled 2 is looked up by its text and goes to place 2.
  for (int i = 0; i < columns && i < LOT->cols(); ++i) {
    const QString label = LOT->textMatrix(0, i);
    for (int j = 1; j <= columns && j < T->cols(); ++j)
      if (T->textMatrix(0, j) == label) {
        T->moveColumn(j, i + 1);
        break;
      }
  }
  T->setRedraw(true);
}

void frmFORECAST::Command3_Click() { unload(UnloadMode::Code); }

void frmFORECAST::Check1_Click() { keepOnTopAsChecked(this, Check1->value()); }

void frmFORECAST::Combo2_Change() {
  // Swallows the change that Form_Load causes by setting the first text; later changes are
  // counted.
  if (SKIP_CHANGE != 0) {
    SKIP_CHANGE = FALSE_FLG;
    return;
  }
  int n = countRange();
  Get_SYUKEI(n);
}

void frmFORECAST::Combo2_Click() {
  int n = countRange();
  Get_SYUKEI(n);
}

// ---------------------------------------------------------------- bar graph

void frmFORECAST::Command4_Click() {
  VSF3->setVisible(false);
  VSF2->setRows(1);
  VSF2->setRowHeight(0, 315);
  VSF2->clear();
  VSF2->setTextBesidePicture(true);
  // Indexed by column from 1 to 43, the most a game has, and reset together with the bars so that
  // VSF2_Click knows their colour.
  for (int c = 1; c < 44; ++c) BAR_COLOR[size_t(c)] = kBlue;
  const int g = currentGame();
  const GameInfo& game = gameByIndex(g);
  FlexGrid* T = intervalGrid();
  const int rows = T->rows(), cols = T->cols();
  // Made as tall as the table for the filling, then cut to the longest column below.
  VSF2->setRows(std::max(1, rows));
  twips::place(VSF2, 30, kGraphTop, twips::width(T), graphHeight());
  VSF2->setRedraw(false);
  VSF2->setCols(cols);
  BallPictures& pics = mainWindow()->pics;
  int longest = 1;
  for (int k = 1; k < cols; ++k) {
    std::vector<int> values;  // rows 1..last of the table column
    // Row 1, the interval still running, is included, so each column's first value is the current
    // one. Blank cells become 0 and leave it to barColumn to deal with them.
    for (int r = 1; r < rows; ++r) values.push_back(drawrows::wholeNumber(T->textMatrix(r, k)).value_or(0));
    const intervals::BarColumn bars = intervals::barColumn(values);
    for (int r = 1; r < rows; ++r) VSF2->setCellBorderRight(r, k, QColor(179, 179, 179));
    // Read from the header, because after a sort column k need not hold number k.
    const int label = drawrows::wholeNumber(T->textMatrix(0, k)).value_or(0);
    if (whiteCount(game, label)) VSF2->setCellForeColor(0, k, Qt::white);
    const SpriteCell face = headerCell(game, label);
    pics.IC.clear();
    pics.paintCell(pics.IC, 0, 0, face);
    VSF2->setCellPicture(0, k, pics.IC.image());
    pics.IC.clear();
    // Bars are stacked from row 1 without gaps, so a row of the graph is not a draw. After the
    // loop r is one past the last bar, which makes `longest` a row count with the header included:
    // five bars give 6.
    int r = 1;
    for (double percent : bars.percents) {
      VSF2->setCellFloodColor(r, k, kBlue);
      VSF2->setCellFloodPercent(r, k, percent);
      VSF2->setRowHeight(r, 90);
      ++r;
    }
    if (rows > 2) VSF2->setColWidth(k, 315);
    longest = std::max(longest, r);
  }
  VSF2->setRows(longest);
  VSF2->setRedraw(true);
  for (int r = 1; r < longest; ++r) VSF2->setTextMatrix(r, 0, numbers::numberText(r));
  VSF2->setVisible(true);
  // The graph covers part of the table, which stays visible behind it.
  VSF2->raise();
  int n = countRange();
  // Has to follow the building, as the counts are written into the graph's own header row.
  Get_SYUKEI(n);
}

void frmFORECAST::Get_SYUKEI(int& n) {
  const int g = currentGame();
  FlexGrid* T = g <= 2 ? VSF : (Option1(3)->value() ? VSF_N4 : (Option1(4)->value() ? VSF_N3 : nullptr));
  if (!T) return;
  // Leaves out the header and the next-draw row; a table emptied to no rows gives 0 instead of -2.
  const int drawRows = std::max(0, T->rows() - 2);
  // Through the reference the caller's range is lowered too: 500 with 320 draws in the table
  // becomes 320.
  n = std::min(n, drawRows);
  for (int k = 1; k < T->cols(); ++k) {
    std::vector<int> draws;
    // Draws begin at row 2 with the newest, so a range of 100 reads rows 2 to 101.
    for (int r = 2; r < T->rows() && r < n + 2; ++r)
      draws.push_back(T->textMatrix(r, k).isEmpty() ? 0 : 1);
    // The graph may have been emptied by a new last draw; then there is no header row to write
    // into.
    if (k < VSF2->cols() && VSF2->rows() > 0)
      VSF2->setTextMatrix(0, k, numbers::numberText(intervals::appearanceCount(draws, n)));
  }
}

// ---------------------------------------------------------------- view controls

void frmFORECAST::headerPictures(bool doubleWidth) {
  const GameInfo& game = gameByIndex(currentGame());
  FlexGrid* T = intervalGrid();
  BallPictures& pics = mainWindow()->pics;
  for (int k = 1; k < VSF2->cols(); ++k) {
    VSF2->setColWidth(k, doubleWidth ? 630 : 315);
    const int label = drawrows::wholeNumber(T->textMatrix(0, k)).value_or(0);
    pics.IC.clear();
    if (doubleWidth) {
      const SpriteCell bar = game.isNumbers ? sprite::positionBar(20 * (label - 1)) : sprite::bar(label);
      // The bar is stretched over 40 by 20 pixels, and the square painted next covers its left
      // half. The count is then written over the free right half.
      pics.IC.paintPicture(pics.BALL, 0, 0, 40, 20, bar.x, bar.y, 20, 20);
    }
    pics.paintCell(pics.IC, 0, 0, headerCell(game, label));
    VSF2->setCellPicture(0, k, pics.IC.image());
    pics.IC.clear();
  }
}

void frmFORECAST::Image8_Click() {
  if (VSF2->rows() < 1) return;  // emptied by a new last draw until built again
  VSF2->setRedraw(false);
  // Undoes the 150 set by Image10_Click; the height below is likewise put back to the plain one.
  VSF2->setRowHeightMin(90);
  twips::setHeight(VSF2, twips::height(VSF) - 610);
  headerPictures(false);
  VSF2->setTextBesidePicture(true);
  twips::setWidth(VSF2, twips::width(intervalGrid()));
  VSF2->setRedraw(true);
}

void frmFORECAST::Image9_Click() {
  if (VSF2->rows() < 1) return;
  VSF2->setRedraw(false);
  VSF2->setRowHeightMin(90);
  twips::setHeight(VSF2, twips::height(VSF) - 610);
  headerPictures(true);
  VSF2->setTextBesidePicture(false);
  // Wider than the window, so only part of the graph is seen at once and the rest is reached by
  // dragging.
  twips::setWidth(VSF2, kLayouts[currentGame()].doubleWidth);
  VSF2->setRedraw(true);
}

void frmFORECAST::Image10_Click() {
  if (VSF2->rows() < 1) return;
  VSF2->setRowHeightMin(150);
  // Doubling stops at a height the window can still scroll through by dragging.
  const int height = std::min(2 * twips::height(VSF2), kMaxEnlargement * (twips::height(VSF) - 610));
  twips::setHeight(VSF2, height);
}

void frmFORECAST::Image11_Click() {
  // The control serves whichever view is up: the map's line if the map is shown, the graph's
  // otherwise. isHidden reports the grid's own state, even while the whole window is not on
  // screen.
  if (!VSF3->isHidden()) {
    TATE1_FLG = TATE1_FLG ? FALSE_FLG : TRUE_FLG;
    TATE1->setVisible(TATE1_FLG != 0);
  } else {
    LINE1_FLG = LINE1_FLG ? FALSE_FLG : TRUE_FLG;
    Line1->setVisible(LINE1_FLG != 0);
  }
}

void frmFORECAST::Image12_Click() {
  // The same choice between map and graph as for the vertical lines.
  if (!VSF3->isHidden()) {
    YOKO1_FLG = YOKO1_FLG ? FALSE_FLG : TRUE_FLG;
    YOKO1->setVisible(YOKO1_FLG != 0);
  } else {
    LINE2_FLG = LINE2_FLG ? FALSE_FLG : TRUE_FLG;
    Line2->setVisible(LINE2_FLG != 0);
  }
}

// ---------------------------------------------------------------- colour map

void frmFORECAST::Command5_Click() {
  // The button works as a switch, and the map is built anew each time it is shown, so it follows
  // the table's present column order.
  if (VSF3->isHidden())
    Get_ZOGEN();
  else
    VSF3->setVisible(false);
}

void frmFORECAST::Get_ZOGEN() {
  twips::move(VSF3, 630, 1860);
  VSF3->setRows(1);
  VSF3->setRowHeight(0, 315);
  VSF3->clear();
  const int g = currentGame();
  const GameInfo& game = gameByIndex(g);
  FlexGrid* T = intervalGrid();
  const int columns = intervals::columnCount(game);
  VSF3->setRows(std::max(1, T->rows()));
  // The map has no row head, so it is 600 narrower than the table and begins 600 further right.
  // Its column k belongs to table column k + 1.
  twips::resize(VSF3, twips::width(T) - 600, twips::height(T) - kLayouts[g].heightTakenOff);
  VSF3->setRedraw(false);
  VSF3->setCols(columns);
  BallPictures& pics = mainWindow()->pics;
  int longest = 1;
  for (int k = 0; k < columns; ++k) {
    const int label = drawrows::wholeNumber(T->textMatrix(0, k + 1)).value_or(0);
    pics.IC.clear();
    pics.paintCell(pics.IC, 0, 0, headerCell(game, label));
    VSF3->setCellPicture(0, k, pics.IC.image());
    pics.IC.clear();
    const int current = drawrows::wholeNumber(T->textMatrix(1, k + 1)).value_or(0);
    std::vector<int> past;
    // Blank cells are passed over, so `past` holds only real intervals, newest first, and the
    // map's rows do not line up with the draws of the table.
    for (int s = 2; s < T->rows(); ++s)
      if (const auto w = drawrows::wholeNumber(T->textMatrix(s, k + 1))) past.push_back(*w);
    const std::vector<intervals::Change> classes = intervals::changeClasses(current, past);
    int r = 1;
    for (intervals::Change c : classes) {
      // Equal is green, longer is blue, and what remains is pink.
      VSF3->setCellBackColor(r, k, c == intervals::Change::Equal    ? QColor(193, 255, 206)
                                   : c == intervals::Change::Longer ? QColor(173, 206, 255)
                                                                    : QColor(255, 130, 175));
      VSF3->setRowHeight(r, 105);
      ++r;
    }
    VSF3->setColWidth(k, 315);
    longest = std::max(longest, r);
  }
  // As in the graph, r ended one past the last class, so this is the header plus the longest
  // column.
  VSF3->setRows(longest);
  VSF3->setVisible(true);
  VSF3->raise();
  VSF3->setRedraw(true);
}

// ---------------------------------------------------------------- pointer

void frmFORECAST::VSF2_Click() {
  if (DRAG_FLG != 0) {
    // A drag ends in a click as well; without this test, moving the graph would also recolour a
    // column.
    DRAG_FLG = FALSE_FLG;  // the click that ends a drag
    return;
  }
  const int c = VSF2->col();
  // BAR_COLOR is indexed by column, so columns beyond 43 are kept out.
  if (c < 0 || c >= 44) return;
  // Only blue turns pink; each other colour goes back to blue. The whole column is repainted,
  // which also removes red marks set by a double click.
  const QColor next = BAR_COLOR[size_t(c)] == kBlue ? kPink : kBlue;
  for (int r = 1; r < VSF2->rows(); ++r) VSF2->setCellFloodColor(r, c, next);
  BAR_COLOR[size_t(c)] = next;
}

void frmFORECAST::VSF2_DblClick() {
  const int r0 = VSF2->row(), c = VSF2->col();
  if (c < 0 || c >= 44) return;
  // The clicked bar's length is the key: bars of the same column with exactly this length turn
  // red, which shows where the same interval came up again.
  const double length = VSF2->cellFloodPercentReal(r0, c);
  for (int r = 1; r < VSF2->rows(); ++r) {
    const QColor color = VSF2->cellFloodColor(r, c);
    if (VSF2->cellFloodPercentReal(r, c) == length && color != kRed)
      VSF2->setCellFloodColor(r, c, kRed);
    else
      BAR_COLOR[size_t(c)] = color;
  }
}

void frmFORECAST::VSF2_MouseDown(int, int, int x, int y) {
  // The press point is kept in the grid's own coordinates and must stay unchanged through the
  // drag.
  DOWN_X = float(x);
  DOWN_Y = float(y);
}

void frmFORECAST::VSF2_MouseMove(int button, int, int x, int y) {
  // 600 and 315 are the row head's width and the header's height; the lines stop there and do not
  // run into them.
  const int lx = std::max(x, 600), ly = std::max(y, 315);
  if (LINE1_FLG) Line1->setPoints(lx, 315, lx, twips::height(VSF2));
  if (LINE2_FLG) Line2->setPoints(600, ly, twips::width(VSF2), ly);
  if (button == 1) {
    DRAG_FLG = TRUE_FLG;
    // Because x is measured in the grid that is being moved, the distance from the press point is
    // just what is still to go. Pressed at 1000 and now at 1200, a grid at 30 goes to 230, and the
    // pointer is at 1000 in it again.
    twips::move(VSF2, twips::left(VSF2) + x - int(DOWN_X), twips::top(VSF2) + y - int(DOWN_Y));
  }
}

void frmFORECAST::VSF3_MouseMove(int, int, int x, int y) {
  // Only y is held back, to keep the line under the header; the map has no row head, so x can go
  // to the left edge.
  const int ly = std::max(y, 315);
  if (TATE1_FLG) TATE1->setPoints(x, 315, x, twips::height(VSF3));
  if (YOKO1_FLG) YOKO1->setPoints(0, ly, twips::width(VSF3), ly);
}
