// The mark-card window's lists: combinations, purchase list and saved chosen numbers, their rows and their saving.
#include "markcard/frm_print.h"

#include <QDateTime>
#include <algorithm>
#include <climits>
#include <optional>

#include "app/quorv_bas.h"
#include "base/games.h"
#include "base/history_db.h"
#include "base/markcard.h"
#include "base/numbers.h"
#include "base/sprite_cells.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"

namespace {

// The sprite cell of a chosen number or ticket entry v.
SpriteCell entryCell(const GameInfo& game, int v) {
  // A Numbers entry is a code that stands for a digit, not a ball number, so it needs its own
  // sprite cells; Y2_Click turns such a code back into its digit.
  return game.isNumbers ? sprite::digitCode(v) : sprite::ball(v);
}
}  // namespace

// ---------------------------------------------------------------- helpers

void frmPRINT::paintEntries(FlexGrid* grid, int row, int col, const QString& text, int count) {
  BallPictures& pics = mainWindow()->pics;
  std::vector<int> entries;
  markcard::ticketEntries(text, &entries);  // a damaged text shows what it can
  // IC is one drawing buffer shared by the painting helpers, so it is emptied before drawing and
  // again once the image is taken. Otherwise pieces of an earlier ticket would show in this cell.
  pics.IC.clear();
  // The position j fixes the place, 20 units per entry, so the third entry starts at 40. An entry
  // the game does not hold leaves a gap there and the later ones do not move up. Neither a short
  // text nor a text longer than count runs past its end.
  for (int j = 0; j < count && j < int(entries.size()); ++j)
    if (markcard::holdsEntry(game(), entries[size_t(j)])) pics.paintCell(pics.IC, 20 * j, 0, entryCell(game(), entries[size_t(j)]));
  grid->setCellPicture(row, col, pics.IC.image());
  pics.IC.clear();
}

// Copies a 40 by 20 button, starting at sx, sy in the sprite sheet, into one grid cell. It changes
// the picture only; a caller that changes a row's adopted state must also write the "1" or "0" in
// column 2 of Y1.
void frmPRINT::paintButton(FlexGrid* grid, int row, int col, int sx, int sy) {
  BallPictures& pics = mainWindow()->pics;
  pics.IC.clear();
  pics.paintCell(pics.IC, 0, 0, sx, sy, 40, 20);
  grid->setCellPicture(row, col, pics.IC.image());
  pics.IC.clear();
}

// ---------------------------------------------------------------- combinations

void frmPRINT::Get_KUMIAWASE() {
  // Rebuilds Y1 from nothing. Column 0 takes the running number, column 1 the ticket text, which
  // is also the key used to match rows with Y2, and column 2 the adopted mark.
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
  // The running numbers in one size from 1 to the last, however many.
  Y1->setColFitNumbers(0, true);
  std::vector<int> chosen;
  // The flag holds for one run: it is cleared as soon as it is read, so the next call goes back to
  // the cells of S1. The highlighted numbers are collected in ascending order, with the index in
  // SEL_FLG being the number itself.
  if (SEL_ONLY_FLG != 0) {
    SEL_ONLY_FLG = FALSE_FLG;
    for (int m = 1; m <= 43; ++m)
      if (SEL_FLG[size_t(m)] == 1) chosen.push_back(m);
  } else {
    for (int c = 0; c < 20; ++c) {
      // Blank cells and cells without a whole number are passed over, so gaps in S1 do no harm.
      const std::optional<int> v = drawrows::wholeNumber(S1->textMatrix(0, c));
      if (v) chosen.push_back(*v);
    }
  }
  // With fewer numbers than a ticket needs there is no combination. Y1 was already emptied above,
  // so it stays at zero rows, and redrawing must be switched on again before leaving.
  if (int(chosen.size()) < k) {
    MsgBox(this, QStringLiteral("選択数字が少ないです。"), MsgIcon::Exclamation);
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
  // Only the texts are filled in so far; the pictures are painted for the rows in view, which
  // keeps a long list quick to build.
  DRAW_ROWS_Y1(Y1->topRow());
}

// Runs the combinations over the highlighted numbers instead of all the numbers in S1, by raising
// the flag that Get_KUMIAWASE consumes.
void frmPRINT::Command2_Click() {
  SEL_ONLY_FLG = TRUE_FLG;
  Get_KUMIAWASE();
}

// Paints rows from top down to the last one in view. Near the end of the list it first removes the
// pictures of two rows at the edges of the view: with 40 rows and top 29, rows 28 and 39. That
// comes before the painting loop, so a row still in view gets its pictures back.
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
  // The adopted mark is "1" after adoption and "0" after the ticket was taken off the purchase
  // list. A newly built row has no mark yet and shows the normal adopt button.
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
  // The old row count is the index of the new row, so its running number is one higher: the first
  // ticket goes to row 0 and shows 1.
  const int n = Y2->rows();
  Y2->setRows(n + 1);
  Y2->setColWidth(1, 300 * g.ballCnt + 30);
  Y2->setTextMatrix(n, 0, numbers::numberText(n + 1));
  Y2->setTextMatrix(n, 1, text);
  // The text must be in column 1 by now, because drawRowY2 reads the ticket back from that cell.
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

// The duplicate and validity checks come before any change, so a refused row leaves both lists as
// they were. On success the button picture and the mark in Y1 change together, since drawRowY1
// later repaints the button from the mark.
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

// Works as DRAW_ROWS_Y1 does, with the purchase list's shorter view: with 20 rows and top 15, row
// 14 loses its three pictures. The ticket text stays in its cell, so the row can be painted again.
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
    // The ticket may not be among the present combinations, as Y1 can have been rebuilt since it
    // was adopted. When it is, its button and mark are reset so that it can be adopted again.
    const int r1 = Y1->findRow(t, 1, 0);
    if (r1 >= 0) {
      paintButton(Y1, r1, 2, sprite::buttonAdopt.x, sprite::buttonAdopt.y);
      Y1->setTextMatrix(r1, 2, QStringLiteral("0"));
    }
    Y2->removeItem(r);
    // The running numbers must stay 1 to the last without a gap, so they are all rewritten after a
    // removal.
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
    // A damaged or too short ticket ends the click here, before anything in the main window has
    // been changed.
    if (!markcard::ticketEntries(Y2->textMatrix(r, 1), &entries) || int(entries.size()) < g.ballCnt) return;
    frmMAIN* m = mainWindow();
    m->Option1(g.index)->setValue(true);
    m->clearSearchBoxes();
    m->showEveryDraw();
    for (int i = 0; i < g.ballCnt; ++i) {
      const int e = entries[size_t(i)];
      // A Numbers code becomes its digit by (e - 1) % 10: code 1 gives 0, code 10 gives 9 and code
      // 14 gives 3. Ball numbers go in unchanged.
      m->Text1(i)->setText(numbers::numberText(g.isNumbers ? (e - 1) % 10 : e));
      m->leaveSearchBox(i);
    }
    m->show();
    m->Command8->setFocus();
  }
}

void frmPRINT::Image19_Click() {
  if (Y2->rows() < 1) return;
  if (MsgBox(this, QStringLiteral("予想を全て削除します。"), MsgButtons::YesNo | MsgIcon::Exclamation,
             QStringLiteral("予想全部削除")) != MsgAnswer::Yes)
    return;
  Y2->setRows(0);
  Label3->setCaption(QStringLiteral("0"));
  if (Y1->rows() < 1) return;
  Y1->setRedraw(false);
  // The adopt button is the same for every row, so its picture is made once and reused rather than
  // painted again for each combination.
  const Picture blue = [this] {
    BallPictures& pics = mainWindow()->pics;
    pics.IC.clear();
    pics.paintCell(pics.IC, 0, 0, sprite::buttonAdopt);
    const Picture p = pics.IC.image();
    pics.IC.clear();
    return p;
  }();
  // With the purchase list empty no combination counts as adopted, so every row of Y1 gets its
  // button and mark reset, in view or not.
  for (int i = 0; i < Y1->rows(); ++i) {
    Y1->setCellPicture(i, 2, blue);
    Y1->setTextMatrix(i, 2, QStringLiteral("0"));
  }
  Y1->setRedraw(true);
}

void frmPRINT::Image18_Click() {
  if (Y1->rows() < 1) return;
  if (!gameStillCurrent()) return;
  // The limit counts the rows looked at, not the tickets added: rows passed over as duplicates use
  // it up too.
  const int last = std::min(Y1->rows() - 1, markcard::kBulkRows - 1);
  // False only for a game that is not Numbers and whose ballCnt is not 5. There the new rows out
  // of view get no pictures in this loop and rely on DRAW_ROWS_Y2 to paint them once they are in
  // view.
  const bool drawOffScreen = !game().isNumbers && game().ballCnt != 5 ? false : true;
  Y2->setRedraw(false);
  for (int r = 0; r <= last; ++r) {
    const QString t = Y1->textMatrix(r, 1);
    // Comparing with Y2 on every pass also catches a ticket that an earlier pass of this loop has
    // just added.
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
  if (MsgBox(this, notice, MsgButtons::OKCancel | MsgIcon::Information) != MsgAnswer::OK) return;
  Y2->setRedraw(false);
  // Each draw is independent and a repeated or already listed ticket is skipped, not drawn again,
  // so fewer tickets than draws may be added.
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

// ---------------------------------------------------------------- saving and saved lists

bool frmPRINT::openHistory() {
  QString error;
  if (history::open(cnn2, &error)) return true;
  MsgBox(this, QStringLiteral("予想履歴データベースを開けません。\n%1").arg(error), MsgIcon::Exclamation, kTitle);
  return false;
}

// Reads the draw number back from the caption of Label4, so that label must be set before a save.
// Anything that is not a whole number of at least 1 yields nullopt, after a message that depends
// on whether a next number can exist at all: none follows INT_MAX.
std::optional<int> frmPRINT::drawToSaveFor() {
  const std::optional<int> draw = drawrows::wholeNumber(Label4->caption());
  if (draw && *draw >= 1) return draw;
  if (lastDrawIsLargest_)
    MsgBox(this, QStringLiteral("第%1回の次の回数はないため保存できません。").arg(INT_MAX), MsgIcon::Exclamation,
           kTitle);
  else
    MsgBox(this, QStringLiteral("次回の回数がわからないため保存できません。"), MsgIcon::Exclamation, kTitle);
  return std::nullopt;
}

bool frmPRINT::savePurchaseList() {
  // An empty list has nothing to lose, so it counts as saved and the caller may go on.
  if (Y2->rows() < 1) return true;
  if (!gameStillCurrent()) return false;
  const std::optional<int> draw = drawToSaveFor();
  if (!draw) return false;
  if (!openHistory()) return false;
  QStringList tickets;
  for (int i = 0; i < Y2->rows(); ++i) tickets << Y2->textMatrix(i, 1);
  QString error;
  const bool saved = history::saveTickets(cnn2, *draw, loadedBallCnt_, tickets, QDateTime::currentDateTime(), &error);
  // The database is opened for this one command and closed before any message appears, whether or
  // not the save worked, so it is not held open while the user reads.
  cnn2.close();
  if (!saved) {
    MsgBox(this, QStringLiteral("予想番号を保存できませんでした。\n%1").arg(error), MsgIcon::Exclamation, kTitle);
    return false;
  }
  MsgBox(this, QStringLiteral("第%1回の予想番号を登録しました。").arg(Label4->caption()), MsgButtons::OK);
  return true;
}

void frmPRINT::Command5_Click() { savePurchaseList(); }

void frmPRINT::Command7_Click() {
  if (S1->textMatrix(0, 0).isEmpty()) return;
  if (!gameStillCurrent()) return;
  QStringList entries;
  // The list ends at the first blank cell, so the cells 5, 12, 33, blank are saved as "5,12,33".
  for (int i = 0; i < 20 && !S1->textMatrix(0, i).isEmpty(); ++i) entries << S1->textMatrix(0, i);
  const std::optional<int> draw = drawToSaveFor();
  if (!draw) return;
  if (!openHistory()) return;
  QString error;
  const bool saved = history::saveChosen(cnn2, *draw, loadedBallCnt_, entries.join(QLatin1Char(',')),
                                         QDateTime::currentDateTime(), &error);
  cnn2.close();
  if (!saved) {
    MsgBox(this, QStringLiteral("選択番号を保存できませんでした。\n%1").arg(error), MsgIcon::Exclamation, kTitle);
    return;
  }
  MsgBox(this, QStringLiteral("第%1回の予想選択番号を登録しました。").arg(Label4->caption()), MsgButtons::OK);
  if (!S2->isHidden()) {
    // The panel is open, so a plain call would hide it. The flag makes Command8_Click read the
    // list again and show the new entry.
    RELOAD_FLG = TRUE_FLG;
    Command8_Click();
  }
}

// Toggles the saved lists panel: an open panel is hidden unless RELOAD_FLG asks for a fresh
// reading. The flag is cleared on every way out, failures included, so that the next click toggles
// again. After a failed reading the panel keeps its former rows.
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
    MsgBox(this, QStringLiteral("保存した選択番号を読み込めませんでした。\n%1").arg(error), MsgIcon::Exclamation,
           kTitle);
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
  // Rows below 16 are painted even when not reported as visible; later rows only while in view.
  // The check at the end of the loop stops at the first row out of view that is 15 or more below
  // top.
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
    // Hands the saved list to the loading code through KAKUTEI_NUM. The slots up to
    // kHandOverEntries that have no number get 99 as filler, and further entries are cut off.
    QStringList entries = S2->textMatrix(r, 1).split(QLatin1Char(','));
    if (entries.size() > markcard::kHandOverEntries) entries = entries.mid(0, markcard::kHandOverEntries);
    for (int k = 0; k < markcard::kHandOverEntries; ++k)
      KAKUTEI_NUM[size_t(k)] = k < entries.size() ? QVariant(entries[k]) : QVariant(99);
    S2->setVisible(false);
    // Must be set before Form_Load runs, or the load would choose its source by FROM_MAIN and
    // could pass over the list just handed over.
    takeSavedList_ = true;
    Form_Load();
  } else if (S2->col() == 3) {
    const QString n = S2->textMatrix(r, 0), t = S2->textMatrix(r, 1);
    if (MsgBox(this, QStringLiteral("第%1回の予想選択番号を削除しますか。").arg(n),
               MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("予想削除")) != MsgAnswer::Yes)
      return;
    if (!openHistory()) return;
    QString error;
    // The saved list is identified by the game, its draw number and its text, since one draw can
    // have several lists.
    const bool deleted = history::deleteChosen(cnn2, loadedBallCnt_, drawrows::wholeNumber(n).value_or(0), t, &error);
    cnn2.close();
    if (!deleted) {
      MsgBox(this, QStringLiteral("選択番号を削除できませんでした。\n%1").arg(error), MsgIcon::Exclamation, kTitle);
      return;
    }
    if (!S2->isHidden()) {
      RELOAD_FLG = TRUE_FLG;
      Command8_Click();
    }
  }
}
