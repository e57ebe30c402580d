// The analysis window's controls, load, last draw and position tables; affinity, forecasts: frm_analize_*.cpp.
#include "analysis/frm_analize.h"

#include <QListView>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "analysis/analysis_faces.h"
#include "app/faces.h"
#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/draw_number_model.h"
#include "base/games.h"
#include "base/numbers.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "platform/ui_font.h"

using analysis::TableKind;

namespace {
const QString kTitle = QStringLiteral("データ解析");
// The constant is written blue, green, red: 0xC0FFFF means blue 192, green 255 and red 255.
const QColor kTableBack = colors::fromBGR(0xC0FFFF);  // light yellow

// Places of the controls of position row k (index k - 1) that stay where
// they were designed.
struct RowPlace {
  // Lengths and positions here go to the twips helpers, so they are twips and not pixels.
  // parityFrame and changeFrame are the exception: they are indexes into Frames.
  int lockLeft, lockTop;
  int nowTop;             // marker 今
  int nextLeft, nextTop;  // marker 次
  int labelTop;           // 候補数字
  int parityFrame, parityTop, parityHeight;
  int changeFrame, changeTop;
  int stripTop, predictionTop;
};
// The frame indexes follow no single formula: row 1 uses Frames 1 and 2, while rows 2 to 7 use 9
// to 14 for parity and 3 to 8 for change. The fourteen values must stay distinct, because a
// repeated one would overwrite another row's pointer in Frames.
constexpr RowPlace kRows[frmANALIZE::kPositions] = {
    {10785, 405, 60, 10800, 1020, 30, 1, 270, 1035, 2, 255, 30, 360},
    {10800, 1680, 1380, 10800, 2340, 1350, 9, 1590, 1065, 3, 1575, 1350, 1680},
    {10800, 3030, 2700, 10800, 3690, 2700, 10, 2940, 1035, 4, 2940, 2670, 3000},
    {10800, 4350, 4020, 10800, 4980, 4020, 11, 4260, 1035, 5, 4260, 3990, 4320},
    {10800, 5670, 5340, 10800, 6300, 5340, 12, 5580, 1035, 6, 5580, 5310, 5640},
    {10800, 6990, 6660, 10800, 7620, 6660, 13, 6900, 1035, 7, 6900, 6630, 6960},
    {10800, 8310, 7980, 10830, 8940, 7980, 14, 8220, 1035, 8, 8220, 7950, 8280},
};
// Rows repeat every 1320 twips. For row 1 the header runs from 60 to 390, where its table starts;
// the table ends at 1365 and the header of row 2 begins at 1380. A change to a grid height has to
// fit within this pitch.
constexpr int headerTop(int k) { return 60 + 1320 * (k - 1); }
constexpr int tableTop(int k) { return 390 + 1320 * (k - 1); }

// Per game: the logo's place and the banner's place (none for LOTO7 and Numbers4).
struct GamePlace {
  int logoLeft, logoTop, logoWidth, logoHeight;
  int bannerTop;  // 0: no banner
};
// Indexed by the zero-based game index. Logos, by contrast, keeps the same game at index + 1.
constexpr GamePlace kGamePlaces[5] = {
    {15360, 900, 795, 540, 0},
    {15240, 930, 1035, 510, 8040},
    {15210, 960, 1095, 510, 7440},
    {15150, 1020, 1170, 315, 0},
    {15150, 1020, 1140, 315, 4170},
};

// The string is captured by value because the face is called at paint time, long after the
// caller's string may be gone.
FaceFn words(const QString& w) {
  return [w](QPainter& p, const QRect& r, bool) { paintPictureLabel(p, r, w); };
}

// A grid laid out as the position tables and their headers are designed.
FlexGrid* positionGrid(QWidget* parent, int rows, int height) {
  // The 34 columns of 315 twips take 10710 of the 10740 twips of width, so the grid needs no
  // scroll bar. With no fixed rows or columns, cell indexes start at 0 and the last column is 33,
  // the one used for the header ball and the next-draw tile.
  auto* g = new FlexGrid(parent);
  g->setFixedRows(0);
  g->setFixedCols(0);
  g->setRows(rows);
  g->setCols(34);
  g->setColWidthMax(315);
  g->setRowHeightAll(315);
  for (int c = 0; c < 34; ++c) g->setColWidth(c, 315);
  g->setGridBackColor(kTableBack);
  g->setGridBackColorBkg(kTableBack);
  g->setGridColor(kTableBack);
  g->setGridFont(uiFont(9));
  g->setScrollBars(0);
  twips::resize(g, 10740, height);
  return g;
}

// Holds back the window's painting while a table is built.
class PaintingHeld {
 public:
  // Remembers whether updates were on, so holds can nest. Form_Load holds the window and fillTable
  // holds it again; the inner object finds updates already off and leaves them off, and painting
  // resumes when the outermost hold ends.
  explicit PaintingHeld(QWidget* w) : w_(w), was_(w->updatesEnabled()) {
    if (was_) w_->setUpdatesEnabled(false);
  }
  ~PaintingHeld() {
    if (was_) w_->setUpdatesEnabled(true);
  }

 private:
  QWidget* w_;
  bool was_;
};

int wholeValue(const QString& text) { return int(numbers::leadingNumber(text)); }
}  // namespace

// The words are painted rather than stored as widget text, so the accessible name is what gives a
// screen reader something to read.
ImageBox* frmANALIZE::pictureLabel(QWidget* parent, const QString& w, int left, int top, int width, int height) {
  auto* b = new ImageBox(parent);
  twips::place(b, left, top, width, height);
  b->setFace(words(w));
  b->setAccessibleName(w);
  return b;
}

// Construction creates and wires the controls without reading any draw; the contents come from
// Form_Load, which can run again for another game.
frmANALIZE::frmANALIZE() { buildControls(); }

frmANALIZE::~frmANALIZE() = default;

// ---------------------------------------------------------------- controls

void frmANALIZE::buildControls() {
  setFixedWindow(kTitle, 16665, 9270);
  setWindowIcon(analysisIcon());
  setBackFace([](QPainter& p, const QRect& r, bool) { paintAnalysisBackground(p, r); });

  // The banner lies under the position rows: create it first.
  Image10 = new ImageBox(this);
  twips::place(Image10, 2190, 4170, 10665, 1065);
  Image10->setFace([](QPainter& p, const QRect& r, bool) { paintBanner(p, r); });
  Image10->setVisible(false);

  // The rows come before the right panel because they create the Option2 and Option3 buttons,
  // whose clicks buildRightPanel connects at its end.
  for (int k = 1; k <= kPositions; ++k) buildPositionRow(k);
  buildRightPanel();
  buildAffinityControls();

  PB = new ProgressBar(this);
  twips::place(PB, 1650, 4140, 12645, 555);
  PB->setVisible(false);
  // A Qt child that is not hidden explicitly appears together with its parent, hence the
  // setVisible(false) on these unplaced grids.
  SORT = new FlexGrid(this);
  SORT->setVisible(false);
  VSF_KAKUTEI = new FlexGrid(this);
  VSF_KAKUTEI->setVisible(false);
}

// k counts from 1 like the ball positions, while the control arrays count from 0. The handlers
// differ as well: tableClick and Y_Click receive k, but Check2_Click receives k - 1.
void frmANALIZE::buildPositionRow(int k) {
  const RowPlace& rp = kRows[k - 1];
  FlexGrid* header = positionGrid(this, 1, 330);
  FlexGrid* table = positionGrid(this, 3, 975);
  twips::move(header, 60, headerTop(k));
  twips::move(table, 60, tableTop(k));
  table->setToolTip(QStringLiteral("クリックすると当選番号を表示"));
  connect(table, &FlexGrid::cellClicked, this, [this, k] { tableClick(k); });
  tables_[size_t(k - 1)] = table;
  headers_[size_t(k - 1)] = header;

  auto* lock = Check2.set(k - 1, new CheckButton(this));
  twips::place(lock, rp.lockLeft, rp.lockTop, 375, 615);
  lock->setFace([](QPainter& p, const QRect& r, bool down) { paintPushpin(p, r, down); });
  lock->setToolTip(QStringLiteral("左の表を現在選択している表示に固定"));
  connect(lock, &CheckButton::checkClick, this, [this, k] { Check2_Click(k - 1); });

  const QString now = QStringLiteral("今"), next = QStringLiteral("次");
  // Image6 holds both marker sets: 0 to 6 are the 次 markers and 7 to 13 the 今 markers. For row 1
  // these are Image6(0) and Image6(7).
  auto* nowMarker = Image6.set(7 + k - 1, new ImageBox(this));
  twips::place(nowMarker, 10800, rp.nowTop, 300, 300);
  nowMarker->setFace([now](QPainter& p, const QRect& r, bool) { paintMarker(p, r, now); });
  auto* nextMarker = Image6.set(k - 1, new ImageBox(this));
  twips::place(nextMarker, rp.nextLeft, rp.nextTop, 300, 300);
  nextMarker->setFace([next](QPainter& p, const QRect& r, bool) { paintMarker(p, r, next); });

  auto* label = Pictures[size_t(k - 1)] = new ImageBox(this);
  twips::place(label, 11550, rp.labelTop, 1275, 315);
  label->setFace([](QPainter& p, const QRect& r, bool) { paintCandidateLabel(p, r); });

  struct Choice {
    const char* caption;
    unsigned color;  // &H00BBGGRR&
  };
  // Storing the frame under its number is what lets showRow find it again through the same kRows
  // entry.
  auto frame = [this](int number, int left, int top, int width, int height, const QString& tip) {
    auto* f = Frames[size_t(number)] = new ::Frame(this);
    twips::place(f, left, top, width, height);
    f->setToolTip(tip);
    return f;
  };
  ::Frame* parity = frame(rp.parityFrame, 11190, rp.parityTop, 765, rp.parityHeight, QStringLiteral("偶数奇数選択"));
  if (k == 1) parity->setBackColor(colors::fromBGR(0xFFFFFF));
  ::Frame* change = frame(rp.changeFrame, 12000, rp.changeTop, 830, 1035, QStringLiteral("前回からの増減設定"));
  // Stacks three options at 165, 435 and 705 twips inside the frame. Each call makes its own
  // OptionGroup, so a choice excludes the other two of that frame and leaves the other frames
  // alone.
  auto options = [](::Frame* f, ControlArray<OptionButton>& array, std::array<int, 3> indexes,
                    const std::array<Choice, 3>& choices, int width) {
    auto* group = new OptionGroup(f);
    for (int i = 0; i < 3; ++i) {
      auto* b = array.set(indexes[size_t(i)], new OptionButton(QString::fromLatin1(choices[size_t(i)].caption), f));
      b->setGroup(group);
      twips::place(b, 45, 165 + 270 * i, width, 255);
      b->setFont(uiFont(8));
      colors::setFore(b, colors::fromBGR(choices[size_t(i)].color));
    }
  };
  // The array indexes of the six buttons come from the forecast code, so the buttons built here
  // and the forecast agree on which index means what. The order in the lists below is the order
  // from top to bottom on screen.
  const forecast::RowButtons b = forecast::rowButtons(k);
  options(parity, Option2, {b.even, b.odd, b.free}, {{{"Even", 0x0000FF}, {"Odd", 0xFF0000}, {"Free", 0x000000}}}, 705);
  options(change, Option3, {b.high, b.low, b.same}, {{{"Hight", 0x0080FF}, {"Low", 0xFF0000}, {"Same", 0x00C000}}}, 770);

  auto pickGrid = [this](int top, int height, int rows) {
    auto* g = new FlexGrid(this);
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setRows(rows);
    g->setCols(12);
    g->setRowHeightAll(315);
    // Columns 0 to 5 start with zero width and 6 to 11 fill the grid: 6 x 315 = 1890 of 1920
    // twips. CLR_SELECT returns the first six to this hidden state.
    for (int c = 0; c < 12; ++c) g->setColWidth(c, c < 6 ? 0 : 315);
    g->setGridBackColor(kTableBack);
    g->setGridBackColorBkg(kTableBack);
    g->setScrollBars(0);
    twips::place(g, 12870, top, 1920, height);
    return g;
  };
  S[size_t(k - 1)] = pickGrid(rp.stripTop, 330, 1);
  Y[size_t(k - 1)] = pickGrid(rp.predictionTop, 975, 3);
  Y[size_t(k - 1)]->setToolTip(QStringLiteral("予想数字を選択"));
  connect(Y[size_t(k - 1)], &FlexGrid::cellClicked, this, [this, k] { Y_Click(k); });
}

void frmANALIZE::buildRightPanel() {
  auto command = [this](int left, int top, int width, int height, const QString& w, AnalysisFigure fig,
                        const QString& tip) {
    auto* b = new PictureButton(this);
    twips::place(b, left, top, width, height);
    b->setFace([w, fig](QPainter& p, const QRect& r, bool down) { paintAnalysisCommand(p, r, w, down, fig); });
    b->setAccessibleName(w);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
  };
  Command1 = command(14850, 30, 1785, 795, QStringLiteral("閉じる"), AnalysisFigure::CloseDoor, QString());
  connect(Command1, &PictureButton::commandClick, this, &frmANALIZE::Command1_Click);

  // g is the zero-based game index that paintGameLogo takes, but the logo is stored at g + 1;
  // Form_Load uses the same shift when it shows one.
  for (int g = 0; g < 5; ++g) {
    const GamePlace& gp = kGamePlaces[g];
    auto* logo = Logos[size_t(g + 1)] = new ImageBox(this);
    twips::place(logo, gp.logoLeft, gp.logoTop, gp.logoWidth, gp.logoHeight);
    logo->setFace([g](QPainter& p, const QRect& r, bool) { paintGameLogo(p, r, g, false); });
    logo->setVisible(false);
  }

  Combo2 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo2, 14820, 1500, 1815, 360);
  Combo2->setFont(uiFont(12));
  Combo2->setToolTip(QStringLiteral("ナンバーズ・ロトの切替え"));
  connect(Combo2, &ComboBox::comboClick, this, &frmANALIZE::Combo2_Click);

  Image7 = pictureLabel(this, QStringLiteral("回数"), 14820, 1980, 510, 270);
  Combo1 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo1, 15330, 1890, 1335, 405);
  Combo1->setBackColor(kTableBack);
  Combo1->setFont(uiFont(14.25, true));
  Combo1->setToolTip(QStringLiteral("最終抽選回を設定"));
  connect(Combo1, &ComboBox::comboClick, this, &frmANALIZE::Combo1_Click);
  drawList_ = new DrawNumberModel(Combo1);
  Combo1->setModel(drawList_);
  // The list can hold one entry for each draw number. This policy keeps the box from measuring all
  // of them for its size hint, and uniform item sizes below spare the popup the same work.
  Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  if (auto* v = qobject_cast<QListView*>(Combo1->view())) v->setUniformItemSizes(true);
  connect(Combo1->events, &ControlEvents::lostFocus, this, &frmANALIZE::Combo1_LostFocus);

  Command6 = command(14820, 2310, 1815, 315, QStringLiteral("ロト相性表"), AnalysisFigure::None,
                     QStringLiteral("ロトシリーズの相性グラフを表示/非表示"));
  connect(Command6, &PictureButton::commandClick, this, &frmANALIZE::Command6_Click);

  kindGroup = new OptionGroup(this);
  const char* const kinds[3] = {"高/低", "偶/奇", "数字"};
  const char* const kindTips[3] = {"前回からの増減表を表示", "偶数奇数表を表示", "当選数字を表示"};
  const int kindTops[3] = {2640, 3090, 3570}, kindHeights[3] = {435, 465, 465};
  for (int i = 0; i < 3; ++i) {
    auto* b = Option1.set(i, new OptionButton(this));
    b->setGroup(kindGroup);
    twips::place(b, 14820, kindTops[i], 1815, kindHeights[i]);
    const QString w = QString::fromUtf8(kinds[i]);
    b->setFace([w](QPainter& p, const QRect& r, bool down) { paintAnalysisOption(p, r, w, down); });
    b->setAccessibleName(w);
    b->setToolTip(QString::fromUtf8(kindTips[i]));
  }
  // Selected before the clicks are connected, so the default kind cannot start Option1_Click while
  // the window is still being built.
  Option1(1)->setValue(true);
  Option1.connectAll(&OptionButton::optionClick, [this](int i) { Option1_Click(i); });

  Command2 = command(14820, 4050, 1815, 525, QStringLiteral("出現間隔"), AnalysisFigure::None,
                     QStringLiteral("出現間隔表を表示"));
  connect(Command2, &PictureButton::commandClick, this, &frmANALIZE::Command2_Click);
  Command2->setEnabled(windows::hasIntervalGame());  // once the interval window is part of the program
  Command3 = command(14820, 4590, 1815, 495, QStringLiteral("確定"), AnalysisFigure::None,
                     QStringLiteral("選択数字を確定して、全組み合わせ画面に遷移"));
  Image8 = pictureLabel(this, QStringLiteral("回数"), 14820, 5190, 480, 270);
  Combo3 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo3, 15300, 5130, 1335, 360);
  Combo3->setFont(uiFont(12));
  Combo3->setToolTip(QStringLiteral("判定に使う当選番号の範囲"));
  // Typing and picking from the list both lead to the same handler, so a range takes effect either
  // way.
  connect(Combo3, &ComboBox::change, this, &frmANALIZE::Combo3_Change);
  connect(Combo3, &ComboBox::comboClick, this, &frmANALIZE::Combo3_Change);

  Command8 = new PictureButton(this);
  twips::place(Command8, 16320, 5505, 330, 375);
  Command8->setFace([](QPainter& p, const QRect& r, bool down) { paintPushpin(p, r, down); });
  Command8->setAccessibleName(QStringLiteral("反転"));
  connect(Command8, &PictureButton::commandClick, this, &frmANALIZE::Command8_Click);

  Picture10 = pictureLabel(this, QStringLiteral("反転"), 15885, 5565, 450, 285);
  Picture10->setToolTip(QStringLiteral("偶数奇数の判定"));
  Picture8 = pictureLabel(this, QStringLiteral("偶数奇数"), 14940, 5760, 945, 285);
  Picture8->setToolTip(QStringLiteral("偶数奇数の判定"));
  Picture9 = pictureLabel(this, QStringLiteral("増減"), 14925, 6420, 525, 285);
  Picture9->setToolTip(QStringLiteral("前回からの増減"));

  const char* const methods[3] = {"縦", "横", "反転"};
  const char* const methodTips[6] = {"縦のパターンの集計で予想", "横のパターンで予想",
                                     "縦横の結果が違った場合横の判定を反転", "縦のパターンで予想",
                                     "横のパターンで予想", "縦横の結果が違った場合、横の判定を反転"};
  // Builds one set of three method buttons at Option4(first) to Option4(first + 2): first is 0 for
  // even/odd and 3 for rise/fall. The separate groups allow one method to be chosen in each set.
  auto methodFrame = [&](int top, int first, const std::array<int, 3>& lefts) {
    auto* f = new ::Frame(this);
    f->setBorder(false);
    twips::place(f, 14850, top, 1515, 525);
    auto* group = new OptionGroup(f);
    for (int i = 0; i < 3; ++i) {
      auto* b = Option4.set(first + i, new OptionButton(f));
      b->setGroup(group);
      twips::place(b, lefts[size_t(i)], 120, i == 2 ? 540 : 405, 375);
      const QString w = QString::fromUtf8(methods[i]);
      b->setFace([w](QPainter& p, const QRect& r, bool down) { paintAnalysisOption(p, r, w, down); });
      b->setAccessibleName(w);
      b->setToolTip(QString::fromUtf8(methodTips[first + i]));
    }
    return f;
  };
  Frame15 = methodFrame(5895, 0, {60, 480, 930});
  Frame16 = methodFrame(6570, 3, {60, 480, 945});
  Option4.connectAll(&OptionButton::optionClick, [this](int i) { Option4_Click(i); });

  Command4 = command(14865, 7095, 1785, 1110, QStringLiteral("魔法の水晶"), AnalysisFigure::Crystal,
                     QStringLiteral("次回抽選数字を3段マトリクスで予想します。"));
  Check1 = new CheckButton(this);
  twips::place(Check1, 16230, 7140, 405, 375);
  Check1->setFace([](QPainter& p, const QRect& r, bool down) { paintStackedWindows(p, r, down); });
  Check1->setToolTip(QStringLiteral("常に最前面に表示"));
  connect(Check1, &CheckButton::checkClick, this, &frmANALIZE::Check1_Click);
  Command7 = command(14850, 8205, 1785, 1050, QStringLiteral("魔法の杖"), AnalysisFigure::MagicWand,
                     QStringLiteral("次回抽選数字を上段の○×で予想します。"));
  connect(Command3, &PictureButton::commandClick, this, &frmANALIZE::Command3_Click);
  connect(Command4, &PictureButton::commandClick, this, &frmANALIZE::Command4_Click);
  connect(Command7, &PictureButton::commandClick, this, &frmANALIZE::Command7_Click);

  Option2.connectAll(&OptionButton::optionClick, [this](int i) { Option2_Click(i); });
  Option3.connectAll(&OptionButton::optionClick, [this](int i) { Option3_Click(i); });
}

// ---------------------------------------------------------------- helpers

const FlexGrid* frmANALIZE::drawGrid() const {
  // BALL_CNT identifies the game by its number of balls, 3 to 7. Any other value gives a null
  // grid, which callers must test before use.
  if (BALL_CNT < 3 || BALL_CNT > 7) return nullptr;
  return mainWindow()->tableGrid(gameIndexOf(BALL_CNT));
}

// Row 0 of the draw grid is its heading and row 1 the newest draw. The result is 0 both for an
// empty grid and for a first row without a readable number, and callers treat 0 as no draws.
int frmANALIZE::newestDraw() const {
  const FlexGrid* g = drawGrid();
  if (!g || g->rows() < 2) return 0;
  return drawrows::drawNumber(*g, 1).value_or(0);
}

// This is the count of stored rows, not a draw number. The two differ as soon as a draw is missing
// from the table.
int frmANALIZE::newestPlace() const {
  const FlexGrid* g = drawGrid();
  return g ? std::max(0, g->rows() - 1) : 0;
}

namespace {
// The grid row of draw `draw` (newest first from row 1); 0 when not there.
int rowOfDraw(const FlexGrid& g, int draw) {
  // An empty optional compares unequal to any number, so rows without a readable draw number are
  // passed over.
  for (int r = 1; r < g.rows(); ++r)
    if (drawrows::drawNumber(g, r) == draw) return r;
  return 0;
}
}  // namespace

// Turns a newest-first row into a place counted from the oldest draw. With 500 stored draws, row 1
// gives 500, row 3 gives 498 and row 500 gives 1; 0 means that the applied draw is not in the
// grid.
int frmANALIZE::appliedPlace() const {
  const FlexGrid* g = drawGrid();
  const int row = g ? rowOfDraw(*g, appliedDraw_) : 0;
  return row > 0 ? newestPlace() + 1 - row : 0;
}

// Returns -1 rather than 0 when there is no following number, because nextDraw ignores 0 and would
// leave the previous tile standing. The INT_MAX test keeps the addition from overflowing.
int frmANALIZE::drawAfterApplied() const {
  const FlexGrid* g = drawGrid();
  const int row = g ? rowOfDraw(*g, appliedDraw_) : 0;
  // Not the stored draw above it: when S + 1 is missing, the cell shows the
  // question mark rather than a later draw.
  return row > 0 && appliedDraw_ < INT_MAX ? appliedDraw_ + 1 : -1;
}

// Numbers is also the answer when none of the three buttons is on.
TableKind frmANALIZE::kindOnShow() const {
  if (Option1(0)->value()) return TableKind::RiseFall;
  if (Option1(1)->value()) return TableKind::EvenOdd;
  return TableKind::Numbers;
}

// Draws through the main window's shared IC surface. It is cleared first so that no earlier
// picture shows through, and cleared again so that the next user starts empty.
void frmANALIZE::paintTile(FlexGrid* grid, int row, int col, SpriteCell cell) {
  BallPictures& pics = mainWindow()->pics;
  pics.IC.clear();
  pics.paintCell(pics.IC, 0, 0, cell);
  grid->setCellPicture(row, col, pics.IC.image());
  pics.IC.clear();
}

void frmANALIZE::reportReadError() {
  // A load can reach a failing read twice, through nextDraw and again through Combo1_Click, so
  // messages are held back while LOAD_FLG is set.
  if (LOAD_FLG != 0) return;
  MsgBox(this, QStringLiteral("当選番号を読み込めませんでした。\n%1").arg(DB_CONN.lastError()), MsgIcon::Exclamation,
         kTitle);
}

// Covers all the controls of one position together. A control added to buildPositionRow must be
// added here too, or it stays visible for games with fewer balls.
void frmANALIZE::showRow(int k, bool shown) {
  const RowPlace& rp = kRows[k - 1];
  for (QWidget* w : std::initializer_list<QWidget*>{
           tables_[size_t(k - 1)], headers_[size_t(k - 1)], Check2(k - 1), Image6(7 + k - 1), Image6(k - 1),
           Pictures[size_t(k - 1)], Frames[size_t(rp.parityFrame)], Frames[size_t(rp.changeFrame)],
           S[size_t(k - 1)], Y[size_t(k - 1)]})
    w->setVisible(shown);
}

void frmANALIZE::clearPicks() {
  for (auto& flags : YOSO_FLG)
    for (auto& row : flags) row.fill(0);
  for (auto& picks : YOSO_NUM) picks.fill(99);
}

// Resets the picks and also the layout: the columns that pickGrid hid go back to zero width.
// Combo1_Click calls clearPicks alone and leaves the widths as they are.
void frmANALIZE::CLR_SELECT() {
  clearPicks();
  for (auto* grids : {&S, &Y})
    for (FlexGrid* g : *grids) {
      g->setCols(12);
      for (int c = 0; c < 6; ++c) g->setColWidth(c, 0);
    }
}

// ---------------------------------------------------------------- load

void frmANALIZE::Form_Load() {
  // While this is set, Option1_Click returns at once and read errors stay silent. It must
  // therefore be lowered at the end of the load, after the closing Combo1_Click.
  LOAD_FLG = TRUE_FLG;
  HL_MAX = qint16(analysis::boundsSetting(Get_INI(QStringLiteral("HI_LOW"), QStringLiteral("MAX"))));
  PaintingHeld held(this);
  SET_COMBO_ROWS(Combo1, 10);
  SET_COMBO_ROWS(Combo2, 10);
  SET_COMBO_ROWS(Combo3, 11);
  SET_COMBO_ROWS(Combo4, 11);
  SET_COMBO_ROWS(Combo5, 11);
  for (auto& position : TOUSEN_FLG)
    for (auto& row : position) row.fill(0);
  CLR_SELECT();
  Combo2->clear();
  for (const GameInfo& g : kGames) Combo2->addItem(QString::fromLatin1(g.name));
  for (int k = 1; k <= kPositions; ++k) {
    twips::move(headers_[size_t(k - 1)], 60, headerTop(k));
    twips::move(tables_[size_t(k - 1)], 60, tableTop(k));
  }
  // Rows 1 to 3 are left alone because the smallest game has three balls. Further down, the game's
  // own rows come back: with BALL_CNT 6, rows 4 to 6 are shown and row 7 stays hidden.
  for (int k = 4; k <= kPositions; ++k) showRow(k, false);
  for (auto* grids : {&Y, &S})
    for (FlexGrid* g : *grids) g->clear();
  for (int g = 1; g <= 5; ++g) Logos[size_t(g)]->setVisible(false);
  twips::move(Image10, 2190, 4170);
  for (QWidget* w : std::initializer_list<QWidget*>{Image9, Image10, Image11, Image12, VSF_C, VSF_D, VSF_E, Image15,
                                                    Combo4, Frame17, VSF_A, Check3})
    w->setVisible(false);
  LOCK_MODE.fill(0);
  RELOCK_FLG = FALSE_FLG;
  mainWindow()->pics.IC.clear();

  // With a count outside 3 to 7 the load still goes on to the option and range defaults, but shows
  // no tables or logo.
  if (BALL_CNT >= 3 && BALL_CNT <= 7) {
    const int game = gameIndexOf(BALL_CNT);
    const GameInfo& info = gameByIndex(game);
    twips::setHeight(this, 9750);
    for (int k = 4; k <= kPositions; ++k) showRow(k, k <= BALL_CNT);
    if (info.isNumbers) {
      for (QWidget* w : std::initializer_list<QWidget*>{Image9, Image11, Image12, Image15, VSF_C, Combo4, Check3,
                                                        VSF_D, VSF_E})
        w->setVisible(true);
    }
    const int newest = newestDraw();
    // N down to 1; beyond what a list view holds, the stored draws.
    std::vector<qint64> stored;
    if (newest >= DrawNumberModel::kMaxRangeRows)
      for (int r = 1; r < drawGrid()->rows(); ++r)
        if (const std::optional<int> d = drawrows::drawNumber(*drawGrid(), r)) stored.push_back(*d);
    drawList_->setRangeOr(newest, stored);
    Combo1->setText(newest > 0 ? QString::number(newest) : QString());
    // Must be set before the tables are built: appliedPlace and drawAfterApplied both look up this
    // draw.
    appliedDraw_ = newest;
    if (newest > 0) {
      // Cell c of a table stands for grid row start - c. A start of 101 therefore puts the newest
      // draw, row 1, in cell 100, and headerBalls reads the same row from 101 - 100.
      buildTables(kindOnShow(), 101);
      nextDraw(drawAfterApplied());
    }
    Logos[size_t(game + 1)]->setVisible(true);
    if (kGamePlaces[game].bannerTop != 0) {
      twips::move(Image10, 2190, kGamePlaces[game].bannerTop);
      Image10->setVisible(true);
    }
    if (newest > 0) affinityView();
    Combo2->setText(QString::fromLatin1(info.name));
  }
  // Form_Activate compares this with BALL_CNT to notice a game changed elsewhere.
  loadedBallCnt_ = BALL_CNT;

  // 全て and the ten steps from 50 to 500 make eleven entries, which matches the row count given to
  // SET_COMBO_ROWS above.
  for (ComboBox* c : {Combo3, Combo4, Combo5}) {
    c->clear();
    c->addItem(QStringLiteral("全て"));
    for (int n = 50; n <= 500; n += 50) c->addItem(QString::number(n));
  }
  const QString sum = Get_INI(QStringLiteral("MAGIC"), QStringLiteral("SUM"));
  Combo3->setText(sum.isEmpty() ? QStringLiteral("100") : sum);
  Combo4->setText(QStringLiteral("50"));
  Combo5->setText(QStringLiteral("50"));
  // The fallback also tells which group the key belongs to: 1 means Option4(0) to (2), 3 means
  // Option4(3) to (5). Saved values are indexes into the whole array, so an OPTION_HL of 1 lies
  // outside 3 to 5 and is ignored, while 4 selects 横 in the second group.
  auto method = [this](const QString& key, int fallback) {
    const QString v = Get_INI(QStringLiteral("MAGIC"), key);
    // A value that names no button of its own group selects none.
    const int i = v.isEmpty() ? fallback : wholeValue(v);
    const int first = fallback == 1 ? 0 : 3;
    if (i >= first && i < first + 3) Option4(i)->setValue(true);
  };
  method(QStringLiteral("OPTION_OE"), 1);
  method(QStringLiteral("OPTION_HL"), 3);
  // On a repeated load a button may already be on. Switching it off first makes the following true
  // a real change of state; the Option2 loop below does the same.
  for (int i : {2, 3, 6, 9, 12, 15, 18}) {
    Option3(i)->setValue(false);
    Option3(i)->setValue(true);
  }
  for (int i : {14, 15, 16, 17, 18, 19, 20}) {
    Option2(i)->setValue(false);
    Option2(i)->setValue(true);
  }
  // Runs after the option changes because it resets GUUKI_SEL, ZOUGEN_SEL and the picks, and
  // before LOAD_FLG falls so that a failed read stays silent. For a game without draws it returns
  // without doing anything.
  Combo1_Click();
  LOAD_FLG = FALSE_FLG;
  // Centred when first shown, at the height its load gave it.
  if (!centred_) {
    // Centred once per window object, so a reload does not pull back a window that the user has
    // moved.
    centred_ = true;
    centerOnScreen();
  }
}

void frmANALIZE::Form_Activate() {
  // A game chosen elsewhere since the window was loaded: load it again.
  if (BALL_CNT == loadedBallCnt_) return;
  // Locks must go before the reload: fillTable skips a locked row, which would keep the former
  // game's table.
  for (int i = 0; i < kPositions; ++i) Check2(i)->setValue(0);
  Form_Load();
}

// A name that ballCntOfName does not know leaves BALL_CNT as it is, and the current game is simply
// loaded again. The locks are released first, for the same reason as in Form_Activate.
void frmANALIZE::Combo2_Click() {
  for (int i = 0; i < kPositions; ++i) Check2(i)->setValue(0);
  if (const std::optional<int> n = analysis::ballCntOfName(Combo2->text())) BALL_CNT = qint16(*n);
  Form_Load();
}

void frmANALIZE::Check1_Click() { keepOnTopAsChecked(this, Check1->value()); }

void frmANALIZE::Check2_Click(int index) {
  // relockRows flips the boxes for its own purposes; without this test those changes would
  // overwrite the kinds it is about to restore.
  if (RELOCK_FLG != 0) return;
  // The row keeps the kind it really shows.
  LOCK_MODE[size_t(index)] = Check2(index)->value() == 1 ? int(rowKind_[size_t(index)]) : 0;
}

void frmANALIZE::Command8_Click() {
  // The bound on BALL_CNT leaves the boxes of hidden rows untouched.
  for (int i = 0; i < BALL_CNT && i < kPositions; ++i) Check2(i)->setValue(Check2(i)->value() == 1 ? 0 : 1);
}

void frmANALIZE::Command1_Click() { unload(UnloadMode::Code); }

void frmANALIZE::Command2_Click() {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  windows::showIntervalGame(gameIndexOf(BALL_CNT));
}

// ---------------------------------------------------------------- last draw

void frmANALIZE::Combo1_Click() {
  // Applies the chosen draw in a fixed order: read and check it, record it, clear what belonged to
  // the old draw, build the unlocked rows, then redraw the locked ones. A failure in the first
  // step leaves everything on screen as it was.
  const FlexGrid* grid = drawGrid();
  const int newest = newestDraw();
  if (!grid || newest <= 0) return;  // a game without draws shows nothing
  const QString typed = Combo1->text().trimmed();
  const int s = wholeValue(typed);
  const int game = gameIndexOf(BALL_CNT);
  bool found = false;
  std::vector<int> numbers;
  if (!drawdb::readDraw(DB_CONN, game, s, &found, &numbers)) {
    reportReadError();
    Combo1->setText(QString::number(appliedDraw_));
    return;
  }
  if (!found) {
    // Refused before anything changes: the tables keep the draw they show.
    MsgBox(this, QStringLiteral("第%1回の当選番号は登録されていません。").arg(typed), MsgIcon::Exclamation, kTitle);
    Combo1->setText(QString::number(appliedDraw_));
    return;
  }
  appliedDraw_ = s;

  // The highlight flags describe cells that are about to be redrawn for another draw. A flag left
  // at 1 would make the next click restore a tile instead of highlighting it.
  for (auto& position : TOUSEN_FLG)
    for (auto& row : position) row.fill(0);
  GUUKI_SEL.fill(9);
  ZOUGEN_SEL.fill(9);
  for (auto* grids : {&Y, &S})
    for (FlexGrid* g : *grids) g->clear();
  clearPicks();
  affinityView();
  // LAST_NUM counts from 1, the vector from 0. headerBalls later writes the same entries again
  // from the grid through SET_BALL.
  for (int k = 1; k <= BALL_CNT && k <= int(numbers.size()); ++k) LAST_NUM[size_t(k)] = numbers[size_t(k - 1)];
  const int start = analysis::startRow(newestPlace(), appliedPlace());
  buildTables(kindOnShow(), start);
  nextDraw(drawAfterApplied());
  // Must follow buildTables, which skips locked rows; without this call they would go on showing
  // the previous draw.
  relockRows(start);
}

// Only a pick in the list applies a draw: a box left with another text
// shows the draw that the tables show again.
void frmANALIZE::Combo1_LostFocus() {
  if (appliedDraw_ <= 0) return;
  const QString applied = QString::number(appliedDraw_);
  if (Combo1->text() != applied) Combo1->setText(applied);
}

// Redraws locked rows by turning the locks around: for each kind in use, the rows locked on it are
// unlocked and all others locked, so one buildTables call touches just those. With rows 1 and 3
// locked on kind 1 and row 4 on kind 3, two calls are made, whatever kind the buttons show.
void frmANALIZE::relockRows(int start) {
  // Saved here because buildTables overwrites HYO_MODE on each pass.
  const TableKind shown = TableKind(HYO_MODE);
  std::array<int, kPositions> locked{};
  for (int i = 0; i < kPositions; ++i) locked[size_t(i)] = Check2(i)->value();
  // Whatever happens below, the boxes and the flag end as they were.
  struct Restore {
    frmANALIZE* w;
    const std::array<int, kPositions>& states;
    TableKind shown;
    // The order matters: the boxes are set while RELOCK_FLG is still up, so Check2_Click ignores
    // them. Lowering the flag first would let it rewrite LOCK_MODE.
    ~Restore() {
      for (int j = 0; j < kPositions; ++j) w->Check2(j)->setValue(states[size_t(j)]);
      w->RELOCK_FLG = FALSE_FLG;
      w->HYO_MODE = int(shown);
    }
  } restore{this, locked, shown};
  RELOCK_FLG = TRUE_FLG;
  // Indexed by kind, 1 to 3; slot 0 is spare, since LOCK_MODE 0 means not locked.
  std::array<bool, 4> drawn{};
  for (int i = 0; i < kPositions; ++i) {
    if (locked[size_t(i)] != 1) continue;
    const int mode = LOCK_MODE[size_t(i)];
    if (mode < 1 || mode > 3 || drawn[size_t(mode)]) continue;  // one drawing serves every row of a kind
    drawn[size_t(mode)] = true;
    for (int j = 0; j < kPositions; ++j)
      Check2(j)->setValue(locked[size_t(j)] == 1 && LOCK_MODE[size_t(j)] == mode ? 0 : 1);
    buildTables(TableKind(mode), start);
    for (int j = 0; j < kPositions; ++j) Check2(j)->setValue(locked[size_t(j)]);
  }
}

void frmANALIZE::headerBalls(int row) {
  if (row == 0) return;
  const FlexGrid* grid = drawGrid();
  if (!grid) return;
  // In the draw grid the number of position k stands in column k + 1. Locked rows get their ball
  // here too, so all headers show the applied draw.
  for (int k = 1; k <= BALL_CNT; ++k) SET_BALL(headers_[size_t(k - 1)], k + 1, row, LAST_NUM[size_t(k)], grid);
}

// number is a reference into LAST_NUM, so this both paints the ball and stores its value. A row
// outside the grid changes neither; text that is not a whole number counts as 0.
void frmANALIZE::SET_BALL(FlexGrid* header, int column, int row, int& number, const FlexGrid* grid) {
  if (BALL_CNT < 3 || BALL_CNT > 7 || !grid) return;
  if (row < 1 || row >= grid->rows()) return;
  const QString text = grid->textMatrix(row, column);
  const int v = drawrows::wholeNumber(text).value_or(0);
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  paintTile(header, 0, 33, analysis::headerTile(game, v));
  number = v;
}

// ---------------------------------------------------------------- tables

void frmANALIZE::buildTables(TableKind kind, int start) {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  for (int k = 1; k <= BALL_CNT; ++k) fillTable(kind, k, start);
  // This is the kind last asked for. A locked row may show a different one, which is why rowKind_
  // is kept per row.
  HYO_MODE = int(kind);
  // Comes after the rows are filled because fillTable may clear the header grid and the ball with
  // it. A start of 103 makes it read row 3.
  headerBalls(start - 100);
}

void frmANALIZE::fillTable(TableKind kind, int k, int start) {
  PaintingHeld held(this);
  auto& bounds = MINMAX[size_t(k - 1)];
  if (Check2(k - 1)->value() == 1) {
    // A locked row keeps its table; it has no bounds.
    if (kind == TableKind::Numbers) bounds = {43, 0};
    return;
  }
  const FlexGrid* grid = drawGrid();
  if (!grid) return;
  FlexGrid* table = tables_[size_t(k - 1)];
  FlexGrid* header = headers_[size_t(k - 1)];
  // The plan holds all texts and pictures before the grid is touched; the rest of the method just
  // copies it into the controls.
  const analysis::TablePlan plan =
      analysis::planTable(kind, *grid, gameByBallCnt(BALL_CNT), k, start, appliedPlace(), HL_MAX);
  table->setRedraw(false);
  if (plan.clearsGrids) {
    table->clear();
    header->clear();
  }
  for (int c = 0; c < analysis::kDrawCells; ++c) {
    const analysis::PlannedCell& cell = plan.cells[size_t(c)];
    // Cells the plan leaves unwritten keep their content, unless the grids were cleared above.
    if (!cell.written) continue;
    const int j = analysis::cellRow(c), i = analysis::cellCol(c);
    // The text matters beyond display: SHOW_TOUSEN reads it back to find the mark to restore when
    // a highlight is removed.
    table->setTextMatrix(j, i, cell.text);
    paintTile(table, j, i, cell.picture);
  }
  for (int i = 0; i < analysis::kHeaderMarks; ++i)
    if (plan.headers[size_t(i)]) paintTile(header, 0, i, *plan.headers[size_t(i)]);
  table->setRedraw(true);
  if (kind == TableKind::Numbers) bounds = {plan.low, plan.high};
  // Recorded for the rows really drawn, so a locked row keeps its earlier kind. Check2_Click and
  // SHOW_TOUSEN depend on that.
  rowKind_[size_t(k - 1)] = kind;
}

// The index is not needed because kindOnShow reads the buttons themselves.
void frmANALIZE::Option1_Click(int) {
  if (LOAD_FLG != 0) return;
  const int newest = newestDraw();
  if (newest <= 0) return;  // no draw to lay out
  const int start = analysis::startRow(newestPlace(), appliedPlace());
  // A locked row keeps its table and so its highlighted cells; clearing its flags would put them
  // out of step with the picture.
  for (int k = 1; k <= BALL_CNT; ++k)
    if (Check2(k - 1)->value() != 1)
      for (auto& row : TOUSEN_FLG[size_t(k - 1)]) row.fill(0);
  buildTables(kindOnShow(), start);
  nextDraw(drawAfterApplied());
}

// ---------------------------------------------------------------- next draw

void frmANALIZE::nextDraw(int n) {
  if (n != 0) SHOW_JIKAI(n);
}

// Fills the last cell of each table, row 2 column 33, with the draw after the applied one. A draw
// that is not stored gives a question mark, while a failed read leaves the old tiles in place.
void frmANALIZE::SHOW_JIKAI(int n) {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  bool found = false;
  std::vector<int> numbers;
  if (!drawdb::readDraw(DB_CONN, game.index, n, &found, &numbers)) {
    reportReadError();
    return;
  }
  for (int k = 1; k <= BALL_CNT; ++k) {
    const SpriteCell tile = found && k <= int(numbers.size()) ? analysis::nextDrawTile(game, numbers[size_t(k - 1)])
                                                              : sprite::questionMark;
    paintTile(tables_[size_t(k - 1)], 2, 33, tile);
  }
}

// ---------------------------------------------------------------- highlighter

void frmANALIZE::tableClick(int position) {
  mainWindow()->pics.IC.clear();
  if (position > BALL_CNT) return;
  // Passes the draw grid's column, position + 1; SHOW_TOUSEN subtracts 1 to get the position back.
  SHOW_TOUSEN(tables_[size_t(position - 1)], drawGrid(), position + 1);
}

// Toggles the highlight of the cells that equalNumberCells finds for the clicked one. Each cell
// follows its own flag, so a second click on the same number puts the normal tiles back.
void frmANALIZE::SHOW_TOUSEN(FlexGrid* table, const FlexGrid* grid, int column) {
  if (!grid || BALL_CNT < 3 || BALL_CNT > 7) return;
  const int k = column - 1;
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  const std::vector<int> cells =
      analysis::equalNumberCells(*grid, k, newestPlace(), appliedPlace(), table->row(), table->col());
  if (cells.empty()) return;
  const int start = analysis::startRow(newestPlace(), appliedPlace());
  // Taken from the row rather than HYO_MODE, since a locked row may show another kind than the
  // buttons say.
  const TableKind shown = rowKind_[size_t(k - 1)];
  BallPictures& pics = mainWindow()->pics;
  for (int c : cells) {
    const int j = analysis::cellRow(c), i = analysis::cellCol(c);
    // Follows the same mapping as the tables: with start 101, cell 100 reads grid row 1 and cell 0
    // reads row 101.
    const int v = drawrows::wholeNumber(grid->textMatrix(start - c, column)).value_or(0);
    int& flag = TOUSEN_FLG[size_t(k - 1)][size_t(j)][size_t(i)];
    pics.IC.clear();
    if (flag == 0) {
      pics.paintCell(pics.IC, 0, 0, analysis::highlightedTile(game, v));
      flag = 1;
    } else {
      // Back to what the row's own table drew there.
      if (shown == TableKind::Numbers) {
        // A number tile can be rebuilt from the value alone. The other kinds depend on a
        // comparison or parity mark, so theirs is recovered from the cell's text; if the text
        // gives no mark, the cleared surface leaves the cell without a picture.
        pics.paintCell(pics.IC, 0, 0, analysis::numberTile(game, v));
      } else if (const auto mark = analysis::markOfText(shown, table->textMatrix(j, i))) {
        pics.paintCell(pics.IC, 0, 0, *mark);
      }
      flag = 0;
    }
    table->setCellPicture(j, i, pics.IC.image());
    pics.IC.clear();
  }
}
