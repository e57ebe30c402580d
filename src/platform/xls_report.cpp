#include "platform/xls_report.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLayout>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/printers.h"
#include "platform/ui_font.h"
#include "platform/windowservices.h"

namespace {

// Every length of a sheet is kept in twips, from the top-left corner of its
// cell A1.
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;
constexpr double kTwipsPerPixel = 15;
constexpr double kPixelsPerCharacter = 7;  // column widths are given in 1/256 of a character
constexpr double kTwipsPerPoint = 20;
constexpr double kTextPadding = 2 * kTwipsPerPixel;  // between a cell's side and its text
constexpr int kPreviewDpi = 96;
constexpr int kMaxCopies = 99;
constexpr int kMaxSpill = 256;  // cells a text may run over into
constexpr int kMaxSheetsPerPage = 100;  // sheets of paper one flowing page may fill

const QString kTemplateFile = QStringLiteral(":/platform/mark_sheet_template.txt");

// A block of cells, columns c0..c1 and rows r0..r1 (from 0, inclusive).
struct Range {
  int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
  bool contains(int c, int r) const { return c >= c0 && c <= c1 && r >= r0 && r <= r1; }
};

enum class HAlign { General, Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };

struct Sheet {
  QString name;
  QSizeF paperMm;   // the paper the sheet is made for
  QPageSize paper;  // the paper named to the printer
  QMarginsF margins;  // twips
  double colTwips = kTwipsPerPixel, rowTwips = kTwipsPerPixel;
  QMap<int, double> colWidths, rowHeights;  // the columns and rows of their own size
  Range printArea;  // what the sheet is laid out for; printing is cut at the paper, not here
  bool flow = false;
  double fontPt = 11;
  struct FontAt {
    Range range;
    double pt;
  };
  struct AlignAt {
    Range range;
    HAlign h;
    VAlign v;
  };
  struct FillAt {
    Range range;
    QColor colour;
    int every;
  };
  QList<FontAt> fonts;
  QList<AlignAt> aligns;
  QList<FillAt> fills;
  QMap<QString, QPoint> markers;  // text -> (column, row)

  QSizeF paperTwips() const { return paperMm * kTwipsPerMm; }

  double colLeft(int c) const {
    double x = c * colTwips;
    for (auto it = colWidths.cbegin(); it != colWidths.cend() && it.key() < c; ++it) x += it.value() - colTwips;
    return x;
  }
  double rowTop(int r) const {
    double y = r * rowTwips;
    for (auto it = rowHeights.cbegin(); it != rowHeights.cend() && it.key() < r; ++it) y += it.value() - rowTwips;
    return y;
  }
  QRectF cellRect(int c, int r) const {
    const double x = colLeft(c), y = rowTop(r);
    return QRectF(x, y, colLeft(c + 1) - x, rowTop(r + 1) - y);
  }
  double fontAt(int c, int r) const {
    double pt = fontPt;
    for (const FontAt& f : fonts)
      if (f.range.contains(c, r)) pt = f.pt;
    return pt;
  }
  std::pair<HAlign, VAlign> alignAt(int c, int r) const {
    std::pair<HAlign, VAlign> a{HAlign::General, VAlign::Bottom};
    for (const AlignAt& f : aligns)
      if (f.range.contains(c, r)) a = {f.h, f.v};
    return a;
  }
  QPageLayout layout() const {
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
};

// ---- reading the template ----

int columnIndex(QStringView letters) {
  int n = 0;
  for (QChar ch : letters) n = n * 26 + (ch.unicode() - 'A' + 1);
  return n - 1;
}

bool parseCell(const QString& text, QPoint* cell) {
  static const QRegularExpression re(QStringLiteral("^([A-Z]{1,3})([1-9][0-9]*)$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return false;
  *cell = QPoint(columnIndex(m.capturedView(1)), m.capturedView(2).toInt() - 1);
  return true;
}

bool parseRange(const QString& text, Range* range) {
  const QStringList ends = text.split(u':');
  QPoint a, b;
  if (ends.size() > 2 || !parseCell(ends.first(), &a) || !parseCell(ends.last(), &b)) return false;
  *range = Range{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
  return true;
}

// The paper of a card as the printer is told it. Qt writes the pages of the
// PDF it sends in whole points, and CUPS names paper in hundredths of a
// millimetre and prints on whole points; where page and paper differ, the
// printing system centres (or shrinks) the page on the paper and the marks
// move by up to half a point. So the paper is named by the smallest size in
// hundredths of a millimetre that comes to the page's whole points:
// 83 x 160 mm is the page 235 x 454 pt, on paper named 82.91 x 160.17 mm.
QPageSize customPaper(QSizeF mm) {
  constexpr double kPointsPerMm = 72 / 25.4;
  const double w = std::round(mm.width() * kPointsPerMm), h = std::round(mm.height() * kPointsPerMm);
  const QSizeF named(std::ceil(w / kPointsPerMm * 100) / 100, std::ceil(h / kPointsPerMm * 100) / 100);
  return QPageSize(named, QPageSize::Millimeter, QStringLiteral("%1 x %2 mm").arg(mm.width()).arg(mm.height()),
                   QPageSize::ExactMatch);
}

bool parseNumber(const QString& text, double* v) {
  bool ok = false;
  *v = text.toDouble(&ok);
  return ok && std::isfinite(*v) && *v >= 0;
}

// The sheets of the template text; on a line it cannot read, none and the
// reason in *error.
QList<Sheet> parseTemplate(const QString& text, QString* error) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QList<Sheet> sheets;
  const QStringList lines = text.split(u'\n');
  for (int n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList t = line.split(blanks);
    const QString& key = t[0];
    auto fail = [&] {
      *error = QStringLiteral("line %1: %2").arg(n + 1).arg(line);
      return QList<Sheet>();
    };
    if (key == u"sheet") {
      if (t.size() != 2) return fail();
      sheets.append(Sheet{});
      sheets.last().name = t[1];
      continue;
    }
    if (sheets.isEmpty()) return fail();
    Sheet& s = sheets.last();
    double a = 0, b = 0, c = 0, d = 0;
    Range range;
    QPoint cell;
    if (key == u"paper" && t.size() == 2 && t[1] == u"A4") {
      s.paper = QPageSize(QPageSize::A4);
      s.paperMm = s.paper.size(QPageSize::Millimeter);
    } else if (key == u"paper" && t.size() == 3 && parseNumber(t[1], &a) && parseNumber(t[2], &b) && a > 0 &&
               b > 0) {
      s.paperMm = QSizeF(a, b);
      s.paper = customPaper(s.paperMm);
    } else if (key == u"margins" && t.size() == 5 && parseNumber(t[1], &a) && parseNumber(t[2], &b) &&
               parseNumber(t[3], &c) && parseNumber(t[4], &d)) {
      s.margins = QMarginsF(a, b, c, d) * kTwipsPerInch;
    } else if (key == u"cell" && t.size() == 3 && parseNumber(t[1], &a) && parseNumber(t[2], &b) && a > 0 &&
               b > 0) {
      s.colTwips = a;
      s.rowTwips = b;
    } else if (key == u"column" && t.size() == 3 && parseCell(t[1] + u'1', &cell) && parseNumber(t[2], &a)) {
      s.colWidths[cell.x()] = a / 256 * kPixelsPerCharacter * kTwipsPerPixel;
    } else if (key == u"row" && t.size() == 3 && parseCell(u'A' + t[1], &cell) && parseNumber(t[2], &a)) {
      s.rowHeights[cell.y()] = a;
    } else if (key == u"print-area" && t.size() == 2 && parseRange(t[1], &range)) {
      s.printArea = range;
    } else if (key == u"flow" && t.size() == 1) {
      s.flow = true;
    } else if (key == u"font" && t.size() == 2 && parseNumber(t[1], &a) && a > 0) {
      s.fontPt = a;
    } else if (key == u"font" && t.size() == 3 && parseRange(t[1], &range) && parseNumber(t[2], &a) && a > 0) {
      s.fonts.append({range, a});
    } else if (key == u"marker" && t.size() == 3 && parseCell(t[1], &cell)) {
      s.markers.insert(t[2], cell);
    } else if (key == u"align" && (t.size() == 3 || t.size() == 4) && parseRange(t[1], &range)) {
      static const QMap<QString, HAlign> hs{{QStringLiteral("general"), HAlign::General},
                                            {QStringLiteral("left"), HAlign::Left},
                                            {QStringLiteral("centre"), HAlign::Centre},
                                            {QStringLiteral("right"), HAlign::Right}};
      static const QMap<QString, VAlign> vs{{QStringLiteral("top"), VAlign::Top},
                                            {QStringLiteral("centre"), VAlign::Centre},
                                            {QStringLiteral("bottom"), VAlign::Bottom}};
      if (!hs.contains(t[2]) || (t.size() == 4 && !vs.contains(t[3]))) return fail();
      s.aligns.append({range, hs[t[2]], t.size() == 4 ? vs[t[3]] : VAlign::Bottom});
    } else if (key == u"fill" && (t.size() == 3 || (t.size() == 5 && t[3] == u"every")) &&
               parseRange(t[1], &range)) {
      const QColor colour(u'#' + t[2]);
      const int every = t.size() == 5 ? t[4].toInt() : 1;
      if (!colour.isValid() || t[2].size() != 6 || every < 1) return fail();
      s.fills.append({range, colour, every});
    } else {
      return fail();
    }
  }
  for (const Sheet& s : sheets)
    if (!s.paper.isValid()) {
      *error = QStringLiteral("sheet %1 has no paper").arg(s.name);
      return {};
    }
  return sheets;
}

const QList<Sheet>& templateSheets() {
  static const QList<Sheet> sheets = [] {
    QFile f(kTemplateFile);
    if (!f.open(QIODevice::ReadOnly)) {
      qWarning("XlsReport: the template %s is missing", qPrintable(kTemplateFile));
      return QList<Sheet>();
    }
    QString error;
    const QList<Sheet> out = parseTemplate(QString::fromUtf8(f.readAll()), &error);
    if (!error.isEmpty()) qWarning("XlsReport: template %s, %s", qPrintable(kTemplateFile), qPrintable(error));
    return out;
  }();
  return sheets;
}

int sheetIndex(const QString& name) {
  const QList<Sheet>& sheets = templateSheets();
  for (int i = 0; i < sheets.size(); ++i)
    if (sheets[i].name == name) return i;
  return -1;
}

XlsReport::PreviewHook& previewHook() {
  static XlsReport::PreviewHook hook;
  return hook;
}

bool isNumberText(const QString& text) {
  bool ok = false;
  text.trimmed().toDouble(&ok);
  return ok;
}

// ---- the report ----

// A picture placed on a page, its top-left corner on the cell's.
struct PlacedPicture {
  int col, row;
  QImage image;
};

// A copy of a template sheet with what was put on it.
struct Page {
  int sheet = 0;
  int copies = 1;
  QMap<std::pair<int, int>, QString> values;  // (row, column) -> text
  QList<PlacedPicture> pictures;

  const Sheet& tmpl() const { return templateSheets()[sheet]; }
  bool empty(int c, int r) const { return values.value({r, c}).isEmpty(); }
  // The lowest row that holds something; -1 when none does.
  int lastRow() const {
    int last = -1;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      if (!it.value().isEmpty()) last = std::max(last, it.key().first);
    for (const PlacedPicture& p : pictures) last = std::max(last, p.row);
    return last;
  }
};

}  // namespace

struct XlsReport::Report {
  QList<Page> pages;
  int open = -1;  // the page that cell calls address
  QString title, fileName, printer;
};

// One sheet of paper: a copy of a page, showing the sheet's rows between
// top and bottom (twips from row 1's top).
struct XlsReport::PaperPage {
  int page = 0;
  double top = 0;
  double bottom = 0;
};

namespace {

// The rows of a flowing sheet that each sheet of paper shows: whole rows,
// as many as fit between the top and bottom margins, until the last row
// that holds something; at least one sheet of paper, and at most
// kMaxSheetsPerPage (rows further down are not printed).
QList<std::pair<double, double>> rowBands(const Sheet& s, int lastRow) {
  const double room = s.paperTwips().height() - s.margins.top() - s.margins.bottom();
  QList<std::pair<double, double>> bands;
  int first = 0;
  while (true) {
    int end = first + 1;  // a row taller than the room still gets a sheet of its own
    while (s.rowTop(end + 1) - s.rowTop(first) <= room) ++end;
    bands.append({s.rowTop(first), s.rowTop(end)});
    if (lastRow < end || bands.size() == kMaxSheetsPerPage) return bands;
    first = end;
  }
}

// Draws a text into its cell as a spreadsheet does: aligned within the cell,
// running over into empty neighbours when it is too wide and cut off at the
// first neighbour that holds something. A text that still does not fit is
// drawn narrower (the tickets of the memo are wider in our font than in the
// one the form was made for), never cut.
void paintText(QPainter& p, const Sheet& s, const Page& page, int c, int r, const QString& text) {
  QFont font = uiFont(s.fontAt(c, r));
  font.setPixelSize(qRound(s.fontAt(c, r) * kTwipsPerPoint));  // the painter counts in twips
  font.setHintingPreference(QFont::PreferNoHinting);
  auto [h, v] = s.alignAt(c, r);
  if (h == HAlign::General) h = isNumberText(text) ? HAlign::Right : HAlign::Left;
  const QRectF cell = s.cellRect(c, r);
  const double advance = QFontMetricsF(font).horizontalAdvance(text);
  const double need = advance + 2 * kTextPadding;
  QRectF shown = cell;
  int left = c - 1, right = c + 1;
  for (int n = 0; shown.width() < need && n < kMaxSpill; ++n) {
    if (h == HAlign::Left && page.empty(right, r)) {
      shown.setRight(s.colLeft(++right));
    } else if (h == HAlign::Right && page.empty(left, r)) {
      shown.setLeft(s.colLeft(left--));
    } else if (h == HAlign::Centre && page.empty(left, r) && page.empty(right, r)) {
      shown.setLeft(s.colLeft(left--));
      shown.setRight(s.colLeft(++right));
    } else {
      break;
    }
  }
  int flags = Qt::TextSingleLine | Qt::TextDontClip;
  flags |= v == VAlign::Top ? Qt::AlignTop : v == VAlign::Centre ? Qt::AlignVCenter : Qt::AlignBottom;
  p.save();
  p.setClipRect(shown, Qt::IntersectClip);
  p.setFont(font);
  p.setPen(Qt::black);
  const QRectF inner = shown.adjusted(kTextPadding, 0, -kTextPadding, 0);
  if (shown.width() < need && inner.width() > 0) {
    p.translate(inner.left(), 0);
    p.scale(inner.width() / advance, 1);
    p.drawText(QRectF(0, cell.top(), advance, cell.height()), flags | Qt::AlignLeft, text);
  } else {
    flags |= h == HAlign::Left ? Qt::AlignLeft : h == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
    p.drawText(cell.adjusted(kTextPadding, 0, -kTextPadding, 0), flags, text);
  }
  p.restore();
}

// One sheet of paper, the painter's origin on the paper's top-left corner,
// at dpiX x dpiY device pixels per inch.
void paintPaper(QPainter& p, const Page& page, double top, double bottom, double dpiX, double dpiY) {
  const Sheet& s = page.tmpl();
  p.save();
  p.scale(dpiX / kTwipsPerInch, dpiY / kTwipsPerInch);
  p.setClipRect(QRectF(QPointF(0, 0), s.paperTwips()).marginsRemoved(s.margins));
  p.translate(s.margins.left(), s.margins.top() - top);
  if (s.flow) {
    const double wide = 1e7;
    p.setClipRect(QRectF(-wide, top, 2 * wide, bottom - top), Qt::IntersectClip);
  }
  p.setRenderHint(QPainter::LosslessImageRendering);

  for (const Sheet::FillAt& f : s.fills) {
    for (int r = f.range.r0; r <= f.range.r1; r += f.every) {
      const double y0 = s.rowTop(r), y1 = s.rowTop(r + 1);
      if (y1 <= top || y0 >= bottom) continue;
      p.fillRect(QRectF(s.colLeft(f.range.c0), y0, s.colLeft(f.range.c1 + 1) - s.colLeft(f.range.c0), y1 - y0),
                 f.colour);
    }
  }
  for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
    const auto [r, c] = it.key();
    if (it.value().isEmpty() || s.rowTop(r + 1) <= top || s.rowTop(r) >= bottom) continue;
    paintText(p, s, page, c, r, it.value());
  }
  for (const PlacedPicture& pic : page.pictures) {
    const QRectF at(s.colLeft(pic.col), s.rowTop(pic.row), pic.image.width() * kTwipsPerPixel,
                    pic.image.height() * kTwipsPerPixel);
    if (at.bottom() <= top || at.top() >= bottom) continue;
    p.drawImage(at, pic.image);
  }
  p.restore();
}

}  // namespace

XlsReport::XlsReport(QObject* parent) : QObject(parent), r_(std::make_unique<Report>()) {}

XlsReport::~XlsReport() = default;

void XlsReport::BeginReport() {
  *r_ = Report{};
  error_.clear();
}

void XlsReport::AddPage(const QString& sheet, const QString& copies) {
  r_->open = -1;
  const int index = sheetIndex(sheet);
  if (index < 0) {
    qWarning("XlsReport: no template sheet \"%s\"", qPrintable(sheet));
    return;
  }
  bool ok = false;
  const int n = copies.trimmed().toInt(&ok);
  Page page;
  page.sheet = index;
  page.copies = ok ? std::clamp(n, 1, kMaxCopies) : 1;
  r_->pages.append(page);
  r_->open = int(r_->pages.size()) - 1;
}

void XlsReport::EndPage() { r_->open = -1; }

XlsReport::Cell XlsReport::CellAt(int col, int row) {
  if (r_->open < 0) return Cell{};
  return Cell{col, row, true};
}

XlsReport::Cell XlsReport::CellByMarker(const QString& marker) {
  if (r_->open < 0) return Cell{};
  const Sheet& s = r_->pages[r_->open].tmpl();
  const auto it = s.markers.constFind(marker);
  if (it == s.markers.cend()) return Cell{};
  return Cell{it->x(), it->y(), true};
}

XlsReport::Cell XlsReport::CellByMarker(const QString& rowText, int col) {
  if (r_->open < 0) return Cell{};
  bool ok = false;
  const int row = rowText.trimmed().toInt(&ok, 10);
  if (!ok || row < 1 || col < 1) return Cell{};
  return Cell{col - 1, row - 1, true};
}

void XlsReport::SetValue(const Cell& cell, const QString& text) {
  if (r_->open < 0 || !cell.valid) return;
  r_->pages[r_->open].values[{cell.row, cell.col}] = text;
}

void XlsReport::AddPicture(const Cell& cell, const QImage& picture) {
  if (r_->open < 0 || !cell.valid || picture.isNull()) return;
  r_->pages[r_->open].pictures.append({cell.col, cell.row, picture});
}

void XlsReport::ReportTitle(const QString& t) { r_->title = t; }

void XlsReport::ReportFileName(const QString& n) { r_->fileName = n; }

bool XlsReport::SelectPrinter(int kind, const QString& deviceName) {
  if (kind != 0) return false;
  r_->printer = deviceName;
  return !deviceName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(deviceName);
}

QList<XlsReport::PaperPage> XlsReport::paperPages() const {
  QList<PaperPage> out;
  for (int i = 0; i < r_->pages.size(); ++i) {
    const Page& page = r_->pages[i];
    const Sheet& s = page.tmpl();
    const QList<std::pair<double, double>> bands =
        s.flow ? rowBands(s, page.lastRow()) : QList<std::pair<double, double>>{{0, 1e9}};
    for (int k = 0; k < page.copies; ++k)
      for (const auto& [top, bottom] : bands) out.append(PaperPage{i, top, bottom});
  }
  return out;
}

int XlsReport::pageCount() const { return int(paperPages().size()); }

QString XlsReport::lastError() const { return error_; }

QString XlsReport::jobName() const {
  if (!r_->title.isEmpty()) return r_->title;
  if (!r_->fileName.isEmpty()) return r_->fileName;
  return QStringLiteral("Lumarix");
}

QString XlsReport::printerToUse() const {
  return r_->printer.isEmpty() ? printers::defaultPrinter() : r_->printer;
}

bool XlsReport::paintPages(QPrinter& printer, const QList<PaperPage>& pages, QString* error) const {
  if (pages.isEmpty()) {
    *error = QStringLiteral("印刷するページがありません。");
    return false;
  }
  printer.setFullPage(true);
  int sheet = r_->pages[pages.first().page].sheet;
  if (!printer.setPageLayout(templateSheets()[sheet].layout())) {
    *error = QStringLiteral("用紙の大きさを設定できません。");
    return false;
  }
  QPainter p;
  if (!p.begin(&printer)) {
    *error = QStringLiteral("印刷を始められません。");
    return false;
  }
  const double dpi = printer.resolution();
  for (int i = 0; i < pages.size(); ++i) {
    const Page& page = r_->pages[pages[i].page];
    if (i > 0) {
      // A page of another sheet changes the paper, where the printer allows it.
      if (page.sheet != sheet) printer.setPageLayout(page.tmpl().layout());
      sheet = page.sheet;
      if (!printer.newPage()) {
        p.end();
        *error = QStringLiteral("次のページを始められません。");
        return false;
      }
    }
    paintPaper(p, page, pages[i].top, pages[i].bottom, dpi, dpi);
  }
  if (!p.end()) {
    *error = QStringLiteral("印刷を終えられません。");
    return false;
  }
  return true;
}

bool XlsReport::PrintOut() {
  error_.clear();
  const QList<PaperPage> pages = paperPages();
  if (pages.isEmpty()) {
    error_ = QStringLiteral("印刷するページがありません。");
    return false;
  }
  const QString name = printerToUse();
  if (name.isEmpty()) {
    error_ = QStringLiteral("プリンタが選ばれていません。");
    return false;
  }
  if (!QPrinterInfo::availablePrinterNames().contains(name)) {
    error_ = QStringLiteral("プリンタ「%1」が見つかりません。").arg(name);
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(name);
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != name) {
    error_ = QStringLiteral("プリンタ「%1」を使えません。").arg(name);
    return false;
  }
  printer.setDocName(jobName());
  QString why;
  if (!paintPages(printer, pages, &why)) {
    error_ = QStringLiteral("プリンタ「%1」: %2").arg(name, why);
    return false;
  }
  return true;
}

bool XlsReport::printToPdf(const QString& path) {
  error_.clear();
  const QList<PaperPage> pages = paperPages();
  if (pages.isEmpty()) {
    error_ = QStringLiteral("印刷するページがありません。");
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setDocName(jobName());
  QString why;
  if (!paintPages(printer, pages, &why)) {
    error_ = QStringLiteral("ファイル「%1」: %2").arg(path, why);
    return false;
  }
  return true;
}

QImage XlsReport::renderPage(int page, int dpi) const {
  const QList<PaperPage> pages = paperPages();
  if (page < 0 || page >= pages.size() || dpi <= 0) return QImage();
  const Page& p = r_->pages[pages[page].page];
  const QSizeF size = p.tmpl().paperTwips() * dpi / kTwipsPerInch;
  QImage img(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
  if (img.isNull()) return img;
  img.setDotsPerMeterX(qRound(dpi / 0.0254));
  img.setDotsPerMeterY(qRound(dpi / 0.0254));
  img.fill(Qt::white);
  QPainter painter(&img);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paintPaper(painter, p, pages[page].top, pages[page].bottom, dpi, dpi);
  return img;
}

bool XlsReport::Preview(int width, int height) {
  error_.clear();
  const QList<PaperPage> pages = paperPages();
  if (pages.isEmpty()) {
    error_ = QStringLiteral("表示するページがありません。");
    return false;
  }
  const bool windows = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (previewHook() || !windows || qEnvironmentVariableIsSet("LUMARIX_TEST")) {
    QList<QImage> images;
    for (int i = 0; i < pages.size(); ++i) images.append(renderPage(i, kPreviewDpi));
    if (previewHook()) {
      previewHook()(images, QSize(width, height));
    } else if (windows) {
      // Tests never wait for a person: no window opens.
      std::fprintf(stderr, "Preview [%s] %d pages (%d x %d)\n", qPrintable(jobName()), int(images.size()),
                   width, height);
    } else {
      error_ = QStringLiteral("プレビューを表示できません。");
      return false;
    }
    return true;
  }

  QPrinter printer(QPrinter::HighResolution);
  const QString name = printerToUse();
  if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name)) printer.setPrinterName(name);
  printer.setDocName(jobName());
  const std::unique_ptr<QPrintPreviewDialog> dialog =
      makePreviewDialog(&printer, qobject_cast<QWidget*>(parent()), QSize(width, height));
  dialog->setWindowTitle(jobName());
  // A modal window as a message box is: above every window of the program,
  // also those kept on top (the mark-card window's own past-predictions
  // window, the entry window), which would otherwise cover it and take no
  // clicks; brought back when minimised; and when it closes, the window
  // that asked has the focus again.
  windowservices::keepModalBoxInSight();
  windowservices::standAboveEveryWindow(dialog.get());
  connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(), [this, &pages](QPrinter* target) {
    QString why;
    if (!paintPages(*target, pages, &why)) error_ = why;
  });
  dialog->exec();
  return error_.isEmpty();
}

std::unique_ptr<QPrintPreviewDialog> makePreviewDialog(QPrinter* printer, QWidget* parent, QSize size) {
  auto dialog = std::make_unique<QPrintPreviewDialog>(printer, parent);
  if (size.width() <= 0 || size.height() <= 0) return dialog;
  int width = size.width();
  if (const QToolBar* tools = dialog->findChild<QToolBar*>()) {
    // The toolbar's own width hint lays every tool side by side; the
    // dialog's margins come on top of it.
    const int margins = dialog->layout() ? dialog->layout()->contentsMargins().left() +
                                               dialog->layout()->contentsMargins().right()
                                         : 0;
    width = std::max(width, tools->sizeHint().width() + margins);
  }
  dialog->resize(width, size.height());
  return dialog;
}

void XlsReport::setPreviewHook(PreviewHook hook) { previewHook() = std::move(hook); }
