#pragma once

// The report component of the mark-card window: pages copied from the
// template sheets "LOTO", "Numbers" and "メモ" (mark_sheet_template.txt, a
// resource), filled with texts and pictures, then printed on a CUPS queue,
// shown in a print preview or written to a PDF file.
//
// Cells are addressed from 0 by CellAt and from 1 by CellByMarker; a cell may
// lie outside its sheet (a negative column lies left of the paper). Places are
// physical: on "LOTO" a cell is 15 twips square, on "Numbers" 15 twips wide
// and 45 high, both on an 83 x 160 mm card with no margins; "メモ" is an A4
// form with spreadsheet margins. What falls outside the paper (for the memo:
// outside its margins) is cut off. Rows of the memo that do not fit above its
// bottom margin go on to a further sheet of paper, broken between rows.
// The card goes to the printer as a page of 235 x 454 pt (Qt writes PDF pages
// in whole points) on paper named 82.91 x 160.17 mm, the size CUPS turns
// into that same page, so that nothing shifts or scales the marks.
//
// Nothing here ends the program or shows a message: PrintOut, Preview and
// printToPdf return false and leave the reason in lastError().

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

// The preview window Preview opens: `size` (pixels) as asked, but never
// narrower than its toolbar, so that every tool (page navigation, zoom,
// print) shows without an overflow menu.
std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(QPrinter* printer, QWidget* parent, QSize size);

class XlsReport : public QObject {
  Q_OBJECT

 public:
  struct Cell {
    int col = 0;  // sheet column and row, from 0
    int row = 0;
    bool valid = false;
  };

  explicit XlsReport(QObject* parent = nullptr);
  ~XlsReport() override;

  // A new report without pages: pages, title, file name and printer of an
  // earlier run are gone (the numeric settings stay as set).
  void BeginReport();
  // Appends a copy of the template sheet "LOTO", "Numbers" or "メモ", printed
  // `copies` times (a whole number as text; anything else prints it once).
  // Cell calls address this page until EndPage. An unknown sheet adds no page.
  void AddPage(const QString& sheet, const QString& copies = QStringLiteral("1"));
  void EndPage();

  // Column and row counted from 0; any values, also outside the sheet.
  // Invalid while no page is open.
  Cell CellAt(int col, int row);
  // The cell whose template text is `marker` ("**title"); invalid when the
  // sheet has no such marker.
  Cell CellByMarker(const QString& marker);
  // Row as decimal text and column, both counted from 1: row "3", column 2 is
  // B3. Invalid for a row that is not a number of at least 1 or a column below 1.
  Cell CellByMarker(const QString& rowText, int col);

  // The text of the cell, replacing an earlier value or the marker text (a
  // marker left unreplaced prints nothing).
  void SetValue(const Cell& cell, const QString& text);
  // The picture with its top-left corner on the cell's top-left corner, at
  // its own size: one pixel is 15 twips.
  void AddPicture(const Cell& cell, const QImage& picture);

  // The title is the print job's and the preview window's name; the file
  // name stands in for the job's name when there is no title.
  void ReportTitle(const QString& t);
  void ReportFileName(const QString& n);

  // Numeric settings of the report, kept as given; they change nothing in
  // the pages, the print job or the preview.
  int ReportSetting1 = 0, ReportSetting2 = 0, ReportSetting3 = 0, ReportSetting4 = 0,
      ReportSetting5 = 0, ReportSetting6 = 0, ReportSetting7 = 0, ReportSetting8 = 0;

  // kind 0: the CUPS queue named deviceName (exactly) gets the report's
  // print jobs and the preview's print command. The name is kept even when
  // no such printer exists (the result is then false, and PrintOut fails).
  // Without a selected printer the user's default printer is used.
  bool SelectPrinter(int kind, const QString& deviceName);
  // Every page to the printer, one print job, no preview.
  bool PrintOut();
  // A modal print preview of width x height pixels. With a preview hook set,
  // the pages go to the hook instead; under LUMARIX_TEST without a hook no
  // window opens (the pages are drawn and the call noted on stderr).
  bool Preview(int width, int height);

  // Sheets of paper the report prints (copies, and the further sheets of a
  // memo, included).
  int pageCount() const;
  // Every sheet of paper into a PDF file.
  bool printToPdf(const QString& path);
  // Sheet of paper `page` (from 0) drawn on white at `dpi`; null when there
  // is no such page.
  QImage renderPage(int page, int dpi) const;
  // Why the last PrintOut, Preview or printToPdf failed; "" after success.
  QString lastError() const;

  using PreviewHook = std::function<void(const QList<QImage>& pages, QSize size)>;
  // When set, Preview hands the pages (drawn at 96 dpi) and its size to the
  // hook instead of opening a window; an empty function removes it.
  static void setPreviewHook(PreviewHook hook);

 private:
  struct Report;
  struct PaperPage;
  QList<PaperPage> paperPages() const;
  bool paintPages(QPrinter& printer, const QList<PaperPage>& pages, QString* error) const;
  QString printerToUse() const;
  QString jobName() const;

  std::unique_ptr<Report> r_;
  QString error_;
};
