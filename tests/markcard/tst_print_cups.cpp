// The mark-card window printing through the private CUPS server: mark
// sheets onto a PDF queue read back, the default printer switched and put
// back, the memo's preview, and marks that fall off the card.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/draw_list.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/xls_report.h"
#include "fixture.h"
#include "pdfcheck.h"
#include "private_cups.h"
#include "testsupport.h"

namespace {
constexpr char kMark[] = "Lumarix-Mark";
constexpr char kNormal[] = "LumarixPDF1";
constexpr int kDpi = 600;

QMap<int, QList<QList<int>>> draws() {
  return {{0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
          {1, {{1, 1, 2, 3, 4, 5, 6, 7}}},
          {2, {{1, 1, 2, 3, 4, 5, 6}}},
          {3, {{1, 1, 2, 3, 4}}},
          {4, {{1, 1, 2, 3}}}};
}

}  // namespace

class TestPrintCups : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;
  std::unique_ptr<testsupport::DefaultPrinterKept> printerKept_;
  MsgAnswer answer_ = MsgAnswer::OK;

  frmPRINT* open(int game, const QStringList& entries) {
    if (!testsupport::startMainOn(dbPath_, draws(), game, QDate(2026, 12, 17))) return nullptr;
    for (int i = 0; i < 42; ++i) KAKUTEI_NUM[size_t(i)] = i < entries.size() ? QVariant(entries[i]) : QVariant(99);
    Put_INI("PRINTER", "MARKSHEET", kMark);
    Put_INI("PRINTER", "DEFAULT", kNormal);
    printers::setDefaultPrinter(kNormal);
    return windows::load<frmPRINT>();
  }

  // Every combination row into the purchase list.
  static void adoptAll(frmPRINT* w) {
    for (int r = 0; r < w->Y1->rows(); ++r) {
      w->Y1->setRow(r);
      w->Y1->setCol(2);
      w->Y1_Click();
    }
  }

  // The printed PDF of one Command3 click that prints at once.
  QString printDirect(frmPRINT* w) {
    const int last = pdfcheck::lastJobId();
    int shift = int(keys::Key::Shift);
    w->Command3_KeyDown(shift, 1);
    w->Command3_Click();
    return pdfcheck::waitForJobPdf(last);
  }

 private slots:
  void initTestCase() {
    SKIP_WITHOUT_PRIVATE_CUPS();
    printerKept_ = std::make_unique<testsupport::DefaultPrinterKept>();
    dbPath_ = testsupport::useDataFolder(dir_.path());
  }
  void cleanupTestCase() { printerKept_.reset(); }
  void setUp() override {
    answer_ = MsgAnswer::OK;
    windows::provide<frmMAIN>();
    windows::provide<frmPRINT>();
    MsgBoxService::setResponder([this](const MsgBoxCall&) { return answer_; });
  }

  // LOTO7 1..7: the first ticket's marks from x 59.53 mm leftwards, y 43.92 mm.
  void loto7SheetOnTheMarkPrinter() {
    frmPRINT* w = open(0, {"1", "2", "3", "4", "5", "6", "7"});
    QVERIFY(w);
    adoptAll(w);
    QCOMPARE(w->Y2->rows(), 1);
    const QString pdf = printDirect(w);
    QVERIFY2(!pdf.isEmpty(), "no PDF from the mark-sheet queue");
    QCOMPARE(printers::defaultPrinter(), QString::fromLatin1(kMark));
    const pdfcheck::Info info = pdfcheck::info(pdf);
    QCOMPARE(info.pages, 1);
    QVERIFY2(qAbs(info.pageMm.width() - 83.0) < 0.5 && qAbs(info.pageMm.height() - 160.0) < 0.5,
             qPrintable(QStringLiteral("page %1 x %2 mm").arg(info.pageMm.width()).arg(info.pageMm.height())));
    const QVector<QRectF> marks = pdfcheck::marks(pdfcheck::render(pdf, 1, kDpi), kDpi);
    QCOMPARE(marks.size(), 7);
    const double xs[7] = {59.53, 52.92, 46.30, 39.69, 33.07, 26.46, 19.84};
    for (double x : xs) {
      const bool found = std::any_of(marks.begin(), marks.end(), [x](const QRectF& m) {
        return qAbs(m.left() - x) < 0.1 && qAbs(m.top() - 43.92) < 0.1;
      });
      QVERIFY2(found, qPrintable(QStringLiteral("no mark at x %1 mm").arg(x)));
    }
    // Closing the window puts the normal printer back.
    w->unloadWithoutAsking();
    QCOMPARE(printers::defaultPrinter(), QString::fromLatin1(kNormal));
  }

  // Numbers4 1,12,23,34 with the box buy type: digits 0, 1, 2, 3 in their
  // rows of block 1 and the buy mark at column 150.
  void numbers4Sheet() {
    frmPRINT* w = open(3, {"1", "12", "23", "34"});
    QVERIFY(w);
    adoptAll(w);
    const QString pdf = printDirect(w);
    QVERIFY(!pdf.isEmpty());
    const QVector<QRectF> marks = pdfcheck::marks(pdfcheck::render(pdf, 1, kDpi), kDpi);
    QCOMPARE(marks.size(), 5);
    const double cell = 25.4 / 96;
    const QPointF expected[5] = {{225 * cell, 49 * 3 * cell}, {200 * cell, 54 * 3 * cell}, {175 * cell, 59 * 3 * cell},
                                 {150 * cell, 64 * 3 * cell}, {150 * cell, 69 * 3 * cell}};
    for (const QPointF& e : expected) {
      const bool found = std::any_of(marks.begin(), marks.end(), [e](const QRectF& m) {
        return qAbs(m.left() - e.x()) < 0.1 && qAbs(m.top() - e.y()) < 0.1;
      });
      QVERIFY2(found, qPrintable(QStringLiteral("no mark at %1, %2 mm").arg(e.x()).arg(e.y())));
    }
  }

  // A fifth LOTO7 ticket with 31..37 reaches past the card: the warning
  // names them; Cancel prints nothing, OK prints with those marks clipped.
  void marksOffTheCardAreAnnounced() {
    frmPRINT* w = open(0, {"1", "2", "3", "4", "31", "32", "33", "34", "35", "36", "37"});
    QVERIFY(w);
    // Rows 0..3, then the last combination: 31..37 as the fifth ticket.
    for (int r : {0, 1, 2, 3, w->Y1->rows() - 1}) {
      w->Y1->setRow(r);
      w->Y1->setCol(2);
      w->Y1_Click();
    }
    QCOMPARE(w->Y2->textMatrix(4, 1), QStringLiteral("31,32,33,34,35,36,37"));
    answer_ = MsgAnswer::Cancel;
    const int last = pdfcheck::lastJobId();
    int shift = int(keys::Key::Shift);
    w->Command3_KeyDown(shift, 1);
    w->Command3_Click();
    QVERIFY(MsgBoxService::calls().last().prompt.contains(QStringLiteral("5口目")));
    QVERIFY(MsgBoxService::calls().last().prompt.contains(QStringLiteral("31,32,33,34,35,36,37")));
    QCOMPARE(pdfcheck::lastJobId(), last);  // no job was handed to the server
    answer_ = MsgAnswer::OK;
    const QString pdf = printDirect(w);
    QVERIFY(!pdf.isEmpty());
    const QVector<QRectF> marks = pdfcheck::marks(pdfcheck::render(pdf, 1, kDpi), kDpi);
    // Blocks 1..4 hold 28 marks in place; none of block 5 lies wholly on the card.
    int whole = 0;
    for (const QRectF& m : marks)
      if (m.bottom() < 159.9 && qAbs(m.height() - 5 * 25.4 / 96) < 0.1) ++whole;
    QCOMPARE(whole, 28);
  }

  // The memo opens its preview (captured here) on the mark-sheet printer.
  void memoPreview() {
    frmPRINT* w = open(1, {"1", "2", "3", "4", "5", "6", "7"});
    QVERIFY(w);
    adoptAll(w);
    QList<QImage> pages;
    QSize size;
    XlsReport::setPreviewHook([&](const QList<QImage>& p, QSize s) {
      pages = p;
      size = s;
    });
    w->Command9_Click();
    XlsReport::setPreviewHook(nullptr);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(size, QSize(800, 700));
    QCOMPARE(printers::defaultPrinter(), QString::fromLatin1(kMark));
    // Without the settings, nothing is printed.
    Put_INI("PRINTER", "DEFAULT", "");
    w->Command9_Click();
    QCOMPARE(MsgBoxService::calls().last().prompt, QStringLiteral("プリンタ設定をして下さい。"));
  }

  // The program's end closes the window, which puts the normal printer back.
  void programEndRestoresTheDefaultPrinter() {
    frmPRINT* w = open(2, {"1", "2", "3", "4", "5"});
    QVERIFY(w);
    adoptAll(w);
    QVERIFY(!printDirect(w).isEmpty());
    QCOMPARE(printers::defaultPrinter(), QString::fromLatin1(kMark));
    answer_ = MsgAnswer::No;  // the offer to save
    QVERIFY(Forms::unloadAllOrNone(Form::UnloadMode::EndOfProgram));
    QCOMPARE(printers::defaultPrinter(), QString::fromLatin1(kNormal));
  }
};

QTEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"
