// The mark-card window's printing: the printer choices, the mark sheets (printed or previewed) and the memo.
#include "markcard/frm_print.h"

#include "app/quorv_bas.h"
#include "base/games.h"
#include "base/markcard.h"
#include "base/marksheet.h"
#include "platform/messagebox.h"

// ---------------------------------------------------------------- printers

void frmPRINT::Combo1_Click() { Put_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET"), Combo1->text()); }
void frmPRINT::Combo2_Click() { Put_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT"), Combo2->text()); }

// ---------------------------------------------------------------- printing

bool frmPRINT::printersSet() {
  // Both names must be set, even though a run uses only the mark-sheet one. The message is shown
  // here, so Command3_Click and Command9_Click just return on false.
  if (!Get_INI(QStringLiteral("PRINTER"), QStringLiteral("DEFAULT")).isEmpty() &&
      !Get_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET")).isEmpty())
    return true;
  MsgBox(this, QStringLiteral("プリンタ設定をして下さい。"), MsgButtons::OK);
  return false;
}

// Collects column 1 of the grid in row order. One ticket of another game refuses the whole run,
// and the list then still holds the rows before it, so use it only on true. A grid without tickets
// gives true and an empty list.
bool frmPRINT::ticketsToPrint(QStringList* tickets) {
  tickets->clear();
  for (int i = 0; i < Y2->rows(); ++i) {
    const QString t = Y2->textMatrix(i, 1);
    if (t.isEmpty()) continue;  // left by a reload of the window
    if (!markcard::isTicketOf(game(), t)) {
      MsgBox(this,
             QStringLiteral("%1番の予想番号「%2」は%3の予想番号ではないため印刷できません。")
                 .arg(Y2->textMatrix(i, 0), t, QString::fromLatin1(game().name)),
             MsgIcon::Exclamation, kTitle);
      return false;
    }
    *tickets << t;
  }
  return true;
}

// DIRECT_FLG is what REPORT_OUT reads to choose printing over the preview.
void frmPRINT::Command3_KeyDown(int& keyCode, int) {
  if (keyCode == keys::Key::Shift) DIRECT_FLG = TRUE_FLG;
}

// Each check that can stop the run comes before SEL_PRINTER, so a refused or cancelled run leaves
// the printer selection alone.
void frmPRINT::Command3_Click() {
  if (!printersSet()) return;
  if (!gameStillCurrent()) return;
  QStringList tickets;
  if (!ticketsToPrint(&tickets)) return;
  const GameInfo& g = game();
  const int n = int(tickets.size());
  if (n > marksheet::kLargeRun &&
      MsgBox(this, marksheet::largeRunText(g, n), MsgButtons::OKCancel | MsgIcon::Exclamation,
             QStringLiteral("大量印刷の確認")) != MsgAnswer::OK)
    return;
  // Marks that fall off the card cannot be printed: say which, and go on only on OK.
  QStringList lost;
  // -1 means that no option is chosen. printMarkSheets derives the same value again; keep the two
  // alike, or the marks checked here would not be the marks printed.
  const int buyType = Option1(0)->value() ? 0 : Option1(1)->value() ? 1 : Option1(2)->value() ? 2 : -1;
  for (int i = 0; i < n; ++i) {
    // Blocks count from 1 and start again on each sheet: if a sheet held 5 tickets, index 7 would
    // fall in block 3. This must agree with k in printMarkSheets.
    const int block = i % marksheet::kTicketsPerSheet + 1;
    const std::vector<marksheet::MarkPlace> marks = g.isNumbers ? marksheet::numbersMarks(g, tickets[i], block, buyType)
                                                                : marksheet::lotoMarks(g, tickets[i], block);
    QStringList off;
    for (const marksheet::MarkPlace& m : marks)
      if (!marksheet::onCard(g, m)) off << QString::number(m.number);
    if (!off.isEmpty()) lost << QStringLiteral("%1口目 (%2): %3").arg(i + 1).arg(tickets[i], off.join(QLatin1Char(',')));
  }
  // The first few named: a box as tall as the whole list would leave its
  // buttons below the screen.
  constexpr int kNamed = 10;
  if (lost.size() > kNamed) {
    // Counted before the list is cut: 13 affected tickets give ten named lines and a last one that
    // says 3 more.
    const qsizetype more = lost.size() - kNamed;
    lost.resize(kNamed);
    lost << QStringLiteral("ほか%1口").arg(more);
  }
  if (!lost.isEmpty() &&
      MsgBox(
          this,
          QStringLiteral("次の数字はマークカードの外にかかるため、正しくマークできません。\r\n%1\r\n\r\n印刷しますか。")
              .arg(lost.join(QStringLiteral("\r\n"))),
          MsgButtons::OKCancel | MsgIcon::Exclamation, kTitle) != MsgAnswer::OK)
    return;
  SEL_PRINTER(Get_INI(QStringLiteral("PRINTER"), QStringLiteral("MARKSHEET")));
  // Any other ball count prints nothing.
  switch (g.ballCnt) {
    case 7: PRINT_loto7(); break;
    case 6: PRINT_loto6(); break;
    case 5: PRINT_mini(); break;
    case 4: PRINT_n4(); break;
    case 3: PRINT_n3(); break;
    default: break;
  }
}

// Reads the grid again instead of taking the list that Command3_Click checked, and returns before
// BeginReport when there is nothing to print.
void frmPRINT::printMarkSheets() {
  QStringList tickets;
  if (!ticketsToPrint(&tickets) || tickets.isEmpty()) return;
  const GameInfo& g = game();
  XlsReport& r = *XlsReport1;
  // The five-ball game assigns its settings after BeginReport and leaves ReportSetting3 alone, so
  // merging the branches would change the sequence of calls.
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
  // One page per sheet. With 5 tickets to a sheet, 7 tickets would give s = 0 with blocks 1 to 5,
  // then s = 5 with blocks 1 and 2.
  for (int s = 0; s < tickets.size(); s += marksheet::kTicketsPerSheet) {
    r.AddPage(g.isNumbers ? QStringLiteral("Numbers") : QStringLiteral("LOTO"), QStringLiteral("1"));
    for (int k = 1; k <= marksheet::kTicketsPerSheet && s + k - 1 < tickets.size(); ++k) {
      const QString& t = tickets[s + k - 1];
      // Marks off the card are not filtered out here; Command3_Click has only asked about them.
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
  // Replaces the -2 that the Numbers branch set before BeginReport.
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
  // Reached by a failed print and a failed preview alike.
  if (!done)
    MsgBox(this, QStringLiteral("印刷できませんでした。\n%1").arg(r.lastError()), MsgIcon::Exclamation, kTitle);
}

// The memo goes to the preview whatever DIRECT_FLG holds, and takes its tickets straight from the
// grid without ticketsToPrint.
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
  // Tickets beyond kMemoTickets are left out without a message.
  for (int i = 0; i < Y2->rows() && written < marksheet::kMemoTickets; ++i) {
    const QString t = Y2->textMatrix(i, 1);
    if (t.isEmpty()) continue;  // left by a reload of the window
    // Only rows with a ticket use up a place: ticket, blank, ticket fill places 0 and 1, while the
    // number printed beside each is still that of its own grid row.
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
  if (!r.Preview(800, 700))
    MsgBox(this, QStringLiteral("印刷できませんでした。\n%1").arg(r.lastError()), MsgIcon::Exclamation, kTitle);
}
