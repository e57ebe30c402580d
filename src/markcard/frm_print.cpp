// The mark-card window's controls, load and unload, chosen numbers and keyboard; lists and printing: frm_print_*.cpp.
#include "markcard/frm_print.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <climits>

#include "app/faces.h"
#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/games.h"
#include "base/markcard.h"
#include "base/numbers.h"
#include "base/sprite_cells.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/ui_font.h"

namespace {
// The value is written blue, green, red, so 0xC0FFFF is blue C0 with full green and red: a pale
// yellow. The grids and both printer boxes share it.
const QColor kListBack = colors::fromBGR(0xC0FFFF);

// Per game (game index order): title picture place and the Numbers buy type.
struct TitlePlace {
  // In twips, the unit twips::place takes in buildControls().
  int left, top, width, height;
};
constexpr TitlePlace kTitles[5] = {
    {420, 180, 795, 540}, {300, 210, 1035, 510}, {270, 240, 1095, 510}, {210, 300, 1170, 315}, {210, 300, 1140, 315},
};
// The mark-card picture of each game (game index order).
constexpr int kMarkCardOf[5] = {1, 0, 2, 3, 4};

// A framed count: the caption's first words left, its last words right,
// the count standing between them (a label over the frame).
void paintCountCaption(QPainter& p, const QRect& r, const QString& before, const QString& after) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  paintPanel(p, r, QColor(60, 90, 160), QColor(20, 40, 100), false, 6);
  // The first caption gets the left 42 % of the inner width and the last one the right 18 %, which
  // leaves 40 % between them. The count is not painted here: it is a separate transparent label,
  // so a new count needs no change to this face.
  const QRectF inner = QRectF(r).adjusted(6, 2, -6, -2);
  paintFittedText(p, QRectF(inner.left(), inner.top(), inner.width() * 0.42, inner.height()), before, 15, true,
                  Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
  paintFittedText(p, QRectF(inner.right() - inner.width() * 0.18, inner.top(), inner.width() * 0.18, inner.height()),
                  after, 15, true, Qt::white, Qt::AlignRight | Qt::AlignVCenter);
  p.restore();
}

// A mark card: a pink card with rows of bubbles, its game's name on top.
void paintMarkCard(QPainter& p, const QRect& r, int game) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(200, 60, 90), 1.5));
  p.setBrush(QColor(255, 240, 244));
  p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);
  const GameInfo& g = gameByIndex(game);
  const QRectF head(r.left() + 4, r.top() + 4, r.width() - 8, 22);
  p.fillRect(head, QColor(200, 60, 90));
  paintFittedText(p, head, QString::fromLatin1(g.name), 14, true, Qt::white);
  // A Numbers game gets one column per digit with ten bubbles each; the other games get 5 columns
  // of 9. The bubbles are decoration only and do not show which numbers are chosen.
  const int cols = g.isNumbers ? g.ballCnt : 5, rows = g.isNumbers ? 10 : 9;
  // The cells share what is left after a margin of 8 on each side. For a card 132 wide with 5
  // columns, cellW is (132 - 16) / 5 = 23.2, and the bubble takes the middle half of it, 11.6.
  const double top = head.bottom() + 8, cellW = (r.width() - 16.0) / cols, cellH = (r.bottom() - top - 8) / rows;
  p.setPen(QPen(QColor(200, 60, 90), 1));
  p.setBrush(Qt::NoBrush);
  for (int c = 0; c < cols; ++c)
    for (int k = 0; k < rows; ++k)
      p.drawEllipse(QRectF(r.left() + 8 + c * cellW + cellW * 0.25, top + k * cellH + cellH * 0.2, cellW * 0.5,
                           cellH * 0.6));
  p.restore();
}

// The speech bubble "当たると良いね!!".
void paintBubble(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  // The lowest quarter of the rectangle is kept free for the tail, which ends 2 above the
  // rectangle's bottom.
  const QRectF body = QRectF(r).adjusted(2, 2, -2, -r.height() * 0.25);
  path.addEllipse(body);
  QPolygonF tail;
  // The two upper corners lie 6 and 4 above the ellipse's lowest point, so that the tail grows out
  // of the body instead of merely touching it.
  tail << QPointF(body.center().x() - 8, body.bottom() - 6) << QPointF(body.center().x() + 6, body.bottom() - 4)
       << QPointF(body.center().x() - 14, r.bottom() - 2);
  path.addPolygon(tail);
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  p.setBrush(Qt::white);
  p.drawPath(path.simplified());
  paintFittedText(p, body.adjusted(8, 6, -8, -6), QStringLiteral("当たると良いね!!"), 14, true, QColor(200, 40, 60));
  p.restore();
}
}  // namespace

const QString frmPRINT::kTitle = QStringLiteral("マークカード印刷");

// Only the controls are made here. Whatever depends on the game is set in Form_Load(), which
// therefore has to undo what an earlier load left in them.
frmPRINT::frmPRINT() { buildControls(); }

frmPRINT::~frmPRINT() = default;

// The game is the one noted at load, not the global BALL_CNT, which may change while this window
// stays open. A noted count under 3 falls back to 7.
const GameInfo& frmPRINT::game() const { return gameByBallCnt(loadedBallCnt_ >= 3 ? loadedBallCnt_ : 7); }

// ---------------------------------------------------------------- controls

void frmPRINT::buildControls() {
  // Creation order matters here: a child widget made later is stacked over its earlier siblings.
  // Backgrounds and frames therefore come before the labels and buttons that lie on them.
  setFixedWindow(kTitle, 8130, 7965);
  setBackFace([](QPainter& p, const QRect& r, bool) { paintMainBackground(p, r); });

  Image14 = new ImageBox(this);
  twips::place(Image14, -15, 5745, 3090, 2250);
  Image14->setFace([](QPainter& p, const QRect& r, bool) { paintMakerLogo(p, r); });
  Image9 = new ImageBox(this);
  twips::place(Image9, 1710, 5475, 1350, 1170);
  Image9->setFace([](QPainter& p, const QRect& r, bool) { paintBubble(p, r); });

  for (int g = 0; g < 5; ++g) {
    const TitlePlace& t = kTitles[g];
    // Logos is filled from index 1 to 5, one above the game index. Form_Load() compares with
    // g.index + 1 for the same reason.
    auto* logo = Logos[size_t(g + 1)] = new ImageBox(this);
    twips::place(logo, t.left, t.top, t.width, t.height);
    logo->setFace([g](QPainter& p, const QRect& r, bool) { paintGameLogo(p, r, g, false); });
    logo->setVisible(false);
  }
  for (int i = 0; i < 5; ++i) {
    auto* card = Image12.set(i, new ImageBox(this));
    twips::place(card, 4320, 4020, 1980, 3720);
    // kMarkCardOf is looked up backwards, from picture to game: picture 0 belongs to game 1,
    // picture 1 to game 0, and 2 to 4 to the game of the same index. The search finds a match only
    // while the table holds each of 0 to 4 once.
    const int gameOfCard = int(std::find(std::begin(kMarkCardOf), std::end(kMarkCardOf), i) - std::begin(kMarkCardOf));
    card->setFace([gameOfCard](QPainter& p, const QRect& r, bool) { paintMarkCard(p, r, gameOfCard); });
    card->setVisible(false);
  }

  auto labelled = [this](int left, int top, int width, int height, const QString& words) {
    auto* b = new ImageBox(this);
    twips::place(b, left, top, width, height);
    b->setFace([words](QPainter& p, const QRect& r, bool) { paintPictureLabel(p, r, words); });
    // The words are only painted by the face, so they are given as the accessible name too;
    // otherwise assistive tools would have no text to read.
    b->setAccessibleName(words);
    return b;
  };
  auto countFrame = [this](int left, int top, int width, int height, const QString& before, const QString& after) {
    auto* b = new ImageBox(this);
    twips::place(b, left, top, width, height);
    b->setFace([before, after](QPainter& p, const QRect& r, bool) { paintCountCaption(p, r, before, after); });
    return b;
  };
  auto countLabel = [this](int left, int top, int width, int height) {
    auto* l = new Label(this);
    twips::place(l, left, top, width, height);
    l->setFont(uiFont(15, true));
    l->setForeColor(Qt::white);
    // The frame's painted panel has to show through, since the label lies on top of it.
    l->setTransparent(true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setShrinkToFit(true);
    return l;
  };
  Image6 = countFrame(105, 1395, 2820, 420, QStringLiteral("組合せ数"), QStringLiteral("通り"));
  // Made after Image6, so that it stands over the frame. The other three pairs of frame and label
  // keep the same order.
  Label1 = countLabel(1035, 1455, 1335, 345);
  Image10 = countFrame(5220, 480, 1965, 420, QStringLiteral("採用数字"), QStringLiteral("個"));
  Label2 = countLabel(6180, 540, 585, 345);
  Image11 = countFrame(6015, 1425, 1965, 420, QStringLiteral("購入件数"), QStringLiteral("口"));
  Label3 = countLabel(6975, 1485, 585, 345);
  Image15 = countFrame(3825, 1425, 2070, 420, QStringLiteral("次回"), QStringLiteral("回"));
  Label4 = countLabel(4395, 1485, 1155, 345);

  Image7 = labelled(1680, 600, 1290, 330, QStringLiteral("選択数字"));
  auto grid = [this](int left, int top, int width, int height, int rows, int cols, int fixedCols) {
    auto* g = new FlexGrid(this);
    twips::place(g, left, top, width, height);
    g->setFixedRows(0);
    g->setFixedCols(fixedCols);
    g->setRows(rows);
    g->setCols(cols);
    g->setRowHeightMin(315);
    g->setRowHeightAll(315);
    g->setGridFont(uiFont(9));
    g->setGridBackColor(kListBack);
    g->setGridBackColorBkg(kListBack);
    return g;
  };
  // One row of 20 cells, the most numbers that can be chosen. The loops over S1 and the rows of
  // SRT use the same 20, so these have to change together. At 315 each the cells take 6300 of the
  // 6315 width, which is why no scroll bar is needed.
  S1 = grid(1680, 930, 6315, 345, 1, 20, 0);
  S1->setColWidthMax(315);
  for (int c = 0; c < 20; ++c) S1->setColWidth(c, 315);
  S1->setScrollBars(0);
  S1->setGridColor(kListBack);
  S1->setToolTip(QStringLiteral("選択数字置き場"));
  connect(S1, &FlexGrid::cellClicked, this, &frmPRINT::S1_Click);

  Y1 = grid(150, 1875, 3540, 3180, 0, 3, 1);
  Y1->setGridBackColorFixed(colors::fromBGR(0xC8FFD7));
  Y1->setScrollBars(2);
  Y1->setToolTip(QStringLiteral("組合せウィンドウ"));
  connect(Y1, &FlexGrid::cellClicked, this, &frmPRINT::Y1_Click);
  connect(Y1, &FlexGrid::cellDoubleClicked, this, &frmPRINT::Y1_Click);  // a double click counts as two
  connect(Y1, &FlexGrid::afterScroll, this, [this](int, int, int top, int) { DRAW_ROWS_Y1(top); });
  Y1->setRowPainter([this](int row) { drawRowY1(row); });
  Y2 = grid(3825, 1875, 4170, 1605, 0, 3, 1);
  Y2->setGridBackColorFixed(kListBack);
  Y2->setScrollBars(2);
  Y2->setToolTip(QStringLiteral("購入ウィンドウ"));
  connect(Y2, &FlexGrid::cellClicked, this, &frmPRINT::Y2_Click);
  connect(Y2, &FlexGrid::afterScroll, this, [this](int, int, int top, int) { DRAW_ROWS_Y2(top); });
  Y2->setRowPainter([this](int row) { drawRowY2(row); });

  auto command = [this](int left, int top, int width, int height, const QString& words, const QString& tip,
                        FaceFigure fig = FaceFigure::None) {
    auto* b = new PictureButton(this);
    twips::place(b, left, top, width, height);
    b->setFace([words, fig](QPainter& p, const QRect& r, bool down) { paintCommandFace(p, r, words, down, fig); });
    b->setAccessibleName(words);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
  };
  Command2 = command(7230, 480, 765, 465, QStringLiteral("組合せ"), QStringLiteral("選択数字で全組み合わせを表示"));
  Command4 = command(375, 930, 1245, 345, QStringLiteral("反転"), QStringLiteral("現在の選択状態を反転"));
  Command7 = command(3015, 615, 975, 315, QStringLiteral("選択保存"), QStringLiteral("購入リストを保存"));
  Command8 = command(4020, 615, 960, 315, QStringLiteral("選択履歴"), QStringLiteral("購入リストを保存"));
  Command9 = command(6465, 3585, 1515, 660, QStringLiteral("メモ印刷"), QString());
  Command3 = command(6510, 4290, 1455, 1575, QStringLiteral("印刷"), QStringLiteral("マークシートを印刷"),
                     FaceFigure::Figure);
  Command5 = command(4560, 6540, 1515, 435, QStringLiteral("保存"), QStringLiteral("購入リストを保存"));
  Command6 = command(4560, 6990, 1515, 435, QStringLiteral("購入履歴"), QStringLiteral("保存している購入リストを表示"));
  Command1 = command(6570, 7170, 1425, 735, QStringLiteral("閉じる"), QString(), FaceFigure::ExitSign);
  connect(Command1, &PictureButton::commandClick, this, &frmPRINT::Command1_Click);
  connect(Command2, &PictureButton::commandClick, this, &frmPRINT::Command2_Click);
  connect(Command4, &PictureButton::commandClick, this, &frmPRINT::Command4_Click);
  connect(Command5, &PictureButton::commandClick, this, &frmPRINT::Command5_Click);
  connect(Command6, &PictureButton::commandClick, this, &frmPRINT::Command6_Click);
  connect(Command7, &PictureButton::commandClick, this, &frmPRINT::Command7_Click);
  connect(Command8, &PictureButton::commandClick, this, &frmPRINT::Command8_Click);
  connect(Command3, &PictureButton::commandClick, this, &frmPRINT::Command3_Click);
  connect(Command3->events, &ControlEvents::keyDown, this, &frmPRINT::Command3_KeyDown);
  connect(Command9, &PictureButton::commandClick, this, &frmPRINT::Command9_Click);

  auto picture = [this](int left, int top, int width, int height, const QString& words, const QString& tip) {
    auto* b = new ImageBox(this);
    twips::place(b, left, top, width, height);
    b->setFace([words](QPainter& p, const QRect& r, bool) { paintSmallFace(p, r, words, false); });
    b->setAccessibleName(words);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
  };
  Image18 = picture(3690, 3735, 375, 1320, QStringLiteral("転送"), QStringLiteral("組合せリストを全て購入枠に転送"));
  Image19 = picture(4590, 3465, 1320, 285, QStringLiteral("購入リスト削除"), QStringLiteral("購入リストを削除"));
  Image20 = picture(2985, 1425, 645, 390, QStringLiteral("お任せ"), QString());
  connect(Image18, &ImageBox::imageClick, this, &frmPRINT::Image18_Click);
  connect(Image19, &ImageBox::imageClick, this, &frmPRINT::Image19_Click);
  connect(Image20, &ImageBox::imageClick, this, &frmPRINT::Image20_Click);

  Image16 = labelled(4410, 4650, 1035, 225, QStringLiteral("印刷プリンタ"));
  Combo1 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo1, 4410, 4860, 1815, 300);
  Combo1->setBackColor(kListBack);
  Combo1->setToolTip(QStringLiteral("マークシート印刷用プリンタ選択"));
  connect(Combo1, &ComboBox::comboClick, this, &frmPRINT::Combo1_Click);
  Image17 = labelled(4410, 5520, 1035, 225, QStringLiteral("通常プリンタ"));
  Combo2 = new ComboBox(ComboBox::DropDownCombo, this);
  twips::place(Combo2, 4410, 5730, 1815, 300);
  Combo2->setBackColor(kListBack);
  Combo2->setToolTip(QStringLiteral(
      "通常使うプリンタの選択（一時的に印刷プリンタを通常使うプリンタに設定した後、元に戻します。）"));
  connect(Combo2, &ComboBox::comboClick, this, &frmPRINT::Combo2_Click);

  buyGroup = new OptionGroup(this);
  const char* const buy[3] = {"ストレート", "ボックス", "セット"};
  const char* const buyTips[3] = {"ナンバーズ：ストレートを購入", "ナンバーズ：ボックスを購入",
                                  "ナンバーズ：セットを購入"};
  const int buyLeft[3] = {6510, 6510, 6540}, buyTop[3] = {5910, 6300, 6720};
  for (int i = 0; i < 3; ++i) {
    auto* b = Option1.set(i, new OptionButton(this));
    b->setGroup(buyGroup);
    twips::place(b, buyLeft[i], buyTop[i], 1455, 405);
    const QString w = QString::fromUtf8(buy[i]);
    // The button itself is captured so that each repaint reads its present enabled state. A change
    // of that state needs a repaint to show, which Form_Load() asks for.
    b->setFace([w, b](QPainter& p, const QRect& r, bool down) {
      p.save();
      if (!b->isEnabled()) p.setOpacity(0.4);  // the disabled picture
      paintSmallFace(p, r, w, down);
      p.restore();
    });
    b->setAccessibleName(w);
    b->setToolTip(QString::fromUtf8(buyTips[i]));
  }
  // Index 1 is ボックス. Form_Load() enables or disables the three buttons but leaves the choice as it
  // is.
  Option1(1)->setValue(true);

  Check1 = new CheckButton(this);
  twips::place(Check1, 3270, 7065, 765, 705);
  Check1->setFace([](QPainter& p, const QRect& r, bool down) { paintStackedWindows(p, r, down); });
  Check1->setToolTip(QStringLiteral("常に最前面表示"));
  // Set before the signal is connected, so Check1_Click() does not run while the window is still
  // being built. Form_Load() puts the window on top itself, which agrees with this value.
  Check1->setValue(1);
  connect(Check1, &CheckButton::checkClick, this, &frmPRINT::Check1_Click);

  MARK = new ImageBox(this);
  twips::place(MARK, 3390, 6180, 225, 75);
  QImage mark(15, 5, QImage::Format_RGB32);  // four black rows over a dark grey one
  mark.fill(Qt::black);
  for (int x = 0; x < 15; ++x) mark.setPixel(x, 4, qRgb(63, 63, 64));
  MARK->setImage(mark);
  MARK->setVisible(false);
  XlsReport1 = new XlsReport(this);

  // The sort buffer of VSF_Click(), never shown: one row for each of the 20 cells of S1.
  SRT = new FlexGrid(this);
  SRT->setFixedRows(0);
  SRT->setFixedCols(0);
  SRT->setRows(20);
  SRT->setCols(1);
  SRT->setVisible(false);

  // The keyboard lies left of the window until its tab is clicked; the
  // saved lists lie over the lists while shown. Both are made last, on top.
  VSF = grid(-3150, 5235, 3540, 1635, 5, 10, 0);
  VSF->setGridBackColor(colors::fromBGR(0xEDE8B6));
  VSF->setGridBackColorBkg(colors::fromBGR(0xEDE8B6));
  VSF->setGridColor(colors::fromBGR(0xEDE8B6));
  VSF->setScrollBars(2);
  connect(VSF, &FlexGrid::cellClicked, this, &frmPRINT::VSF_Click);
  Image13 = new ImageBox(VSF);
  // The tab is a child of the keyboard grid and so slides with it. With the grid at -3150 the tab
  // starts at -3150 + 3105 = -45 and ends at 330, which leaves it in reach while the ten key
  // columns are out of sight.
  twips::place(Image13, 3105, 135, 375, 1320);
  Image13->setFace([](QPainter& p, const QRect& r, bool) { paintKeypadTab(p, r, QStringLiteral("数字追加")); });
  Image13->setToolTip(QStringLiteral("選択数字の追加キーボード"));
  connect(Image13, &ImageBox::imageClick, this, &frmPRINT::Image13_Click);

  S2 = grid(1995, 7890, 8160, 4755, 15, 3, 0);
  S2->setGridFont(uiFont(9, true));
  S2->setGridColor(colors::fromBGR(0x0080FF));
  S2->setScrollBars(2);
  S2->setScrollTrack(false);
  S2->setToolTip(QStringLiteral("選択数字置き場"));
  S2->setVisible(false);
  connect(S2, &FlexGrid::cellClicked, this, &frmPRINT::S2_Click);
  connect(S2, &FlexGrid::afterScroll, this, [this](int, int, int top, int) { DRAW_ROWS_S2(top); });
}

// ---------------------------------------------------------------- helpers

bool frmPRINT::gameStillCurrent() {
  // BALL_CNT is the program's current game and can move on while this window is open; the lists
  // here still belong to the loaded one. On false the user has already been told, so a caller only
  // has to stop.
  if (BALL_CNT == loadedBallCnt_) return true;
  MsgBox(this, QStringLiteral("ゲームが切り替わっています。マークカード印刷画面を閉じて開き直して下さい。"),
         MsgIcon::Exclamation, kTitle);
  return false;
}

void frmPRINT::paintChosen(int cell, int v, bool highlighted) {
  const GameInfo& g = game();
  const SpriteCell c = g.isNumbers ? (highlighted ? sprite::highlightedDigitCode(v) : sprite::digitCode(v))
                                   : (highlighted ? sprite::highlightedBall(v) : sprite::ball(v));
  // IC is a scratch picture owned by the main window and shared with the other painting code, so
  // it is cleared before use and again afterwards. A leftover would show through in the next cell
  // drawn. Calling mainWindow() loads that window if it is not loaded yet.
  BallPictures& pics = mainWindow()->pics;
  pics.IC.clear();
  pics.paintCell(pics.IC, 0, 0, c);
  S1->setCellPicture(0, cell, pics.IC.image());
  pics.IC.clear();
}

void frmPRINT::setLabel2(int count) {
  Label2->setCaption(QString::number(count));
  // The count turns red from 15 on: 14 is still white, 15 is red.
  Label2->setForeColor(count >= 15 ? colors::fromBGR(0x0000FF) : QColor(Qt::white));
}

void frmPRINT::highlightCount() {
  // Counts the highlighted numbers, not all the numbers placed in S1. After a load with 8 numbers
  // the label reads 8 with none highlighted; the first click on one of them makes it 1.
  int n = 0;
  for (int v = 1; v <= 43; ++v)
    if (SEL_FLG[size_t(v)] == 1) ++n;
  setLabel2(n);
}

// ---------------------------------------------------------------- load

void frmPRINT::Form_Load() {
  // Has to come first, because game() and everything below that uses it read this value. A count
  // outside 3 to 7 is taken as 7.
  loadedBallCnt_ = (BALL_CNT >= 3 && BALL_CNT <= 7) ? BALL_CNT : 7;
  const GameInfo& g = game();
  DIRECT_FLG = FALSE_FLG;
  reportSetting = 0;
  TOPMOST_ON(this);
  for (int i = 0; i < 5; ++i) {
    // All five cards are hidden and put back in place, as an earlier load may have shown the card
    // of another game.
    Image12(i)->setVisible(false);
    twips::move(Image12(i), 4320, 4020);
  }
  // Both boxes are emptied first, so that loading again does not list the printers twice.
  Combo1->clear();
  Combo2->clear();
  for (const PrinterInfo& p : printers::list()) {
    Combo1->addItem(p.deviceName);
    Combo2->addItem(p.deviceName);
  }
  Combo1->setText(Get_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET")));
  Combo2->setText(Get_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT")));
  for (int i = 1; i <= 5; ++i) Logos[size_t(i)]->setVisible(i == g.index + 1);
  Image12(kMarkCardOf[g.index])->setVisible(true);
  for (int i = 0; i < 3; ++i) {
    Option1(i)->setEnabled(g.isNumbers);
    // The face dims itself by the enabled state, so it is painted again after the change.
    Option1(i)->update();
  }

  SEL_ONLY_FLG = FALSE_FLG;
  S1->clear();
  // Both arrays are indexed by the number itself, not by its cell. SEL_FLG marks the highlighted
  // numbers, USE_FLG the ones the keyboard shows as taken.
  SEL_FLG.fill(0);
  USE_FLG.fill(0);
  Y1->clear();
  Y1->setRows(0);
  Y2->clear();
  Y2->setRows(0);
  Label1->setCaption(QStringLiteral("0"));
  int placed = 0;
  // A saved list loaded from the panel is taken whatever FROM_MAIN says.
  if (FROM_MAIN == FALSE_FLG || takeSavedList_) {
    QStringList entries;
    for (int i = 0; i < markcard::kHandOverEntries; ++i) entries << KAKUTEI_NUM[size_t(i)].toString();
    // The handed-over texts become numbers here. The loop below checks nothing itself, so each
    // value must be a valid index of USE_FLG and there may be no more of them than S1 has cells.
    const std::vector<int> chosen = markcard::intake(g, entries);
    for (int v : chosen) {
      S1->setTextMatrix(0, placed, numbers::numberText(v));
      // Numbers handed over arrive without highlight, in step with SEL_FLG, which was just zeroed.
      // A number added from the keyboard arrives highlighted.
      paintChosen(placed, v, false);
      USE_FLG[size_t(v)] = 1;
      ++placed;
    }
    Get_KUMIAWASE();
  }
  // Holds for one load only; the next one goes by FROM_MAIN again unless this is set anew.
  takeSavedList_ = false;
  setLabel2(placed);
  Label3->setCaption(QStringLiteral("0"));
  Get_JIKAI();
  // Must follow the loop above: the keys are drawn from USE_FLG, and an earlier call would offer
  // the numbers already placed a second time.
  SET_KEYBOARD();
  // Used up by this load. Unless it is set again, the next load takes the numbers in KAKUTEI_NUM.
  FROM_MAIN = FALSE_FLG;
  saveAsked_ = false;
  centerOnScreen();
}

void frmPRINT::Get_JIKAI() {
  int newest = 0;
  // Reset before the read, so that a failed read does not leave the answer of an earlier one.
  lastDrawIsLargest_ = false;
  if (!drawdb::maxDrawNumber(DB_CONN, game().index, &newest)) {
    Label4->setCaption(QString());
    MsgBox(this, QStringLiteral("次回の回数を読み込めませんでした。\n%1").arg(DB_CONN.lastError()),
           MsgIcon::Exclamation, kTitle);
    return;
  }
  // The largest draw number there can be has no next draw: the label stays
  // empty rather than name a draw already drawn, and a save says why.
  if (newest == INT_MAX) {
    lastDrawIsLargest_ = true;
    Label4->setCaption(QString());
    return;
  }
  // An empty table's next draw is the first.
  Label4->setCaption(QString::number(newest + 1));
}

void frmPRINT::Form_QueryUnload(bool& cancel) {
  // Command1_Click() sets saveAsked_ when it has put the question itself, so the user is not asked
  // twice. With no purchase rows there is nothing to save. Answering No closes without saving.
  if (saveAsked_ || Y2->rows() < 1) return;
  // Both ways out offer to save the purchase list; a failed save keeps the window.
  if (MsgBox(this, QStringLiteral("予想データを保存しますか？"), MsgButtons::YesNo | MsgIcon::Question,
             QStringLiteral("予想の保存")) == MsgAnswer::Yes &&
      !savePurchaseList())
    cancel = true;
}

void frmPRINT::Form_Unload() { SEL_PRINTER(Get_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"))); }

void frmPRINT::Command1_Click() {
  if (Y2->rows() >= 1) {
    // Set before the question, because unload() below leads to Form_QueryUnload(), which would ask
    // again. If the save fails the flag is taken back and the window stays, so that the next
    // attempt to close asks anew.
    saveAsked_ = true;
    if (MsgBox(this, QStringLiteral("予想データを保存しますか？"), MsgButtons::YesNo | MsgIcon::Question,
               QStringLiteral("予想の保存")) == MsgAnswer::Yes &&
        !savePurchaseList()) {
      saveAsked_ = false;
      return;
    }
  }
  TOPMOST_OFF(this);
  // The unload can be refused; the window then lives on, and a later close has to ask about the
  // list again.
  if (!unload(UnloadMode::Code)) saveAsked_ = false;
}


void frmPRINT::Check1_Click() { keepOnTopAsChecked(this, Check1->value()); }

void frmPRINT::Command6_Click() {
  // A window kept on top would cover the history window about to open, so that is switched off
  // first.
  TOPMOST_OFF(this);
  windows::show(Window::History);
}

void frmPRINT::Image13_Click() {
  // The grid's left edge is the only record of the state: negative means tucked away, otherwise
  // open.
  double left = twips::left(VSF);
  if (left < 0) {
    // The steps grow from 0 to 83, so the keyboard gathers speed. They add up to 83 * 84 / 2 =
    // 3486, which takes it from -3150 to 336; the 150 taken off afterwards makes it spring back to
    // 186.
    for (int s = 0; s <= 83; ++s) twips::setLeft(VSF, int(left += s));
    left -= 150;
  } else {
    // The same steps in reverse order, so it slows down: 186 - 3486 = -3300, and the 150 added
    // afterwards brings it back to -3150. Both ways must move the same distance, or the keyboard
    // would drift with each opening.
    for (int s = 83; s >= 0; --s) twips::setLeft(VSF, int(left -= s));
    left += 150;
  }
  twips::setLeft(VSF, int(left));
}

// ---------------------------------------------------------------- chosen numbers and keyboard

void frmPRINT::S1_Click() {
  const int i = S1->col();
  const QString t = S1->textMatrix(0, i);
  if (t.isEmpty()) return;
  // Text that is not a whole number becomes 0 and is turned away by the range check, which also
  // keeps the index into SEL_FLG valid.
  const int v = drawrows::wholeNumber(t).value_or(0);
  if (v < 1 || v > 43) return;
  // A click only flips the highlight; the number stays in its cell. Flag and picture are changed
  // together, as later repaints go by the flag.
  const bool on = SEL_FLG[size_t(v)] != 1;
  paintChosen(i, v, on);
  SEL_FLG[size_t(v)] = on ? 1 : 0;
  highlightCount();
}

void frmPRINT::Command4_Click() {
  for (int i = 0; i < 20; ++i) {
    // The numbers fill S1 from the left without gaps, so the first cell without one ends the pass.
    // With 3, 7 and 12 placed and only 7 highlighted, the result is 3 and 12 highlighted and a
    // count of 2.
    const std::optional<int> v = drawrows::wholeNumber(S1->textMatrix(0, i));
    if (!v) break;
    if (*v < 1 || *v > 43) continue;
    const bool on = SEL_FLG[size_t(*v)] != 1;
    paintChosen(i, *v, on);
    SEL_FLG[size_t(*v)] = on ? 1 : 0;
  }
  highlightCount();
}

void frmPRINT::SET_KEYBOARD() {
  const GameInfo& g = game();
  VSF->clear();
  VSF->setRows(5);
  VSF->setCols(10);
  VSF->setFrozenCols(0);
  VSF->setFrozenRows(0);
  for (int c = 0; c < 10; ++c) VSF->setColWidth(c, 315);
  BallPictures& pics = mainWindow()->pics;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 10; ++c) {
      // 0 means that this cell has no key for the game; it stays empty, and VSF_Click() ignores
      // it.
      const int k = markcard::keyAt(g, r, c);
      if (k == 0) continue;
      const bool used = USE_FLG[size_t(k)] == 1;
      const SpriteCell face = g.isNumbers ? (used ? sprite::usedDigitCode(k) : sprite::digitCode(k))
                                          : (used ? sprite::usedKey(k) : sprite::key(k));
      pics.IC.clear();
      pics.paintCell(pics.IC, 0, 0, face);
      VSF->setCellPicture(r, c, pics.IC.image());
      pics.IC.clear();
      // The empty text is what disables a used key: VSF_Click() returns at once on a cell without
      // text, though the cell still shows a picture.
      VSF->setTextMatrix(r, c, used ? QString() : numbers::numberText(k));
    }
}

void frmPRINT::VSF_Click() {
  const int r = VSF->row(), c = VSF->col();
  const QString t = VSF->textMatrix(r, c);
  if (t.isEmpty()) return;
  const GameInfo& g = game();
  // Stays -1 when all 20 cells are taken. The key then adds nothing and keeps its text, and the
  // rest of the method merely lays out the same numbers again.
  int free = -1;
  for (int i = 0; i < 20; ++i)
    if (S1->textMatrix(0, i).isEmpty()) {
      free = i;
      break;
    }
  const int v = drawrows::wholeNumber(t).value_or(0);
  if (free >= 0 && v >= 1 && v <= 43) {
    S1->setTextMatrix(0, free, t);
    BallPictures& pics = mainWindow()->pics;
    pics.IC.clear();
    pics.paintCell(pics.IC, 0, 0, g.isNumbers ? sprite::usedDigitCode(v) : sprite::usedKey(v));
    VSF->setCellPicture(r, c, pics.IC.image());
    pics.IC.clear();
    // With its text gone the key is dead, so the same number cannot be added twice.
    VSF->setTextMatrix(r, c, QString());
    SEL_FLG[size_t(v)] = 1;
  }
  // The chosen numbers, ascending, through the sort buffer.
  std::vector<int> chosen;
  for (int i = 0; i < 20; ++i) {
    const std::optional<int> n = drawrows::wholeNumber(S1->textMatrix(0, i));
    if (!n) break;
    chosen.push_back(*n);
  }
  // The new number was put in the first free cell, so it may be out of order: 3, 12, 20 and then 7
  // become 3, 7, 12, 20.
  std::sort(chosen.begin(), chosen.end());
  SRT->clear();
  // The numbers were copied to the vector above, so the row can be emptied; this removes the old
  // pictures before the numbers move to other cells.
  S1->clear();
  for (int i = 0; i < int(chosen.size()); ++i) {
    SRT->setTextMatrix(i, 0, numbers::numberText(chosen[size_t(i)]));
    S1->setTextMatrix(0, i, numbers::numberText(chosen[size_t(i)]));
    if (chosen[size_t(i)] >= 1 && chosen[size_t(i)] <= 43)
      paintChosen(i, chosen[size_t(i)], SEL_FLG[size_t(chosen[size_t(i)])] == 1);
  }
  // The number just added was flagged in SEL_FLG, so it is part of this count.
  highlightCount();
}
