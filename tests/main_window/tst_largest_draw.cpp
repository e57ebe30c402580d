// A draw database whose newest draw has the largest draw number there can be
// (2,147,483,647, written by another program): every window opened from the
// main window's buttons shows its texts without a wrapped or negative number.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <functional>

#include "analysis/frm_analize.h"
#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/history_db.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "fixture.h"
#include "testsupport.h"

using OpenStep = std::function<QWidget*(frmMAIN*)>;
Q_DECLARE_METATYPE(OpenStep)

namespace {
// Draws 1..12 of every game and then draw 2,147,483,647.
QMap<int, QList<QList<int>>> draws() {
  QMap<int, QList<QList<int>>> all;
  const int widths[5] = {9, 7, 6, 4, 3};
  for (int g = 0; g < 5; ++g) {
    QList<QList<int>> rows;
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, INT_MAX}) {
      QList<int> row{d};
      for (int k = 0; k < widths[g]; ++k) row << int(g >= 3 ? (qint64(d) + k) % 10 : k + 1 + d % 5);
      rows << row;
    }
    all[g] = rows;
  }
  return all;
}

// Every text the user can see in window `w`: captions, boxes and their
// lists (the first and last items of a long one), buttons and grid cells.
QStringList shownTexts(QWidget* w) {
  QStringList out{w->windowTitle()};
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!c->isVisibleTo(w)) continue;
    if (auto* l = qobject_cast<QLabel*>(c)) out << l->text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) out << e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) out << b->text();
    if (auto* box = qobject_cast<QComboBox*>(c)) {
      out << box->currentText();
      const int n = box->count();
      for (int i = 0; i < n; i = (i == 49 && n > 100) ? n - 50 : i + 1) out << box->itemText(i);
    }
    if (auto* g = qobject_cast<FlexGrid*>(c))
      for (int r = 0; r < g->rows(); ++r)
        for (int k = 0; k < g->cols(); ++k) out << g->textMatrix(r, k);
  }
  return out;
}

// The texts among `texts` that hold a negative number ("-" or "−" right
// before a digit, not inside a date or a range).
QStringList negative(const QStringList& texts) {
  static const QRegularExpression minus(QStringLiteral("(^|[^0-9A-Za-z/:.\\-])[-−]\\s*[0-9]"));
  QStringList bad;
  for (const QString& t : texts)
    if (minus.match(t).hasMatch()) bad << t;
  return bad;
}
}  // namespace

class TestLargestDraw : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;

  void setUp() override { testsupport::provideEveryWindow(); }

 private slots:
  void initTestCase() { dbPath_ = testsupport::useDataFolder(dir_.path()); }

  // Each window opened as a user opens it, by its button on the main window.
  void windowsShowNoWrappedNumber_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<OpenStep>("open");
    QTest::addColumn<bool>("listsLargest");  // a text of the window is 2147483647
    // The mark-card window names the next draw only, and there is none.
    const struct {
      const char* name;
      PictureButton* frmMAIN::*button;  // nullptr: the main window itself
      Window window;
      bool listsLargest;
    } windowsOf[] = {
        {"main", nullptr, Window::Main, true},
        {"当選番号登録", &frmMAIN::Command1, Window::Entry, true},
        {"データ解析", &frmMAIN::Command2, Window::Analysis, true},
        {"出現間隔", &frmMAIN::Command4, Window::Interval, true},
        {"マークカード", &frmMAIN::Command5, Window::MarkCard, false},
        {"過去の予想", &frmMAIN::Command6, Window::History, true},
    };
    for (int game : {1, 3})
      for (const auto& o : windowsOf) {
        const auto button = o.button;
        const Window which = o.window;
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(gameByIndex(game).name), QString::fromUtf8(o.name))))
            << game << OpenStep([button, which](frmMAIN* m) -> QWidget* {
                 if (button) QTest::mouseClick(m->*button, Qt::LeftButton);
                 return windows::ifLoaded(which);
               })
            << o.listsLargest;
      }
  }
  void windowsShowNoWrappedNumber() {
    QFETCH(int, game);
    QFETCH(OpenStep, open);
    QFETCH(bool, listsLargest);
    QFile::remove(drawdb::historyDatabasePath());
    frmMAIN* m = testsupport::startMainOn(dbPath_, draws(), game, QDate(2026, 12, 17));
    QVERIFY(m);
    // A prediction saved for the largest draw while it was still to come.
    {
      Database db;
      QString error;
      QVERIFY(history::open(db, &error));
      const QString ticket = game == 1 ? QStringLiteral("1,2,3,4,5,6") : QStringLiteral("1234");
      QVERIFY(
          history::saveTickets(db, INT_MAX, gameByIndex(game).ballCnt, {ticket}, QDateTime::currentDateTime(), &error));
    }
    QVERIFY(testsupport::showActive(m));
    QWidget* w = open(m);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    const QStringList texts = shownTexts(w);
    QCOMPARE(negative(texts), QStringList());
    QCOMPARE(texts.contains(QStringLiteral("2147483647")), listsLargest);
  }
};

QTEST_MAIN(TestLargestDraw)
#include "tst_largest_draw.moc"
