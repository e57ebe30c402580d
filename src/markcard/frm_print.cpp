#include "markcard/frm_print.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/faces.h"
#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/games.h"
#include "base/history_db.h"
#include "base/markcard.h"
#include "base/marksheet.h"
#include "base/numbers.h"
#include "base/sprite_cells.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/ui_font.h"

namespace {
const QString kTitle = QStringLiteral("マークカード印刷");
const QColor kListBack = colors::fromBGR(0xC0FFFF);

// Per game (game index order): title picture place and the Numbers buy type.
struct TitlePlace {
  int left, top, width, height;
};
constexpr TitlePlace kTitles[5] = {
    {420, 180, 795, 540}, {300, 210, 1035, 510}, {270, 240, 1095, 510}, {210, 300, 1170, 315}, {210, 300, 1140, 315},
};
// The mark-card picture of each game (game index order).
constexpr int kMarkCardOf[5] = {1, 0, 2, 3, 4};

// The sprite cell of a chosen number or ticket entry v.
SpriteCell entryCell(const GameInfo& game, int v) {
  return game.isNumbers ? sprite::digitCode(v) : sprite::ball(v);
}

// A framed count: the caption's first words left, its last words right,
// the count standing between them (a label over the frame).
void paintCountCaption(QPainter& p, const QRect& r, const QString& before, const QString& after) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  paintPanel(p, r, QColor(60, 90, 160), QColor(20, 40, 100), false, 6);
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
  const int cols = g.isNumbers ? g.ballCnt : 5, rows = g.isNumbers ? 10 : 9;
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
  const QRectF body = QRectF(r).adjusted(2, 2, -2, -r.height() * 0.25);
  path.addEllipse(body);
  QPolygonF tail;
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

frmPRINT::frmPRINT() { buildControls(); }

frmPRINT::~frmPRINT() = default;

const GameInfo& frmPRINT::game() const { return gameByBallCnt(loadedBallCnt_ >= 3 ? loadedBallCnt_ : 7); }

// ---------------------------------------------------------------- controls

void frmPRINT::buildControls() {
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
    auto* logo = Logos[size_t(g + 1)] = new ImageBox(this);
    twips::place(logo, t.left, t.top, t.width, t.height);
    logo->setFace([g](QPainter& p, const QRect& r, bool) { paintGameLogo(p, r, g, false); });
    logo->setVisible(false);
  }
  for (int i = 0; i < 5; ++i) {
    auto* card = Image12.set(i, new ImageBox(this));
    twips::place(card, 4320, 4020, 1980, 3720);
    const int gameOfCard = int(std::find(std::begin(kMarkCardOf), std::end(kMarkCardOf), i) - std::begin(kMarkCardOf));
    card->setFace([gameOfCard](QPainter& p, const QRect& r, bool) { paintMarkCard(p, r, gameOfCard); });
    card->setVisible(false);
  }

  auto labelled = [this](int left, int top, int width, int height, const QString& words) {
    auto* b = new ImageBox(this);
    twips::place(b, left, top, width, height);
    b->setFace([words](QPainter& p, const QRect& r, bool) { paintPictureLabel(p, r, words); });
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
    l->setTransparent(true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setShrinkToFit(true);
    return l;
  };
  Image6 = countFrame(105, 1395, 2820, 420, QStringLiteral("組合せ数"), QStringLiteral("通り"));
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
    b->setFace([w, b](QPainter& p, const QRect& r, bool down) {
      p.save();
      if (!b->isEnabled()) p.setOpacity(0.4);  // the disabled picture
      paintSmallFace(p, r, w, down);
      p.restore();
    });
    b->setAccessibleName(w);
    b->setToolTip(QString::fromUtf8(buyTips[i]));
  }
  Option1(1)->setValue(true);

  Check1 = new CheckButton(this);
  twips::place(Check1, 3270, 7065, 765, 705);
  Check1->setFace([](QPainter& p, const QRect& r, bool down) { paintStackedWindows(p, r, down); });
  Check1->setToolTip(QStringLiteral("常に最前面表示"));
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
  if (BALL_CNT == loadedBallCnt_) return true;
  MsgBox(QStringLiteral("ゲームが切り替わっています。マークカード印刷画面を閉じて開き直して下さい。"), vbExclamation,
         kTitle);
  return false;
}

void frmPRINT::paintEntries(FlexGrid* grid, int row, int col, const QString& text, int count) {
  BallPictures& pics = mainWindow()->pics;
  std::vector<int> entries;
  markcard::ticketEntries(text, &entries);  // a damaged text shows what it can
  pics.IC.clear();
  for (int j = 0; j < count && j < int(entries.size()); ++j)
    if (markcard::holdsEntry(game(), entries[size_t(j)])) pics.paintCell(pics.IC, 20 * j, 0, entryCell(game(), entries[size_t(j)]));
  grid->setCellPicture(row, col, pics.IC.image());
  pics.IC.clear();
}

void frmPRINT::paintButton(FlexGrid* grid, int row, int col, int sx, int sy) {
  BallPictures& pics = mainWindow()->pics;
  pics.IC.clear();
  pics.paintCell(pics.IC, 0, 0, sx, sy, 40, 20);
  grid->setCellPicture(row, col, pics.IC.image());
  pics.IC.clear();
}

void frmPRINT::paintChosen(int cell, int v, bool highlighted) {
  const GameInfo& g = game();
  const SpriteCell c = g.isNumbers ? (highlighted ? sprite::highlightedDigitCode(v) : sprite::digitCode(v))
                                   : (highlighted ? sprite::highlightedBall(v) : sprite::ball(v));
  BallPictures& pics = mainWindow()->pics;
  pics.IC.clear();
  pics.paintCell(pics.IC, 0, 0, c);
  S1->setCellPicture(0, cell, pics.IC.image());
  pics.IC.clear();
}

void frmPRINT::setLabel2(int count) {
  Label2->setCaption(QString::number(count));
  Label2->setForeColor(count >= 15 ? colors::fromBGR(0x0000FF) : QColor(Qt::white));
}

void frmPRINT::highlightCount() {
  int n = 0;
  for (int v = 1; v <= 43; ++v)
    if (SEL_FLG[size_t(v)] == 1) ++n;
  setLabel2(n);
}

// ---------------------------------------------------------------- load

void frmPRINT::Form_Load() {
  loadedBallCnt_ = (BALL_CNT >= 3 && BALL_CNT <= 7) ? BALL_CNT : 7;
  const GameInfo& g = game();
  DIRECT_FLG = FALSE_FLG;
  reportSetting = 0;
  TOPMOST_ON(this);
  for (int i = 0; i < 5; ++i) {
    Image12(i)->setVisible(false);
    twips::move(Image12(i), 4320, 4020);
  }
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
    Option1(i)->update();
  }

  SEL_ONLY_FLG = FALSE_FLG;
  S1->clear();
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
    const std::vector<int> chosen = markcard::intake(g, entries);
    for (int v : chosen) {
      S1->setTextMatrix(0, placed, numbers::numberText(v));
      paintChosen(placed, v, false);
      USE_FLG[size_t(v)] = 1;
      ++placed;
    }
    Get_KUMIAWASE();
  }
  takeSavedList_ = false;
  setLabel2(placed);
  Label3->setCaption(QStringLiteral("0"));
  Get_JIKAI();
  SET_KEYBOARD();
  FROM_MAIN = FALSE_FLG;
  saveAsked_ = false;
  centerOnScreen();
}

void frmPRINT::Get_JIKAI() {
  int newest = 0;
  if (!drawdb::maxDrawNumber(DB_CONN, game().index, &newest)) {
    Label4->setCaption(QString());
    MsgBox(QStringLiteral("次回の回数を読み込めませんでした。\n%1").arg(DB_CONN.lastError()), vbExclamation, kTitle);
    return;
  }
  // An empty table's next draw is the first.
  Label4->setCaption(QString::number(newest + 1));
}

void frmPRINT::Form_QueryUnload(bool& cancel) {
  if (saveAsked_ || Y2->rows() < 1) return;
  // Both ways out offer to save the purchase list; a failed save keeps the window.
  if (MsgBox(QStringLiteral("予想データを保存しますか？"), vbYesNo + vbQuestion, QStringLiteral("予想の保存")) == vbYes &&
      !savePurchaseList())
    cancel = true;
}

void frmPRINT::Form_Unload() { SEL_PRINTER(Get_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"))); }

void frmPRINT::Command1_Click() {
  if (Y2->rows() >= 1) {
    saveAsked_ = true;
    if (MsgBox(QStringLiteral("予想データを保存しますか？"), vbYesNo + vbQuestion, QStringLiteral("予想の保存")) == vbYes &&
        !savePurchaseList()) {
      saveAsked_ = false;
      return;
    }
  }
  TOPMOST_OFF(this);
  if (!unload(vbFormCode)) saveAsked_ = false;
}

void frmPRINT::Combo1_Click() { Put_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET"), Combo1->text()); }
void frmPRINT::Combo2_Click() { Put_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"), Combo2->text()); }

void frmPRINT::Check1_Click() { keepOnTopAsChecked(this, Check1->value()); }

void frmPRINT::Command6_Click() {
  TOPMOST_OFF(this);
  windows::show(Window::History);
}

void frmPRINT::Image13_Click() {
  double left = twips::left(VSF);
  if (left < 0) {
    for (int s = 0; s <= 83; ++s) twips::setLeft(VSF, int(left += s));
    left -= 150;
  } else {
    for (int s = 83; s >= 0; --s) twips::setLeft(VSF, int(left -= s));
    left += 150;
  }
  twips::setLeft(VSF, int(left));
}

// ---------------------------------------------------------------- combinations

void frmPRINT::Get_KUMIAWASE() {
  const GameInfo& g = game();
  const int k = g.ballCnt;
  Y1->setRedraw(false);
  Y1->clear();
  Y1->setCols(3);
  Y1->setRows(0);
  Y1->setColWidth(0, 500);
  Y1->setColWidth(1, 300 * k + 30);
  Y1->setColWidth(2, 615);
  Y1->setFixedAlignment(0, FlexGrid::flexAlignCenterCenter);
  std::vector<int> chosen;
  if (SEL_ONLY_FLG != 0) {
    SEL_ONLY_FLG = FALSE_FLG;
    for (int m = 1; m <= 43; ++m)
      if (SEL_FLG[size_t(m)] == 1) chosen.push_back(m);
  } else {
    for (int c = 0; c < 20; ++c) {
      const std::optional<int> v = drawrows::wholeNumber(S1->textMatrix(0, c));
      if (v) chosen.push_back(*v);
    }
  }
  if (int(chosen.size()) < k) {
    MsgBox(QStringLiteral("選択数字が少ないです。"), vbExclamation);
    Y1->setRedraw(true);
    Label1->setCaption(g.ballCnt >= 6 ? QStringLiteral("0") : numbers::groupedCount(0));
    return;
  }
  const std::vector<QString> texts = markcard::combinationTexts(chosen, k);
  Y1->setRows(int(texts.size()));
  for (int r = 0; r < int(texts.size()); ++r) {
    Y1->setTextMatrix(r, 0, numbers::numberText(r + 1));
    Y1->setTextMatrix(r, 1, texts[size_t(r)]);
  }
  Label1->setCaption(numbers::groupedCount(qint64(texts.size())));
  Y1->setRedraw(true);
  DRAW_ROWS_Y1(Y1->topRow());
}

void frmPRINT::Command2_Click() {
  SEL_ONLY_FLG = TRUE_FLG;
  Get_KUMIAWASE();
}

void frmPRINT::DRAW_ROWS_Y1(int top) {
  Y1->setRedraw(true);
  if (top > 1 && top > Y1->rows() - 12) {
    for (int r : {top - 1, top + 10})
      if (r >= 0 && r < Y1->rows())
        for (int c : {1, 2}) Y1->setCellPicture(r, c, Picture());
  }
  for (int i = std::max(0, top); i < Y1->rows() && Y1->rowIsVisible(i); ++i) drawRowY1(i);
}

void frmPRINT::drawRowY1(int i) {
  paintEntries(Y1, i, 1, Y1->textMatrix(i, 1), game().ballCnt);
  const bool adopted = numbers::leadingNumber(Y1->textMatrix(i, 2)) == 1;
  const SpriteCell b = adopted ? sprite::buttonAdoptUsed : sprite::buttonAdopt;
  paintButton(Y1, i, 2, b.x, b.y);
}

// ---------------------------------------------------------------- purchase list

void frmPRINT::appendRow(const QString& text, bool draw) {
  const GameInfo& g = game();
  Y2->setCols(4);
  Y2->setColWidth(0, 500);
  Y2->setFixedAlignment(0, FlexGrid::flexAlignCenterCenter);
  Y2->setColWidth(2, 615);
  Y2->setColWidth(3, 615);
  const int n = Y2->rows();
  Y2->setRows(n + 1);
  Y2->setColWidth(1, 300 * g.ballCnt + 30);
  Y2->setTextMatrix(n, 0, numbers::numberText(n + 1));
  Y2->setTextMatrix(n, 1, text);
  if (draw) drawRowY2(n);
}

bool frmPRINT::appendPurchase(const QString& ticketText) {
  if (!markcard::isTicketOf(game(), ticketText)) return false;
  Y2->setRedraw(false);
  appendRow(ticketText, true);
  Y2->setRedraw(true);
  Label3->setCaption(QString::number(Y2->rows()));
  return true;
}

void frmPRINT::ADOPT_TICKET(int r) {
  if (r < 0 || r >= Y1->rows()) return;
  const QString t = Y1->textMatrix(r, 1);
  if (Y2->findRow(t, 1, 0) >= 0) return;  // in the purchase list already
  if (!markcard::isTicketOf(game(), t)) return;
  Y2->setRedraw(false);
  appendRow(t, true);
  paintButton(Y1, r, 2, sprite::buttonAdoptUsed.x, sprite::buttonAdoptUsed.y);
  Y1->setTextMatrix(r, 2, QStringLiteral("1"));
  Y2->setRedraw(true);
  Label3->setCaption(QString::number(Y2->rows()));
}

void frmPRINT::Y1_Click() {
  if (Y1->rows() < 1 || Y1->col() != 2 || Y1->row() < 0) return;
  if (!gameStillCurrent()) return;
  ADOPT_TICKET(Y1->row());
}

void frmPRINT::DRAW_ROWS_Y2(int top) {
  Y2->setRedraw(true);
  if (top > 1 && top > Y2->rows() - 6) {
    for (int r : {top - 1, top + 5})
      if (r >= 0 && r < Y2->rows())
        for (int c : {1, 2, 3}) Y2->setCellPicture(r, c, Picture());
  }
  for (int i = std::max(0, top); i < Y2->rows() && Y2->rowIsVisible(i); ++i) drawRowY2(i);
}

// The entries, the delete button and the check button of purchase row i.
void frmPRINT::drawRowY2(int i) {
  paintEntries(Y2, i, 1, Y2->textMatrix(i, 1), game().ballCnt);
  paintButton(Y2, i, 2, sprite::buttonDelete.x, sprite::buttonDelete.y);
  paintButton(Y2, i, 3, sprite::buttonCheck.x, sprite::buttonCheck.y);
}

void frmPRINT::Y2_Click() {
  const int r = Y2->row();
  if (r < 0 || Y2->rows() < 1 || r >= Y2->rows()) return;
  if (Y2->col() == 2) {
    const QString t = Y2->textMatrix(r, 1);
    const int r1 = Y1->findRow(t, 1, 0);
    if (r1 >= 0) {
      paintButton(Y1, r1, 2, sprite::buttonAdopt.x, sprite::buttonAdopt.y);
      Y1->setTextMatrix(r1, 2, QStringLiteral("0"));
    }
    Y2->removeItem(r);
    for (int i = 0; i < Y2->rows(); ++i) Y2->setTextMatrix(i, 0, numbers::numberText(i + 1));
    Label3->setCaption(QString::number(Y2->rows()));
    Y2->setRow(0);
    Y2->setCol(0);
  }
  if (Y2->col() == 3) {
    // The ticket looked up among the past draws by the main window's search.
    if (!gameStillCurrent()) return;
    const GameInfo& g = game();
    std::vector<int> entries;
    if (!markcard::ticketEntries(Y2->textMatrix(r, 1), &entries) || int(entries.size()) < g.ballCnt) return;
    frmMAIN* m = mainWindow();
    m->Option1(g.index)->setValue(true);
    m->clearSearchBoxes();
    m->showEveryDraw();
    for (int i = 0; i < g.ballCnt; ++i) {
      const int e = entries[size_t(i)];
      m->Text1(i)->setText(numbers::numberText(g.isNumbers ? (e - 1) % 10 : e));
      m->leaveSearchBox(i);
    }
    m->show();
    m->Command8->setFocus();
  }
}

void frmPRINT::Image19_Click() {
  if (Y2->rows() < 1) return;
  if (MsgBox(QStringLiteral("予想を全て削除します。"), vbYesNo + vbExclamation, QStringLiteral("予想全部削除")) != vbYes)
    return;
  Y2->setRows(0);
  Label3->setCaption(QStringLiteral("0"));
  if (Y1->rows() < 1) return;
  Y1->setRedraw(false);
  const Picture blue = [this] {
    BallPictures& pics = mainWindow()->pics;
    pics.IC.clear();
    pics.paintCell(pics.IC, 0, 0, sprite::buttonAdopt);
    const Picture p = pics.IC.image();
    pics.IC.clear();
    return p;
  }();
  for (int i = 0; i < Y1->rows(); ++i) {
    Y1->setCellPicture(i, 2, blue);
    Y1->setTextMatrix(i, 2, QStringLiteral("0"));
  }
  Y1->setRedraw(true);
}

void frmPRINT::Image18_Click() {
  if (Y1->rows() < 1) return;
  if (!gameStillCurrent()) return;
  const int last = std::min(Y1->rows() - 1, markcard::kBulkRows - 1);
  const bool drawOffScreen = !game().isNumbers && game().ballCnt != 5 ? false : true;
  Y2->setRedraw(false);
  for (int r = 0; r <= last; ++r) {
    const QString t = Y1->textMatrix(r, 1);
    if (Y2->findRow(t, 1, 0) >= 0 || !markcard::isTicketOf(game(), t)) continue;
    // Whether row n is on screen is known once it exists.
    const int n = Y2->rows();
    appendRow(t, false);
    if (drawOffScreen || Y2->rowIsVisible(n)) drawRowY2(n);
    paintButton(Y1, r, 2, sprite::buttonAdoptUsed.x, sprite::buttonAdoptUsed.y);
    Y1->setTextMatrix(r, 2, QStringLiteral("1"));
  }
  Y2->setRedraw(true);
  Label3->setCaption(numbers::groupedCount(Y2->rows()));
  if (Y2->rows() == 0) Label3->setCaption(QStringLiteral("0"));
}

void frmPRINT::Image20_Click() {
  if (Y1->rows() < 1) return;
  if (!gameStillCurrent()) return;
  const QString notice = QStringLiteral(
      "適当に全組み合わせの中から５つ選びます。\r\n既に選択済みの組合せがあった場合は登録されません｡ \r\n\r\n"
      "重複した場合、5個より少なく選択する場合があります。\r\n\r\nお任せ機能をつかいますか。");
  if (MsgBox(notice, vbOKCancel + vbInformation) != vbOK) return;
  Y2->setRedraw(false);
  for (int i = 0; i < markcard::kRandomDraws; ++i) {
    const int d = markcard::pickGenerator()(Y1->rows());
    const QString t = Y1->textMatrix(d, 1);
    if (Y2->findRow(t, 1, 0) >= 0 || !markcard::isTicketOf(game(), t)) continue;
    appendRow(t, true);
    paintButton(Y1, d, 2, sprite::buttonAdoptUsed.x, sprite::buttonAdoptUsed.y);
    Y1->setTextMatrix(d, 2, QStringLiteral("1"));
  }
  Y2->setRedraw(true);
  Label3->setCaption(Y2->rows() == 0 ? QStringLiteral("0") : numbers::groupedCount(Y2->rows()));
}

// ---------------------------------------------------------------- chosen numbers and keyboard

void frmPRINT::S1_Click() {
  const int i = S1->col();
  const QString t = S1->textMatrix(0, i);
  if (t.isEmpty()) return;
  const int v = drawrows::wholeNumber(t).value_or(0);
  if (v < 1 || v > 43) return;
  const bool on = SEL_FLG[size_t(v)] != 1;
  paintChosen(i, v, on);
  SEL_FLG[size_t(v)] = on ? 1 : 0;
  highlightCount();
}

void frmPRINT::Command4_Click() {
  for (int i = 0; i < 20; ++i) {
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
      const int k = markcard::keyAt(g, r, c);
      if (k == 0) continue;
      const bool used = USE_FLG[size_t(k)] == 1;
      const SpriteCell face = g.isNumbers ? (used ? sprite::usedDigitCode(k) : sprite::digitCode(k))
                                          : (used ? sprite::usedKey(k) : sprite::key(k));
      pics.IC.clear();
      pics.paintCell(pics.IC, 0, 0, face);
      VSF->setCellPicture(r, c, pics.IC.image());
      pics.IC.clear();
      VSF->setTextMatrix(r, c, used ? QString() : numbers::numberText(k));
    }
}

void frmPRINT::VSF_Click() {
  const int r = VSF->row(), c = VSF->col();
  const QString t = VSF->textMatrix(r, c);
  if (t.isEmpty()) return;
  const GameInfo& g = game();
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
  std::sort(chosen.begin(), chosen.end());
  SRT->clear();
  S1->clear();
  for (int i = 0; i < int(chosen.size()); ++i) {
    SRT->setTextMatrix(i, 0, numbers::numberText(chosen[size_t(i)]));
    S1->setTextMatrix(0, i, numbers::numberText(chosen[size_t(i)]));
    if (chosen[size_t(i)] >= 1 && chosen[size_t(i)] <= 43)
      paintChosen(i, chosen[size_t(i)], SEL_FLG[size_t(chosen[size_t(i)])] == 1);
  }
  highlightCount();
}

// ---------------------------------------------------------------- saving and saved lists

bool frmPRINT::openHistory() {
  QString error;
  if (history::open(cnn2, &error)) return true;
  MsgBox(QStringLiteral("予想履歴データベースを開けません。\n%1").arg(error), vbExclamation, kTitle);
  return false;
}

bool frmPRINT::savePurchaseList() {
  if (Y2->rows() < 1) return true;
  if (!gameStillCurrent()) return false;
  const std::optional<int> draw = drawrows::wholeNumber(Label4->caption());
  if (!draw || *draw < 1) {
    MsgBox(QStringLiteral("次回の回数がわからないため保存できません。"), vbExclamation, kTitle);
    return false;
  }
  if (!openHistory()) return false;
  QStringList tickets;
  for (int i = 0; i < Y2->rows(); ++i) tickets << Y2->textMatrix(i, 1);
  QString error;
  const bool saved = history::saveTickets(cnn2, *draw, loadedBallCnt_, tickets, QDateTime::currentDateTime(), &error);
  cnn2.close();
  if (!saved) {
    MsgBox(QStringLiteral("予想番号を保存できませんでした。\n%1").arg(error), vbExclamation, kTitle);
    return false;
  }
  MsgBox(QStringLiteral("第%1回の予想番号を登録しました。").arg(Label4->caption()), vbOKOnly);
  return true;
}

void frmPRINT::Command5_Click() { savePurchaseList(); }

void frmPRINT::Command7_Click() {
  if (S1->textMatrix(0, 0).isEmpty()) return;
  if (!gameStillCurrent()) return;
  QStringList entries;
  for (int i = 0; i < 20 && !S1->textMatrix(0, i).isEmpty(); ++i) entries << S1->textMatrix(0, i);
  const std::optional<int> draw = drawrows::wholeNumber(Label4->caption());
  if (!draw || *draw < 1) {
    MsgBox(QStringLiteral("次回の回数がわからないため保存できません。"), vbExclamation, kTitle);
    return;
  }
  if (!openHistory()) return;
  QString error;
  const bool saved = history::saveChosen(cnn2, *draw, loadedBallCnt_, entries.join(QLatin1Char(',')),
                                         QDateTime::currentDateTime(), &error);
  cnn2.close();
  if (!saved) {
    MsgBox(QStringLiteral("選択番号を保存できませんでした。\n%1").arg(error), vbExclamation, kTitle);
    return;
  }
  MsgBox(QStringLiteral("第%1回の予想選択番号を登録しました。").arg(Label4->caption()), vbOKOnly);
  if (!S2->isHidden()) {
    RELOAD_FLG = TRUE_FLG;
    Command8_Click();
  }
}

void frmPRINT::Command8_Click() {
  if (!S2->isHidden() && RELOAD_FLG == 0) {
    S2->setVisible(false);
    RELOAD_FLG = FALSE_FLG;
    return;
  }
  std::vector<history::SavedRow> rows;
  QString error;
  if (!openHistory()) {
    RELOAD_FLG = FALSE_FLG;
    return;
  }
  const bool read = history::listChosen(cnn2, loadedBallCnt_, &rows, &error);
  cnn2.close();
  RELOAD_FLG = FALSE_FLG;
  if (!read) {
    MsgBox(QStringLiteral("保存した選択番号を読み込めませんでした。\n%1").arg(error), vbExclamation, kTitle);
    return;
  }
  S2->clear();
  twips::move(S2, 0, 1290);
  S2->setRedraw(false);
  S2->setRows(int(rows.size()));
  S2->setCols(4);
  const int widths[4] = {615, 6015, 615, 615};
  for (int c = 0; c < 4; ++c) S2->setColWidth(c, widths[c]);
  for (int r = 0; r < int(rows.size()); ++r) {
    S2->setTextMatrix(r, 0, numbers::numberText(rows[size_t(r)].draw));
    S2->setTextMatrix(r, 1, rows[size_t(r)].text);
  }
  S2->setTopRow(0);
  S2->setVisible(true);
  S2->raise();
  S2->setRedraw(true);
  DRAW_ROWS_S2(0);
}

void frmPRINT::DRAW_ROWS_S2(int top) {
  BallPictures& pics = mainWindow()->pics;
  const GameInfo& g = game();
  S2->setRedraw(true);
  for (int r = std::max(0, top); r < S2->rows() && (S2->rowIsVisible(r) || r < 16); ++r) {
    std::vector<int> entries;
    markcard::ticketEntries(S2->textMatrix(r, 1), &entries);
    pics.YOSO.clear();
    for (int k = 0; k < int(entries.size()) && k < 21; ++k)
      if (markcard::holdsEntry(g, entries[size_t(k)])) pics.paintCell(pics.YOSO, 20 * k, 0, entryCell(g, entries[size_t(k)]));
    S2->setCellPicture(r, 1, pics.YOSO.image());
    pics.YOSO.clear();
    for (auto [col, cell] : {std::pair{2, sprite::buttonAdopt}, std::pair{3, sprite::buttonDelete}}) {
      pics.YOSO.clear();
      pics.paintCell(pics.YOSO, 0, 0, cell);
      S2->setCellPicture(r, col, pics.YOSO.image());
      pics.YOSO.clear();
    }
    if (!S2->rowIsVisible(r) && r >= top + 15) break;
  }
}

void frmPRINT::S2_Click() {
  const int r = S2->row();
  if (r < 0 || r >= S2->rows()) return;
  if (S2->col() == 2) {
    S1->clear();
    for (QVariant& e : KAKUTEI_NUM) e = QVariant();
    QStringList entries = S2->textMatrix(r, 1).split(QLatin1Char(','));
    if (entries.size() > markcard::kHandOverEntries) entries = entries.mid(0, markcard::kHandOverEntries);
    for (int k = 0; k < markcard::kHandOverEntries; ++k)
      KAKUTEI_NUM[size_t(k)] = k < entries.size() ? QVariant(entries[k]) : QVariant(99);
    S2->setVisible(false);
    takeSavedList_ = true;
    Form_Load();
  } else if (S2->col() == 3) {
    const QString n = S2->textMatrix(r, 0), t = S2->textMatrix(r, 1);
    if (MsgBox(QStringLiteral("第%1回の予想選択番号を削除しますか。").arg(n), vbYesNo + vbQuestion,
               QStringLiteral("予想削除")) != vbYes)
      return;
    if (!openHistory()) return;
    QString error;
    const bool deleted = history::deleteChosen(cnn2, loadedBallCnt_, drawrows::wholeNumber(n).value_or(0), t, &error);
    cnn2.close();
    if (!deleted) {
      MsgBox(QStringLiteral("選択番号を削除できませんでした。\n%1").arg(error), vbExclamation, kTitle);
      return;
    }
    if (!S2->isHidden()) {
      RELOAD_FLG = TRUE_FLG;
      Command8_Click();
    }
  }
}

// ---------------------------------------------------------------- printing

bool frmPRINT::printersSet() {
  if (!Get_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT")).isEmpty() &&
      !Get_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET")).isEmpty())
    return true;
  MsgBox(QStringLiteral("プリンタ設定をして下さい。"), vbOKOnly);
  return false;
}

bool frmPRINT::ticketsToPrint(QStringList* tickets) {
  tickets->clear();
  for (int i = 0; i < Y2->rows(); ++i) {
    const QString t = Y2->textMatrix(i, 1);
    if (t.isEmpty()) continue;  // left by a reload of the window
    if (!markcard::isTicketOf(game(), t)) {
      MsgBox(QStringLiteral("%1番の予想番号「%2」は%3の予想番号ではないため印刷できません。")
                 .arg(Y2->textMatrix(i, 0), t, QString::fromLatin1(game().name)),
             vbExclamation, kTitle);
      return false;
    }
    *tickets << t;
  }
  return true;
}

void frmPRINT::Command3_KeyDown(int& keyCode, int) {
  if (keyCode == vbKeyShift) DIRECT_FLG = TRUE_FLG;
}

void frmPRINT::Command3_Click() {
  if (!printersSet()) return;
  if (!gameStillCurrent()) return;
  QStringList tickets;
  if (!ticketsToPrint(&tickets)) return;
  const GameInfo& g = game();
  const int n = int(tickets.size());
  if (n > marksheet::kLargeRun &&
      MsgBox(marksheet::largeRunText(g, n), vbOKCancel + vbExclamation, QStringLiteral("大量印刷の確認")) != vbOK)
    return;
  // Marks that fall off the card cannot be printed: say which, and go on only on OK.
  QStringList lost;
  const int buyType = Option1(0)->value() ? 0 : Option1(1)->value() ? 1 : Option1(2)->value() ? 2 : -1;
  for (int i = 0; i < n; ++i) {
    const int block = i % marksheet::kTicketsPerSheet + 1;
    const std::vector<marksheet::MarkPlace> marks = g.isNumbers ? marksheet::numbersMarks(g, tickets[i], block, buyType)
                                                                : marksheet::lotoMarks(g, tickets[i], block);
    QStringList off;
    for (const marksheet::MarkPlace& m : marks)
      if (!marksheet::onCard(g, m)) off << QString::number(m.number);
    if (!off.isEmpty()) lost << QStringLiteral("%1口目 (%2): %3").arg(i + 1).arg(tickets[i], off.join(QLatin1Char(',')));
  }
  if (!lost.isEmpty() &&
      MsgBox(QStringLiteral("次の数字はマークカードの外にかかるため、正しくマークできません。\r\n%1\r\n\r\n印刷しますか。")
                 .arg(lost.join(QStringLiteral("\r\n"))),
             vbOKCancel + vbExclamation, kTitle) != vbOK)
    return;
  SEL_PRINTER(Get_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET")));
  switch (g.ballCnt) {
    case 7: PRINT_loto7(); break;
    case 6: PRINT_loto6(); break;
    case 5: PRINT_mini(); break;
    case 4: PRINT_n4(); break;
    case 3: PRINT_n3(); break;
    default: break;
  }
}

void frmPRINT::printMarkSheets() {
  QStringList tickets;
  if (!ticketsToPrint(&tickets) || tickets.isEmpty()) return;
  const GameInfo& g = game();
  XlsReport& r = *XlsReport1;
  if (g.isNumbers) {
    r.ReportSetting2 = -2;
    r.ReportSetting1 = 0;
    r.ReportSetting6 = 0;
    r.BeginReport();
    r.ReportSetting3 = 6;
  } else if (g.ballCnt == 5) {
    r.BeginReport();
    r.ReportSetting6 = 0;
    r.ReportSetting1 = 0;
  } else {
    r.ReportSetting1 = 0;
    r.ReportSetting6 = 0;
    r.BeginReport();
    r.ReportSetting3 = 6;
  }
  const int buyType = Option1(0)->value() ? 0 : Option1(1)->value() ? 1 : Option1(2)->value() ? 2 : -1;
  const QImage mark = MARK->image();
  for (int s = 0; s < tickets.size(); s += marksheet::kTicketsPerSheet) {
    r.AddPage(g.isNumbers ? QStringLiteral("Numbers") : QStringLiteral("LOTO"), QStringLiteral("1"));
    for (int k = 1; k <= marksheet::kTicketsPerSheet && s + k - 1 < tickets.size(); ++k) {
      const QString& t = tickets[s + k - 1];
      for (const marksheet::MarkPlace& m :
           g.isNumbers ? marksheet::numbersMarks(g, t, k, buyType) : marksheet::lotoMarks(g, t, k))
        r.AddPicture(r.CellAt(m.col, m.row), mark);
    }
    r.EndPage();
  }
  r.ReportTitle(marksheet::reportTitle(g));
  r.ReportFileName(marksheet::reportFileName(g, false));
  r.ReportSetting5 = 0;
  r.ReportSetting4 = -1;
  r.ReportSetting7 = -1;
  r.ReportSetting2 = -1;
  REPORT_OUT();
}

void frmPRINT::REPORT_OUT() {
  XlsReport& r = *XlsReport1;
  r.SelectPrinter(0, Get_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET")));
  bool done = false;
  if (DIRECT_FLG != 0) {
    done = r.PrintOut();
  } else {
    DIRECT_FLG = FALSE_FLG;
    r.ReportSetting8 = -1;
    done = r.Preview(400, 700);
  }
  if (!done) MsgBox(QStringLiteral("印刷できませんでした。\n%1").arg(r.lastError()), vbExclamation, kTitle);
}

void frmPRINT::Command9_Click() {
  if (!printersSet()) return;
  const GameInfo& g = game();
  SEL_PRINTER(Get_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET")));
  XlsReport& r = *XlsReport1;
  r.ReportSetting1 = 0;
  r.ReportSetting6 = 0;
  r.BeginReport();
  r.AddPage(QStringLiteral("メモ"), QStringLiteral("1"));
  r.SetValue(r.CellByMarker(QStringLiteral("**title")), marksheet::memoTitle(g, Label4->caption()));
  int written = 0;
  for (int i = 0; i < Y2->rows() && written < marksheet::kMemoTickets; ++i) {
    const QString t = Y2->textMatrix(i, 1);
    if (t.isEmpty()) continue;  // left by a reload of the window
    const marksheet::MemoPlace place = marksheet::memoPlace(written++);
    const QString row = QString::number(place.row);
    r.SetValue(r.CellByMarker(row, place.numberCol), Y2->textMatrix(i, 0));
    r.SetValue(r.CellByMarker(row, place.ticketCol), marksheet::memoTicket(g, t));
  }
  r.EndPage();
  r.ReportTitle(QStringLiteral("Lumarix予想印刷"));
  r.ReportFileName(marksheet::reportFileName(g, true));
  r.ReportSetting5 = 0;
  r.ReportSetting4 = -1;
  r.ReportSetting7 = -1;
  r.ReportSetting2 = -1;
  if (!r.Preview(800, 700)) MsgBox(QStringLiteral("印刷できませんでした。\n%1").arg(r.lastError()), vbExclamation, kTitle);
}
