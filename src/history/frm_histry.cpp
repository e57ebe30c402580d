/*
 * Lists the saved tickets of one game in a grid and answers clicks on the two button columns of
 * each row. Form_Load takes the game from BALL_CNT into listedBallCnt_, sets the column widths for
 * it and fills the grid through cnn2, which stays open for later deletes until Form_Unload. After
 * that the grid is the working copy: buyAgain and deleteRow read the ticket and the draw back from
 * the cell texts. The pictures are put together in the main window's shared strip IC, one cell at
 * a time.
 */
#include "history/frm_histry.h"

#include <QPainter>
#include <optional>
#include <vector>

#include "app/faces.h"
#include "app/quorv_bas.h"
#include "base/games.h"
#include "base/history_db.h"
#include "base/markcard.h"
#include "base/numbers.h"
#include "base/sprite_cells.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/ui_font.h"

namespace {
const QString kTitle = QStringLiteral("過去の予想");
const QColor kListBack = colors::fromBGR(0xC0FFFF);   // the strip's own back colour
const QColor kWindowBack = colors::fromBGR(0xE0FFFF);

// The grid has no title row, so its headers are pictures standing on the window above it. Moving
// the grid or changing a column width means moving them too.
constexpr int kHeaderTop = 870;
constexpr int kHeaderHeight = 270;
constexpr int kFixedColWidth = 180;  // the header pictures are placed for it

// Per game (game index order): the ticket column's width and the left edges
// of the headers 予想番号 and 日付 above it.
struct GameLayout {
  // Worked for the first entry: the ticket column begins at 210 + 180 + 600 = 990 and ends at
  // 3120, so the 885 wide header at 1620 is about centred on it. The 480 wide date header at 3350
  // is centred on the 900 that follow.
  int ticketWidth, ticketHeaderLeft, dateHeaderLeft;
};
// A ticket column takes 300 per ball plus 30: seven balls give 2130, three digits 930.
constexpr GameLayout kLayouts[5] = {
    {2130, 1620, 3350}, {1830, 1470, 3000}, {1530, 1320, 2750}, {1230, 1170, 2450}, {930, 1020, 2170},
};

// Keeps gameIndexOf and kLayouts from being used with a ball count that belongs to no game.
bool validGame(int ballCnt) { return ballCnt >= 3 && ballCnt <= 7; }

// The face captures `words` by value because it paints long after this call has returned.
ImageBox* pictureLabel(QWidget* parent, const QString& words, int left, int top, int width, int height) {
  auto* b = new ImageBox(parent);
  twips::place(b, left, top, width, height);
  b->setFace([words](QPainter& p, const QRect& r, bool) { paintPictureLabel(p, r, words); });
  b->setAccessibleName(words);
  return b;
}

// Paints `cells` side by side into the strip IC, hands its image to the
// grid cell and clears the strip.
void paintCells(FlexGrid* grid, int row, int col, const std::vector<SpriteCell>& cells) {
  // IC is reset before painting as well as after, so a short ticket cannot show the tail of a
  // longer one. Cell k starts at x = 20k, the third ball at 40.
  BallPictures& pics = mainWindow()->pics;
  pics.IC.setPicture(pics.DEL_P.image());
  for (size_t k = 0; k < cells.size(); ++k) pics.paintCell(pics.IC, 20 * int(k), 0, cells[k]);
  grid->setCellPicture(row, col, pics.IC.image());
  pics.IC.setPicture(pics.DEL_P.image());
}

// The balls (LOTO) or tiles (Numbers) of a ticket of game `ballCnt`;
// nothing for a text that is no ticket of that game.
std::optional<std::vector<SpriteCell>> ticketCells(const QString& text, int ballCnt) {
  // The range is tested first because gameByBallCnt is called in the same condition. The text is
  // split into entries only once it has passed as a ticket of the game.
  if (ballCnt < 3 || ballCnt > 7 || !markcard::isTicketOf(gameByBallCnt(ballCnt), text)) return std::nullopt;
  std::vector<int> entries;
  markcard::ticketEntries(text, &entries);
  const bool digits = gameByBallCnt(ballCnt).isNumbers;
  std::vector<SpriteCell> cells;
  for (int v : entries) cells.push_back(digits ? sprite::digitCode(v) : sprite::ball(v));
  return cells;
}
}  // namespace

frmHISTRY::frmHISTRY() { buildControls(); }

frmHISTRY::~frmHISTRY() = default;

ImageBox* frmHISTRY::logo(int gameIndex) const {
  ImageBox* const logos[5] = {Image1, Image2, Image3, Image4, Image5};
  return gameIndex >= 0 && gameIndex < 5 ? logos[gameIndex] : nullptr;
}

// ---------------------------------------------------------------- controls

void frmHISTRY::buildControls() {
  setFixedWindow(kTitle, 5850, 7605);
  centerOnScreen();  // the main window's button places it beside itself
  setBackColor(kWindowBack);

  // The five games' logos share the top left corner; the load shows one.
  ImageBox** logos[5] = {&Image1, &Image2, &Image3, &Image4, &Image5};
  for (int g = 0; g < 5; ++g) {
    // Filling the members through their addresses is what lets logo() find them by game index
    // afterwards.
    auto* b = *logos[g] = new ImageBox(this);
    twips::place(b, 90, 150, 1215, 615);
    b->setFace([g](QPainter& p, const QRect& r, bool) { paintGameLogo(p, r, g, false); });
    b->setAccessibleName(QString::fromLatin1(gameByIndex(g).name));
    b->setVisible(false);
  }
  Image6 = pictureLabel(this, QStringLiteral("過去の予想履歴"), 1410, 210, 2775, 450);

  Check1 = new CheckButton(this);
  twips::place(Check1, 4245, 240, 405, 375);
  Check1->setFace([](QPainter& p, const QRect& r, bool down) { paintStackedWindows(p, r, down); });
  Check1->setToolTip(QStringLiteral("常に最前面に表示"));
  Check1->setValue(1);  // as designed, before its click is connected
  connect(Check1, &CheckButton::checkClick, this, &frmHISTRY::Check1_Click);

  Command1 = new PictureButton(this);
  twips::place(Command1, 4710, 90, 900, 690);
  Command1->setFace([](QPainter& p, const QRect& r, bool down) {
    paintCommandFace(p, r, QStringLiteral("閉じる"), down, FaceFigure::ExitSign);
  });
  Command1->setAccessibleName(QStringLiteral("閉じる"));
  connect(Command1, &PictureButton::commandClick, this, &frmHISTRY::Command1_Click);

  Image7 = pictureLabel(this, QStringLiteral("回数"), 450, kHeaderTop, 480, kHeaderHeight);
  // The places of game index 1 are only a start: layOutForGame moves both headers once a game is
  // known, and they stay here when none is.
  Image8 = pictureLabel(this, QStringLiteral("予想番号"), kLayouts[1].ticketHeaderLeft, kHeaderTop, 885, kHeaderHeight);
  Image9 = pictureLabel(this, QStringLiteral("日付"), kLayouts[1].dateHeaderLeft, kHeaderTop, 480, kHeaderHeight);

  VSF = new FlexGrid(this);
  twips::place(VSF, 210, 1140, 5400, 6315);
  VSF->setToolTip(QStringLiteral("選択しているナンバーズ・ロトの予想履歴"));
  VSF->setFixedRows(0);
  VSF->setFixedCols(1);
  VSF->setRows(0);
  VSF->setCols(ColDelete + 1);
  VSF->setRowHeightMin(315);
  VSF->setRowHeightAll(315);
  VSF->setColWidth(0, kFixedColWidth);
  VSF->setScrollBars(2);
  VSF->setGridBackColor(kListBack);
  VSF->setGridBackColorBkg(kListBack);
  VSF->setGridFont(uiFont(9, true));
  connect(VSF, &FlexGrid::cellClicked, this, &frmHISTRY::VSF_Click);
}

// ---------------------------------------------------------------- load

void frmHISTRY::Form_Load() {
  TOPMOST_ON(this);
  // The game is fixed here for as long as the list stands. BALL_CNT may change while the window is
  // open, which is why buyAgain compares the two again.
  listedBallCnt_ = validGame(BALL_CNT) ? BALL_CNT : 0;
  layOutForGame();
  fillList();
  for (int g = 0; g < 5; ++g) logo(g)->setVisible(listedBallCnt_ != 0 && g == gameIndexOf(listedBallCnt_));
}

void frmHISTRY::layOutForGame() {
  VSF->setColWidth(0, kFixedColWidth);
  VSF->setColWidth(ColDraw, 600);
  VSF->setColWidth(ColGame, 0);
  VSF->setColWidth(ColDate, 900);
  VSF->setColWidth(ColSpare, 0);
  VSF->setColWidth(ColBuyAgain, 615);
  VSF->setColWidth(ColDelete, 615);
  // With no game the ticket column keeps its width; the list stays empty then, since fillList asks
  // for no tickets.
  if (listedBallCnt_ == 0) return;
  const GameLayout& l = kLayouts[gameIndexOf(listedBallCnt_)];
  VSF->setColWidth(ColTicket, l.ticketWidth);
  twips::move(Image8, l.ticketHeaderLeft, kHeaderTop);
  twips::move(Image9, l.dateHeaderLeft, kHeaderTop);
}

void frmHISTRY::fillList() {
  std::vector<history::SavedRow> saved;
  QString error;
  // A failure to open or to read ends in an empty grid after the message, because the code below
  // runs in each case with `saved` empty.
  if (!history::open(cnn2, &error)) {
    MsgBox(this, QStringLiteral("購入履歴のファイルを開けません。\n%1").arg(error), MsgIcon::Exclamation, kTitle);
  } else if (listedBallCnt_ != 0 && !history::listTickets(cnn2, listedBallCnt_, &saved, &error)) {
    // Rows read before the failure are dropped, so a partial history is not shown as if it were
    // whole.
    saved.clear();
    MsgBox(this, QStringLiteral("購入履歴を読み込めませんでした。\n%1").arg(error), MsgIcon::Exclamation, kTitle);
  }

  VSF->setRedraw(false);
  VSF->clear();
  VSF->setRows(int(saved.size()));
  VSF->setCols(ColDelete + 1);
  for (int i = 0; i < int(saved.size()); ++i) {
    const history::SavedRow& s = saved[size_t(i)];
    VSF->setTextMatrix(i, ColDraw, numbers::numberText(s.draw));
    VSF->setTextMatrix(i, ColTicket, s.text);
    VSF->setTextMatrix(i, ColGame, numbers::numberText(s.game));
    VSF->setTextMatrix(i, ColDate, history::shownDate(s.date));
    // Must follow the texts: paintRow takes the ticket from the cell, not from `s`.
    paintRow(i);
  }
  VSF->setRedraw(true);
}

void frmHISTRY::paintRow(int row) {
  // A ticket that names no pictures of the game keeps its text alone.
  if (const auto cells = ticketCells(VSF->textMatrix(row, ColTicket), listedBallCnt_))
    paintCells(VSF, row, ColTicket, *cells);
  paintCells(VSF, row, ColBuyAgain, {sprite::buttonBuyAgain});
  paintCells(VSF, row, ColDelete, {sprite::buttonDelete});
}

// ---------------------------------------------------------------- small handlers

void frmHISTRY::Form_Unload() { cnn2.close(); }

void frmHISTRY::Check1_Click() { keepOnTopAsChecked(this, Check1->value()); }

void frmHISTRY::Command1_Click() { unload(UnloadMode::Code); }

// ---------------------------------------------------------------- the list's click

void frmHISTRY::VSF_Click() {
  // The grid's current cell tells what was clicked; the range test covers a click with no row
  // under it.
  const int row = VSF->row();
  if (row < 0 || row >= VSF->rows()) return;
  if (VSF->textMatrix(row, ColTicket).isEmpty()) return;
  if (VSF->col() == ColBuyAgain)
    buyAgain(row);
  else if (VSF->col() == ColDelete)
    deleteRow(row);
}

void frmHISTRY::buyAgain(int row) {
  const QString ticket = VSF->textMatrix(row, ColTicket);
  // A ticket goes into the purchase list only in its own game's format.
  const QString otherGame = QStringLiteral("別のゲームの予想番号は再購入できません。");
  // Tests run from the cheapest on, and nothing is loaded or changed until the game and the ticket
  // text have passed.
  if (BALL_CNT != listedBallCnt_) {
    MsgBox(this, otherGame, MsgIcon::Exclamation, kTitle);
    return;
  }
  // Used here only as a test of the text; the cells it returns are not needed.
  if (!ticketCells(ticket, listedBallCnt_)) {
    MsgBox(this, QStringLiteral("予想番号「%1」は再購入できません。").arg(ticket), MsgIcon::Exclamation, kTitle);
    return;
  }
  frmPRINT* print = windows::load<frmPRINT>();
  if (!print) return;
  // The mark-card window keeps the game it was loaded for, which can differ from BALL_CNT, so it
  // is asked as well.
  if (print->loadedBallCnt() != listedBallCnt_) {
    MsgBox(this, otherGame, MsgIcon::Exclamation, kTitle);
    return;
  }
  if (print->Y2->findRow(ticket, 1, 0) >= 0) return;  // bought already: nothing to do
  if (!print->appendPurchase(ticket)) {
    MsgBox(this, QStringLiteral("予想番号「%1」は再購入できません。").arg(ticket), MsgIcon::Exclamation, kTitle);
    return;
  }
  // Painted only after the ticket was really added. The mark is not stored: the next load paints
  // the plain button again.
  paintCells(VSF, row, ColBuyAgain, {sprite::buttonBuyAgainUsed});
  windows::show(Window::MarkCard);
}

void frmHISTRY::deleteRow(int row) {
  if (MsgBox(this, QStringLiteral("購入履歴を削除します。"), MsgButtons::OKCancel | MsgIcon::Exclamation,
             QStringLiteral("履歴データの削除")) != MsgAnswer::OK)
    return;
  // The draw number is turned back from the cell text, and together with the ticket text it tells
  // the database what to delete.
  const int draw = int(numbers::leadingNumber(VSF->textMatrix(row, ColDraw)));
  QString error;
  if (!history::deleteTicket(cnn2, draw, VSF->textMatrix(row, ColTicket), &error)) {
    MsgBox(this, QStringLiteral("購入履歴を削除できませんでした。\n%1").arg(error), MsgIcon::Exclamation, kTitle);
    return;
  }
  // The row goes only after the database delete succeeded, so a failed delete leaves it in view.
  VSF->removeItem(row);
}
