// The entry window driven offscreen: its lists, loading a stored draw,
// storing and deleting by hand with the main window following, and the
// online update against a server on 127.0.0.1 that the test starts.
#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

#include "analysis/frm_analize.h"
#include "app/quorv_bas.h"
#include "base/draw_database.h"
#include "base/draw_entry.h"
#include "base/draw_list.h"
#include "base/games.h"
#include "draw_entry/frm_input.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "canned_server.h"
#include "fixture.h"
#include "main_window_paints.h"
#include "small_folder.h"
#include "testsupport.h"

namespace {
QMap<int, QList<QList<int>>> smallDraws() {
  return {
      {0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 2, 4, 6, 8, 10, 12, 14, 1, 3}}},
      {1, {{12, 1, 2, 3, 4, 5, 6, 7}, {250, 3, 11, 20, 28, 36, 41, 7}}},
      {2, {{1, 1, 2, 3, 4, 31, 6}}},
      {3, {{1, 1, 2, 3, 4}, {2, 5, 6, 7, 8}}},
      // Numbers3: no draw yet
  };
}
// The same and one more draw of every game.
QMap<int, QList<QList<int>>> newerDraws() {
  QMap<int, QList<QList<int>>> d = smallDraws();
  d[0] << QList<int>{3, 3, 5, 7, 9, 11, 13, 15, 2, 4};
  d[1] << QList<int>{251, 1, 4, 5, 6, 7, 8, 43};
  d[2] << QList<int>{2, 5, 6, 7, 8, 9, 1};
  d[3] << QList<int>{3, 9, 9, 0, 1};
  d[4] << QList<int>{1, 4, 5, 6};
  return d;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList listOf(ComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->listCount(); ++i) l << c->list(i);
  return l;
}

QString lastMessage() {
  const QList<MsgBoxCall>& calls = MsgBoxService::calls();
  return calls.isEmpty() ? QString() : calls.last().prompt;
}

// The update's own closing message (the lists re-read after it may add the
// main window's notices).
QString updateMessage() {
  for (const MsgBoxCall& c : MsgBoxService::calls())
    if (c.prompt.startsWith(QStringLiteral("更新に"))) return c.prompt;
  return {};
}

// Whether a message box said `prompt`.
bool said(const QString& prompt) {
  for (const MsgBoxCall& c : MsgBoxService::calls())
    if (c.prompt == prompt) return true;
  return false;
}

// What the windows show of the draws: every text of the main window's lists
// and hidden draw tables, the entry window's draw-number lists.
QStringList shownDraws(frmMAIN* m, frmINPUT* w) {
  QStringList shown;
  for (int g = 0; g < 5; ++g)
    for (const FlexGrid* grid : {m->listGrid(g), m->tableGrid(g)}) {
      shown << QStringLiteral("%1 %2").arg(g).arg(grid == m->listGrid(g) ? "list" : "table");
      for (int r = 0; r < grid->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->cols(); ++c) row << grid->textMatrix(r, c);
        shown << row.join(',');
      }
    }
  for (int g = 0; g < 5; ++g) shown << QStringLiteral("entry %1: ").arg(g) + listOf(w->box(10 * g)).join(',');
  return shown;
}

// Keeps the text of every statement a connection runs.
int keepStatement(unsigned, void* sent, void* stmt, void*) {
  static_cast<QStringList*>(sent)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
  return 0;
}

// Counts the paint events of a window that come while the draw database's
// connection waits for another program.
class PaintsWhileWaiting : public QObject {
 public:
  int paints = 0;
  explicit PaintsWhileWaiting(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && DB_CONN.waiting()) ++paints;
    return false;
  }
};

// What X11 does to a minimised window whose place or size is set: Qt's
// xcb platform takes the window out of the minimised state, and the window
// manager restores it and makes it the active window. The offscreen
// platform leaves such a window minimised, so this plays that part for
// `window`.
class RestoredWhenPlaced : public QObject {
 public:
  explicit RestoredWhenPlaced(QWidget* window) : window_(window) { window->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && window_ && window_->isMinimized())
      QTimer::singleShot(0, this, [this] {
        if (!window_ || !window_->isMinimized()) return;
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->activateWindow();
      });
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

// When a message box with a given text has closed over the entry window
// and given its answer, asks for the entry window to be painted where the
// box stood, as the window system does (offscreen, none does), and notes
// whether a paint of the entry window or of one of its controls came before
// the draw database's connection ran its next statement.
class PaintAfterBox : public QObject {
 public:
  bool closed = false;
  bool paintedFirst = false;   // painted after the box closed, before the next statement
  bool nextStatement = false;  // the connection ran a statement after the box closed
  PaintAfterBox(QWidget* window, const QString& text) : window_(window), text_(text) { qApp->installEventFilter(this); }
  ~PaintAfterBox() override {
    if (traced_ && DB_CONN.isOpen() && DB_CONN.handle() == traced_) sqlite3_trace_v2(traced_, 0, nullptr, nullptr);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!window_ || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    auto* box = qobject_cast<QMessageBox*>(w);
    if (e->type() == QEvent::Hide && box && !seen_ && box->text().startsWith(text_)) {
      // Gone once the box has returned its answer and the program goes on.
      seen_ = true;
      const QRect frame = box->frameGeometry();
      const QRect place = QRect(window_->mapFromGlobal(frame.topLeft()), frame.size()) & window_->rect();
      connect(box, &QObject::destroyed, this, [this, place] {
        closed = true;
        if (window_ && !place.isEmpty()) window_->update(place);
        traced_ = DB_CONN.handle();
        sqlite3_trace_v2(traced_, SQLITE_TRACE_STMT, &PaintAfterBox::onStatement, this);
      });
    }
    if (e->type() == QEvent::Paint && closed && !nextStatement && w->window() == window_) paintedFirst = true;
    return false;
  }

 private:
  static int onStatement(unsigned, void* self, void*, void*) {
    static_cast<PaintAfterBox*>(self)->nextStatement = true;
    return 0;
  }
  QPointer<QWidget> window_;
  QString text_;
  bool seen_ = false;
  sqlite3* traced_ = nullptr;
};

// The window whose widgets the keys typed reach.
class KeysReach : public QObject {
 public:
  QPointer<QWidget> window;
  KeysReach() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) window = static_cast<QWidget*>(o)->window();
    return false;
  }
};

// Whether game `game`'s table holds draw `draw`.
bool stored(int game, int draw) {
  bool found = false;
  std::vector<int> numbers;
  return drawdb::readDraw(DB_CONN, game, draw, &found, &numbers) && found;
}
}  // namespace

// A row of the table of controls: what comes before the event, the event a
// user sends, and whether the window shows the effect.
using EntryStep = std::function<void(frmINPUT*)>;
using EntryEffect = std::function<bool(frmINPUT*)>;
Q_DECLARE_METATYPE(EntryStep)
Q_DECLARE_METATYPE(EntryEffect)

class TestFrmInput : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;
  QString dbPath_;
  CannedServer server_;
  QByteArray newerFile_;

  // The main window on the small draws, game `game` current, and the entry
  // window loaded.
  frmINPUT* open(int game) {
    QFile::remove(dbPath_ + ".bak");
    if (!testsupport::startMainOn(dbPath_, smallDraws(), game)) return nullptr;
    return windows::load<frmINPUT>();
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.port()); }

  void setUp() override {
    windows::provide<frmMAIN>();
    windows::provide<frmINPUT>();
  }

 private slots:
  void initTestCase() {
    dbPath_ = testsupport::useDataFolder(dir_.path());
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(server_.start());
    const QString newer = dir_.filePath("newer.source");
    QVERIFY(testsupport::makeDrawDatabase(newer, newerDraws()));
    newerFile_ = readAll(newer);

    QMap<int, QList<QList<int>>> wrong = newerDraws();
    const QString wrongPath = dir_.filePath("wrong.source");
    QVERIFY(testsupport::makeDrawDatabase(wrongPath, wrong));
    {
      Database db;
      QVERIFY(db.open(wrongPath));
      QVERIFY(db.execScript("DROP TABLE LOTO6; CREATE TABLE LOTO6 (回数 INTEGER, A INTEGER, B INTEGER);"));
    }
    QByteArray noise;
    for (int i = 0; i < 40000; ++i) noise += char((i * 131 + 7) & 0xff);

    const QByteArray self = "127.0.0.1:" + QByteArray::number(server_.port());
    server_.route("/good/loto/Tessaly.db", withLength("200 OK", newerFile_));
    server_.route("/html/loto/Tessaly.db",
                  withLength("200 OK", "<html><body>メンテナンス中です</body></html>", "Content-Type: text/html\r\n"));
    server_.route("/cut/loto/Tessaly.db",
                  "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(newerFile_.size()) + "\r\n\r\n" +
                      newerFile_.left(newerFile_.size() / 2));
    server_.route("/stall/loto/Tessaly.db",
                  "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(newerFile_.size()) + "\r\n\r\n" +
                      newerFile_.left(1000),
                  false);
    server_.route("/noise/loto/Tessaly.db", withLength("200 OK", noise));
    server_.route("/wrong/loto/Tessaly.db", withLength("200 OK", readAll(wrongPath)));
    server_.route("/ftp/loto/Tessaly.db",
                  withLength("302 Found", "moved", "Location: ftp://" + self + "/good/loto/Tessaly.db\r\n"));
    server_.route("/big/loto/Tessaly.db", withLength("200 OK", QByteArray(200000, 'x')));
    server_.route("/3MB/loto/Tessaly.db", withLength("200 OK", QByteArray(3 * 1024 * 1024, 'x')));
    // Sound SQLite files that would lose draws or run something later.
    const auto hostile = [&](const QByteArray& name, const QMap<int, QList<QList<int>>>& draws, const char* sql) {
      const QString p = dir_.filePath(QString::fromLatin1(name) + ".source");
      QVERIFY(testsupport::makeDrawDatabase(p, draws));
      Database db;
      QVERIFY(db.open(p));
      QVERIFY(db.execScript(QString::fromUtf8(sql)));
      db.close();
      server_.route("/" + name + "/loto/Tessaly.db", withLength("200 OK", readAll(p)));
    };
    hostile("no-kaisu", newerDraws(), "ALTER TABLE LOTO7 RENAME COLUMN 回数 TO 番号;");
    hostile("trigger", newerDraws(), "CREATE TRIGGER wipe AFTER INSERT ON LOTO7 BEGIN DELETE FROM LOTO6; END;");
    hostile("empty", newerDraws(), "DELETE FROM LOTO7; DELETE FROM LOTO6; DELETE FROM MiniLOTO; DELETE FROM Numbers4; DELETE FROM Numbers3;");
    QMap<int, QList<QList<int>>> fewer = newerDraws();
    fewer[1] = {fewer[1].last()};
    hostile("fewer", fewer, "");
  }

  // The lists: one beyond the largest draw down to 1, "1" alone for an
  // empty table; the digit lists; the LOTO number lists with leading zeros.
  void lists() {
    frmINPUT* w = open(1);
    QVERIFY(w);
    const QStringList loto6 = listOf(w->box(10));
    QCOMPARE(loto6.size(), 251);
    QCOMPARE(loto6.first(), QStringLiteral("251"));
    QCOMPARE(loto6.last(), QStringLiteral("1"));
    QCOMPARE(w->box(10)->text(), QStringLiteral("251"));
    QCOMPARE(listOf(w->box(40)), QStringList{"1"});  // Numbers3 has no draw
    QCOMPARE(listOf(w->box(33)), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    QVERIFY(w->box(33)->text().isEmpty());
    QCOMPARE(w->box(1)->list(0), QStringLiteral("01"));
    QCOMPARE(w->box(1)->listCount(), 37);
    QCOMPARE(w->box(17)->listCount(), 43);
    QCOMPARE(w->box(26)->listCount(), 31);
    QCOMPARE(int(w->Combo1.size()), 34);
    QCOMPARE(w->Command12->toolTip(), QStringLiteral("インターネットから最新データを取得"));
    // The main window's 当選番号登録 opens it (loaded anew after a close).
    QVERIFY(w->unload());
    frmMAIN* m = mainWindow();
    QVERIFY(m->Command1->isEnabled());
    m->Command1_Click();
    frmINPUT* again = windows::ifLoaded<frmINPUT>();
    QVERIFY(again && again->isVisible());
    QCOMPARE(again->caption(), QStringLiteral("当選番号登録"));
  }

  // A stored draw number of any size: the lists are made on demand; one
  // that no list view could hold lists the stored numbers below the next.
  void hugeDrawNumbers() {
    QMap<int, QList<QList<int>>> draws = smallDraws();
    draws[1] << QList<int>{2146000, 1, 2, 3, 4, 5, 6, 7};
    draws[0] << QList<int>{2147483647, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QVERIFY(testsupport::startMainOn(dbPath_, draws, 1));
    frmINPUT* w = windows::load<frmINPUT>();
    QVERIFY(w);
    QCOMPARE(w->box(10)->listCount(), 2146001);
    QCOMPARE(w->box(10)->text(), QStringLiteral("2146001"));
    QCOMPARE(w->box(10)->list(2146001 - 250), QStringLiteral("250"));
    QCOMPARE(listOf(w->box(0)), (QStringList{"2147483648", "2147483647", "2", "1"}));
    // Picking from the list, with the keys a user presses, loads the draw.
    w->show();
    w->box(0)->setFocus();
    QTest::keyClick(w->box(0), Qt::Key_Down);
    QCOMPARE(w->box(0)->text(), QStringLiteral("2147483647"));
    QCOMPARE(w->box(9)->text(), QStringLiteral("10"));
    // The typo is deleted from the window that lists it.
    w->box(10)->setText("2146000");
    QTest::mouseClick(w->deleteButton(1), Qt::LeftButton);
    QCOMPARE(lastMessage(), QStringLiteral("第2146000回の当選番号を削除しました。"));
    QVERIFY(w->unload());
    w = windows::load<frmINPUT>();
    QCOMPARE(w->box(10)->listCount(), 251);
  }

  // A list that cannot be read (another program holds the file): one
  // message naming the database and why, every list empty, no store.
  void listsThatCannotBeRead() {
    QVERIFY(testsupport::startMainOn(dbPath_, smallDraws(), 1));
    Database other;
    QVERIFY(other.open(dbPath_));
    QVERIFY(other.exec("BEGIN EXCLUSIVE;"));
    frmINPUT* w = windows::load<frmINPUT>();
    QVERIFY(w);
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QVERIFY(lastMessage().contains(dbPath_));
    QVERIFY(lastMessage().contains(QStringLiteral("他のプログラムが使用中です")));
    for (int g = 0; g < 5; ++g) {
      QCOMPARE(w->box(10 * g)->listCount(), 0);
      QVERIFY(w->box(10 * g)->text().isEmpty());
    }
    const QStringList texts{"1", "03", "11", "17", "25", "30", "42", "07"};
    for (int k = 0; k < 8; ++k) w->box(10 + k)->setText(texts[k]);
    QVERIFY(other.exec("ROLLBACK;"));
    QTest::mouseClick(w->storeButton(1), Qt::LeftButton);  // refused until the lists are read again
    QVERIFY(lastMessage().contains(QStringLiteral("LOTO6の回数の一覧を読めなかったため、保存できません。")));
    bool found = false;
    std::vector<int> numbers;
    QVERIFY(drawdb::readDraw(DB_CONN, 1, 1, &found, &numbers));
    QVERIFY(!found);
    QVERIFY(w->unload());
    w = windows::load<frmINPUT>();
    QCOMPARE(listOf(w->box(10)).first(), QStringLiteral("251"));
    for (int k = 0; k < 8; ++k) w->box(10 + k)->setText(texts[k]);
    QTest::mouseClick(w->storeButton(1), Qt::LeftButton);
    QCOMPARE(lastMessage(), QStringLiteral("第1回の当選番号を登録しました。"));
  }

  // Picking a stored draw fills the game's boxes without leading zeros;
  // a draw that is not stored changes nothing.
  void pickingADraw() {
    frmINPUT* w = open(1);
    QVERIFY(w);
    w->box(10)->setListIndex(1);  // 250
    QStringList shown;
    for (int b = 11; b <= 17; ++b) shown << w->box(b)->text();
    QCOMPARE(shown, (QStringList{"3", "11", "20", "28", "36", "41", "7"}));
    w->box(10)->setListIndex(0);  // 251: not stored
    QCOMPARE(w->box(11)->text(), QStringLiteral("3"));
    w->box(10)->setText("12abc");  // typing loads nothing
    QCOMPARE(w->box(11)->text(), QStringLiteral("3"));
    w->Combo1_Click(10);  // as a pick would: draw 12
    QCOMPARE(w->box(11)->text(), QStringLiteral("1"));
    w->box(11)->setListIndex(4);  // a number box: only its own text
    QCOMPARE(w->box(11)->text(), QStringLiteral("05"));
    QCOMPARE(w->box(12)->text(), QStringLiteral("2"));
  }

  // Storing: checked first, then the main window re-reads and shows the game.
  void storing() {
    frmINPUT* w = open(0);  // the main window shows LOTO7
    QVERIFY(w);
    frmMAIN* m = mainWindow();
    const QStringList texts{"251", "03", "11", "17", "25", "30", "42", "07"};
    for (int k = 0; k < 8; ++k) w->box(10 + k)->setText(texts[k]);
    w->box(17)->setText("");
    QTest::mouseClick(w->storeButton(1), Qt::LeftButton);
    QCOMPARE(lastMessage(), QStringLiteral("データが不足しています。"));
    QCOMPARE(BALL_CNT, qint16(7));
    w->box(17)->setText("42");  // the same as 本数字6
    QTest::mouseClick(w->storeButton(1), Qt::LeftButton);
    QVERIFY(lastMessage().contains(QStringLiteral("LOTO6のボーナス数字（42）は本数字6と同じ数字です。")));
    QCOMPARE(BALL_CNT, qint16(7));
    w->box(17)->setText("07");
    QTest::mouseClick(w->storeButton(1), Qt::LeftButton);
    QCOMPARE(lastMessage(), QStringLiteral("第251回の当選番号を登録しました。"));
    QCOMPARE(BALL_CNT, qint16(6));
    QCOMPARE(m->VSF_loto6->textMatrix(1, 1), QStringLiteral("251"));
    QCOMPARE(m->VSF_loto6->rows(), 4);
    QCOMPARE(m->Label1->caption(), QStringLiteral("3"));
    QCOMPARE(w->box(10)->text(), QStringLiteral("251"));  // the boxes keep their texts
    QCOMPARE(w->box(17)->text(), QStringLiteral("07"));
    // Storing again replaces the row.
    w->box(11)->setText("1");
    QTest::mouseClick(w->storeButton(1), Qt::LeftButton);
    QCOMPARE(m->VSF_loto6->rows(), 4);
    bool found = false;
    std::vector<int> numbers;
    QVERIFY(drawdb::readDraw(DB_CONN, 1, 251, &found, &numbers));
    QCOMPARE(numbers, (std::vector<int>{1, 11, 17, 25, 30, 42, 7}));

    // Closing by the title bar after a store re-reads the hidden draw tables.
    QCOMPARE(m->loto6->rows(), 3);
    QVERIFY(w->unload(Form::UnloadMode::CloseBox));
    QCOMPARE(m->loto6->rows(), 4);
  }

  void deleting() {
    frmINPUT* w = open(4);
    QVERIFY(w);
    frmMAIN* m = mainWindow();
    m->Option1(2)->setValue(true);
    w->box(30)->setText("0002");
    QTest::mouseClick(w->deleteButton(3), Qt::LeftButton);
    QCOMPARE(lastMessage(), QStringLiteral("第0002回の当選番号を削除しました。"));
    QCOMPARE(BALL_CNT, qint16(4));
    QCOMPARE(m->VSF_n4->rows(), 2);
    // Read as strictly as a store: nothing deleted, nothing reported as deleted.
    for (const QString& text : {QString(), QStringLiteral("1abc"), QStringLiteral("1e0"), QStringLiteral(" 1 2"),
                                QStringLiteral("１"), QStringLiteral("1.0"), QStringLiteral("-1"), QStringLiteral("1e400")}) {
      w->box(30)->setText(text);
      QTest::mouseClick(w->deleteButton(3), Qt::LeftButton);
      QVERIFY2(!lastMessage().contains(QStringLiteral("削除しました")), qPrintable(text));
      QVERIFY2(lastMessage().contains(text.isEmpty() ? QStringLiteral("データが不足しています。")
                                                     : QStringLiteral("Numbers4の回数「%1」は数字ではありません。").arg(text)),
               qPrintable(lastMessage()));
    }
    QCOMPARE(m->VSF_n4->rows(), 2);
    w->box(30)->setText("2");  // deleted already
    QTest::mouseClick(w->deleteButton(3), Qt::LeftButton);
    QCOMPARE(lastMessage(), QStringLiteral("第2回の当選番号は登録されていません。"));
    QCOMPARE(m->VSF_n4->rows(), 2);
    // The close button re-reads the hidden draw tables too.
    QCOMPARE(m->numbers4->rows(), 3);
    w->Command6_Click();
    QCOMPARE(m->numbers4->rows(), 2);
    QVERIFY(!windows::isLoaded(Window::Entry));
  }

  // The update without a server set, and cancelled: nothing touched.
  void updateRefused() {
    frmINPUT* w = open(1);
    QVERIFY(w);
    const QByteArray before = readAll(dbPath_);
    w->Command12_Click();
    QVERIFY(lastMessage().contains(QStringLiteral("[UPDATE]")));
    QCOMPARE(MsgBoxService::calls().first().title, QStringLiteral("データベース更新"));
    Put_INI("UPDATE", "URL", "ftp://127.0.0.1/");
    w->Command12_Click();
    QVERIFY(lastMessage().contains(QStringLiteral("http")));
    Put_INI("UPDATE", "URL", url() + "/good");
    MsgBoxService::setResponder([](const MsgBoxCall&) { return MsgAnswer::Cancel; });
    w->Command12_Click();
    MsgBoxService::clearResponder();
    QCOMPARE(readAll(dbPath_), before);
    QVERIFY(!QFile::exists(dbPath_ + ".bak"));
    QVERIFY(DB_CONN.isOpen());
  }

  // The answers of the server: only a sound draw database gives its draws,
  // merged into the stored ones; afterwards the backup holds the file from
  // before, the connection is open, the message says what happened (what
  // changed, after a success) and the main window still shows its game.
  void update_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("message");  // part of the last message
    QTest::newRow("a good database")
        << "/good" << true << "更新に成功しました。\nLOTO7: 1回分を追加しました。\nLOTO6: 1回分を追加しました。";
    QTest::newRow("404") << "/missing" << false << "404";
    QTest::newRow("an HTML page with 200") << "/html" << false << "当選番号データベースとして使えません";
    QTest::newRow("a body cut short") << "/cut" << false << "途中で切れました";
    QTest::newRow("a stall past the time limit") << "/stall" << false << "タイムアウト";
    QTest::newRow("not SQLite") << "/noise" << false << "当選番号データベースとして使えません";
    QTest::newRow("a wrong table") << "/wrong" << false << "LOTO6";
    QTest::newRow("a redirect to another scheme") << "/ftp" << false << "転送先";
    QTest::newRow("an oversized body") << "/big" << false << "大きすぎ";
    QTest::newRow("LOTO7 without 回数") << "/no-kaisu" << false << "LOTO7 の最初の列が回数ではありません";
    QTest::newRow("a trigger") << "/trigger" << false << "トリガー「wipe」";
    QTest::newRow("empty tables") << "/empty" << false << "LOTO7の当選番号が1回分もありません";
    // Draws stored here that the file lacks stay.
    QTest::newRow("fewer draws") << "/fewer" << true
                                 << "更新に成功しました。\nLOTO7: 1回分を追加しました。\nLOTO6: 1回分を追加しました。";
  }
  void update() {
    QFETCH(QString, path);
    QFETCH(bool, replaced);
    QFETCH(QString, message);
    frmINPUT* w = open(2);  // MiniLOTO current
    QVERIFY(w);
    // Only the stall reaches the time limit; a sound answer is in time however busy the machine.
    w->updateOptions.timeoutMs = path == "/stall" ? 1500 : testsupport::kWaitMs;
    w->updateOptions.maxBytes = 100000;
    w->box(21)->setText("05");  // a LOTO number box keeps its text
    w->box(31)->setText("7");
    Put_INI("UPDATE", "URL", url() + path);
    const QByteArray before = readAll(dbPath_);
    const QStringList beforeDraws = testsupport::drawsOf(dbPath_);
    const QByteArray earlier = "the backup of an earlier update";
    QFile bak(dbPath_ + ".bak");
    QVERIFY(bak.open(QIODevice::WriteOnly) && bak.write(earlier) == earlier.size());
    bak.close();
    frmMAIN* m = mainWindow();

    w->Command12_Click();

    QVERIFY2(updateMessage().contains(message), qPrintable(updateMessage()));
    if (!replaced) QVERIFY(updateMessage().startsWith(QStringLiteral("更新に失敗しました。")));
    // One message, and none names the file the download went to.
    int results = 0;
    for (const MsgBoxCall& c : MsgBoxService::calls()) {
      QVERIFY2(!c.prompt.contains(QStringLiteral(".download")), qPrintable(c.prompt));
      results += c.prompt.startsWith(QStringLiteral("更新に")) ? 1 : 0;
    }
    QCOMPARE(results, 1);
    if (replaced) {
      QCOMPARE(testsupport::drawsOf(dbPath_), testsupport::drawsOf(dir_.filePath("newer.source")));
      QCOMPARE(testsupport::drawsOf(dbPath_ + ".bak"), beforeDraws);
    } else {
      QCOMPARE(readAll(dbPath_), before);
      QCOMPARE(readAll(dbPath_ + ".bak"), earlier);
    }
    // Nothing of the attempt is left beside the database.
    QStringList beside = QDir(QFileInfo(dbPath_).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    beside.removeAll(QStringLiteral("Tessaly.db"));
    beside.removeAll(QStringLiteral("Tessaly.db.bak"));
    beside.removeAll(QStringLiteral("Tessaly_h.db"));
    QCOMPARE(beside, QStringList{});
    QVERIFY(DB_CONN.isOpen());
    QCOMPARE(BALL_CNT, qint16(5));
    QVERIFY(m->VSF_mini->isVisibleTo(m));
    const int miniDraws = replaced ? 2 : 1;
    QCOMPARE(m->VSF_mini->rows(), 1 + miniDraws);
    QCOMPARE(m->VSF_loto6->rows(), replaced ? 4 : 3);
    QCOMPARE(m->loto7->rows(), replaced ? 4 : 3);
    QCOMPARE(listOf(w->box(10)).first(), replaced ? QStringLiteral("252") : QStringLiteral("251"));
    QCOMPARE(listOf(w->box(40)).first(), replaced ? QStringLiteral("2") : QStringLiteral("1"));
    QCOMPARE(w->box(21)->text(), QStringLiteral("05"));
    // The digit boxes are emptied when the lists are read again, only after
    // the draws changed.
    QCOMPARE(w->box(31)->text(), replaced ? QString() : QStringLiteral("7"));
  }

  // A download that fills the temporary folder: the message names the
  // folder as full, first and alone, though once the part downloaded is
  // gone the folder has room again (2 MB of a 3 MB body). Nothing changes.
  void temporaryFolderFilled() {
    const SmallFolder temp(2 * 1024 * 1024);
    if (!temp.skipReason().isEmpty()) QSKIP(qPrintable(temp.skipReason()));
    const QByteArray hadTemp = qgetenv("TMPDIR");
    const bool tempSet = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto restore = qScopeGuard([&] {
      if (tempSet)
        qputenv("TMPDIR", hadTemp);
      else
        qunsetenv("TMPDIR");
    });
    frmINPUT* w = open(1);
    QVERIFY(w);
    Put_INI("UPDATE", "URL", url() + "/3MB");
    const QByteArray before = readAll(dbPath_);

    w->Command12_Click();

    QCOMPARE(
        updateMessage(),
        QStringLiteral("更新に失敗しました。\n一時フォルダー（%1）の空きが足りないため、ダウンロードできませんでした。")
            .arg(temp.path()));
    QCOMPARE(readAll(dbPath_), before);
    QVERIFY(!QFile::exists(dbPath_ + ".bak"));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  }

  // The result of an update that changed draws of every game, in the real
  // box: each draw named and each count stands whole on one line of the
  // box, and what the box is asked for its text is the result as it is.
  void resultKeepsEachDrawWhole() {
    QMap<int, QList<QList<int>>> stored, file;
    const QList<int> firstDraw{2141, 2141, 1140, 6141, 6141};
    for (int game = 0; game < 5; ++game) {
      const GameInfo& g = gameByIndex(game);
      for (int k = 0; k < 12; ++k) {
        QList<int> row{firstDraw[game] + k}, changed{firstDraw[game] + k};
        for (int c = 1; c < g.columnCount(); ++c) {
          row << (g.isNumbers ? (k + c) % 10 : c);
          changed << (g.isNumbers ? (k + c + 1) % 10 : c + 1);
        }
        if (k < 10) stored[game] << row;
        file[game] << (k < 10 ? changed : row);
      }
    }
    const QString source = dir_.filePath("every.source");
    QVERIFY(testsupport::makeDrawDatabase(source, file));
    server_.route("/every/loto/Tessaly.db", withLength("200 OK", readAll(source)));
    QFile::remove(dbPath_ + ".bak");
    QVERIFY(testsupport::startMainOn(dbPath_, stored, 1));
    frmINPUT* w = windows::load<frmINPUT>();
    QVERIFY(w);
    Put_INI("UPDATE", "URL", url() + "/every");
    // Every box opens; the question is answered OK, the result is measured.
    MsgBoxService::setShowDialogs(true);
    const auto hide = qScopeGuard([] { MsgBoxService::setShowDialogs(false); });
    // Every draw's name ("第2141回") and every count ("10回分").
    static const QRegularExpression kWords(QStringLiteral("第\\d+回|\\d+回分"));
    QString text, shown, accessible;
    QStringList broken;
    int lines = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      QLabel* label = testsupport::textLabelOf(box);
      if (label && box->text().startsWith(QStringLiteral("更新に"))) {
        text = box->text();
        shown = label->text();
        lines = int(testsupport::linesOf(label).size());
        broken = testsupport::brokenWords(label, kWords);
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box))
          accessible = a->text(QAccessible::Value);
      }
      QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(20);

    w->Command12_Click();

    answer.stop();
    // What the box is asked for its text is the text of the result as it is.
    QCOMPARE(text, updateMessage());
    QCOMPARE(accessible, text);
    QVERIFY2(text.startsWith(QStringLiteral("更新に成功しました。\nLOTO7: 2回分を追加しました。")), qPrintable(text));
    QVERIFY2(lines > 6, "the box's lines do not wrap: nothing is measured");
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", ")) + QStringLiteral(" broken in:\n") + shown));
    int names = 0, counts = 0;
    for (auto m = kWords.globalMatch(text); m.hasNext();) (m.next().captured().startsWith(QStringLiteral("第")) ? names : counts)++;
    QCOMPARE(names, 25);
    QCOMPARE(counts, 15);
  }

  // Another program holds the draw database when the download has ended:
  // while the update waits for it, the program keeps running its events
  // (the windows paint), so a holder that lets go during that wait is seen
  // and the update goes through.
  void eventsRunWhileTheUpdateWaits() {
    frmINPUT* w = open(1);
    QVERIFY(w);
    Put_INI("UPDATE", "URL", url() + "/good");
    Database holder;
    QVERIFY(holder.open(dbPath_));
    QVERIFY(holder.execScript("BEGIN EXCLUSIVE;"));
    // Once the download's box is gone, the holder lets go a moment later:
    // within the update's wait, never before it.
    bool released = false;
    QTimer watch;
    QPointer<QWidget> box;
    // The watch's timers go with it, so that nothing it started runs after
    // this test.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (box) return;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QStringLiteral("downloadProgress")) box = t;
      if (box)
        QObject::connect(box, &QObject::destroyed, &watch,
                         [&] { QTimer::singleShot(300, &watch, [&] { released = holder.execScript("COMMIT;"); }); });
    });
    watch.start(1);

    w->Command12_Click();

    watch.stop();
    QVERIFY(released);
    QVERIFY2(updateMessage().startsWith(QStringLiteral("更新に成功しました。")), qPrintable(updateMessage()));
    QCOMPARE(testsupport::drawsOf(dbPath_), testsupport::drawsOf(dir_.filePath("newer.source")));
  }

  // An update that writes nothing (refused because another program holds
  // the database, failed, or finding nothing new) reads nothing again: one
  // message after the question, every list of both windows as it was, also
  // once the other program has let go, and the other program waited for
  // once.
  void updateThatWritesNothing_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("hold");     // what another program does with the database
    QTest::addColumn<QString>("message");  // the start of the message after the question
    QTest::addColumn<QString>("reason");   // in that message
    QTest::addColumn<bool>("newer");       // the database holds the server's draws already
    QTest::newRow("held for writing (BEGIN EXCLUSIVE)") << "/good"
                                                        << "exclusive"
                                                        << "更新に失敗しました。"
                                                        << "他のプログラムが使用中" << false;
    QTest::newRow("a writer waiting to commit behind a reader") << "/good"
                                                                << "pending"
                                                                << "更新に失敗しました。"
                                                                << "他のプログラムが使用中" << false;
    QTest::newRow("a failed download") << "/missing"
                                       << ""
                                       << "更新に失敗しました。"
                                       << "404" << false;
    QTest::newRow("nothing new") << "/good"
                                 << ""
                                 << "更新に成功しました。"
                                 << "新しい当選番号はありませんでした。" << true;
  }
  void updateThatWritesNothing() {
    QFETCH(QString, path);
    QFETCH(QString, hold);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    QFETCH(bool, newer);
    QVERIFY(testsupport::startMainOn(dbPath_, newer ? newerDraws() : smallDraws(), 1));
    frmINPUT* w = windows::load<frmINPUT>();
    QVERIFY(w);
    frmMAIN* m = mainWindow();
    Put_INI("UPDATE", "URL", url() + path);
    w->box(31)->setText("7");  // the digit boxes keep their texts too
    QVERIFY(testsupport::showActive(m));
    QVERIFY(testsupport::showActive(w));
    const QStringList before = shownDraws(m, w);
    const QByteArray file = readAll(dbPath_);

    // The other program, as a shell or another writer would hold the file.
    Database holder, reader;
    sqlite3* writer = nullptr;
    const auto closeWriter = qScopeGuard([&] { sqlite3_close(writer); });
    if (hold == "exclusive") {
      QVERIFY(holder.open(dbPath_));
      QVERIFY(holder.execScript("BEGIN EXCLUSIVE;"));
    } else if (hold == "pending") {
      QVERIFY(reader.open(dbPath_));
      QVERIFY(reader.execScript("BEGIN; SELECT count(*) FROM LOTO6;"));
      QCOMPARE(sqlite3_open_v2(QFile::encodeName(dbPath_).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr),
               SQLITE_OK);
      QCOMPARE(
          sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO Numbers3 VALUES (9, 1, 2, 3);", nullptr, nullptr, nullptr),
          SQLITE_OK);
      QCOMPARE(sqlite3_exec(writer, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_BUSY);  // waits for the reader
    }
    bool heldNow = !hold.isEmpty();
    const auto letGo = [&] {
      if (!heldNow) return;
      heldNow = false;
      if (holder.isOpen()) holder.execScript("ROLLBACK;");
      if (reader.isOpen()) reader.execScript("COMMIT;");
      if (writer) sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
    };
    // One wait is some thirty sleeps; waits again and again are stopped
    // here, by the other program going, so that the test ends either way.
    int sleeps = 0;
    bool stopped = false;
    const Database::BusyWaitHook stop([&] {
      if (++sleeps == 100 && heldNow) {
        letGo();
        stopped = true;
      }
    });
    QStringList sent;  // the statements after the update's message
    MsgBoxService::setResponder([&](const MsgBoxCall& c) {
      if (c.prompt.startsWith(QStringLiteral("更新に"))) sent.clear();
      return MsgBoxService::defaultAnswer(c.style);
    });
    sqlite3_trace_v2(DB_CONN.handle(), SQLITE_TRACE_STMT, keepStatement, &sent);
    QVERIFY(testsupport::clickThroughWindow(w->Command12));
    sqlite3_trace_v2(DB_CONN.handle(), 0, nullptr, nullptr);

    QVERIFY2(!stopped, "the update and what came after it waited for the other program more than once");
    QStringList prompts;
    for (const MsgBoxCall& c : MsgBoxService::calls()) prompts << c.prompt;
    QCOMPARE(prompts.size(), 2);  // the question, the result
    QVERIFY2(prompts[1].startsWith(message) && prompts[1].contains(reason), qPrintable(prompts[1]));
    QCOMPARE(sent, QStringList{});
    QCOMPARE(shownDraws(m, w), before);
    QCOMPARE(w->box(31)->text(), QStringLiteral("7"));
    letGo();
    QCOMPARE(readAll(dbPath_), file);
    QCOMPARE(shownDraws(m, w), before);
    // The windows go on as before: a store is taken.
    const int rows = m->VSF_loto6->rows();
    const QStringList texts{"300", "03", "11", "17", "25", "30", "42", "07"};
    for (int k = 0; k < 8; ++k) w->box(10 + k)->setText(texts[k]);
    QVERIFY(testsupport::clickThroughWindow(w->storeButton(1)));
    QCOMPARE(lastMessage(), QStringLiteral("第300回の当選番号を登録しました。"));
    QCOMPARE(m->VSF_loto6->rows(), rows + 1);
  }

  // An update that changed the draws reads every list again. When another
  // program takes the database right after it (while its result is shown),
  // those reads wait for it once in all while the windows paint, nothing
  // that runs meanwhile reaches the waiting connection, and every list
  // keeps what it showed; one message says so. Opening the entry window
  // again reads them.
  void rereadWhileAnotherProgramHoldsTheDatabase() {
    frmINPUT* w = open(1);
    QVERIFY(w);
    frmMAIN* m = mainWindow();
    Put_INI("UPDATE", "URL", url() + "/good");
    QVERIFY(testsupport::showActive(m));
    QVERIFY(testsupport::showActive(w));
    const QStringList before = shownDraws(m, w);
    Database holder;
    QVERIFY(holder.open(dbPath_));
    bool held = false;
    MsgBoxService::setResponder([&](const MsgBoxCall& c) {
      if (c.prompt.startsWith(QStringLiteral("更新に成功しました。"))) held = holder.execScript("BEGIN EXCLUSIVE;");
      return MsgBoxService::defaultAnswer(c.style);
    });
    PaintsWhileWaiting painted(m);
    int sleeps = 0;
    bool stopped = false, reached = false;
    const Database::BusyWaitHook watch([&] {
      if (!held) return;
      m->update();  // a paint asked for while the reads wait
      // What a paint or timer that reached the waiting connection would get.
      if (DB_CONN.waiting() && DB_CONN.exec(QStringLiteral("SELECT 1;"))) reached = true;
      if (++sleeps == 100) stopped = holder.execScript("ROLLBACK;");
    });

    QVERIFY(testsupport::clickThroughWindow(w->Command12));

    QVERIFY(held);
    QVERIFY(sleeps > 0);
    QVERIFY2(!stopped, "the lists waited for the other program more than once");
    QVERIFY(!reached);
    QVERIFY(painted.paints > 0);
    QCOMPARE(shownDraws(m, w), before);
    QCOMPARE(MsgBoxService::calls().size(), 3);  // the question, the result, the lists kept
    QCOMPARE(lastMessage(),
             QStringLiteral("更新した当選番号を読み込めませんでした。\n"
                            "LOTO7、LOTO6、MiniLOTO、Numbers4、Numbers3: 他のプログラムが使用中です\n"
                            "読み込めなかった一覧は更新の前のままです。当選番号登録を開き直すと読み込みます。"));

    // Once the other program has gone: closed and opened again, every list
    // shows the new draws.
    QVERIFY(holder.execScript("ROLLBACK;"));
    QCOMPARE(testsupport::drawsOf(dbPath_), testsupport::drawsOf(dir_.filePath("newer.source")));
    QVERIFY(testsupport::clickThroughWindow(w->Command6));
    QTRY_VERIFY_WITH_TIMEOUT(!windows::isLoaded(Window::Entry), testsupport::kWaitMs);
    QCOMPARE(m->loto7->rows(), 4);
    QCOMPARE(m->VSF_loto6->rows(), 4);
    m->Option1(0)->setValue(true);
    QCOMPARE(m->VSF_loto7->rows(), 4);
    w = windows::load<frmINPUT>();
    QCOMPARE(listOf(w->box(10)).first(), QStringLiteral("252"));
  }

  // The main window minimised, the entry window in front: what the entry
  // window does leaves every window as the user left it, the lists read
  // again included (an update that took draws; a store or delete that
  // makes another game current; closing after one). Once its boxes are
  // answered the main window is still minimised, and the entry window
  // (while open) is the active window and takes the next key. Restored
  // later, the main window has the width of the game now current.
  void minimisedMainWindowStaysMinimised_data() {
    QTest::addColumn<EntryStep>("act");
    QTest::addColumn<int>("current");  // the main window's game afterwards
    QTest::addColumn<bool>("closes");  // the entry window is closed
    const EntryStep storeNumbers3 = [](frmINPUT* w) {
      const QStringList texts{"1", "4", "5", "6"};
      for (int k = 0; k < 4; ++k) w->box(40 + k)->setText(texts[k]);
      testsupport::clickThroughWindow(w->storeButton(4));
    };
    QTest::newRow("DATA更新 that took draws") << EntryStep([this](frmINPUT* w) {
      Put_INI("UPDATE", "URL", url() + "/good");
      testsupport::clickThroughWindow(w->Command12);
    }) << 1 << false;
    QTest::newRow("保存 of a Numbers3 draw") << storeNumbers3 << 4 << false;
    QTest::newRow("削除 of a MiniLOTO draw") << EntryStep([](frmINPUT* w) {
      w->box(20)->setText("1");
      testsupport::clickThroughWindow(w->deleteButton(2));
    }) << 2 << false;
    QTest::newRow("保存 of a Numbers3 draw, then 閉じる") << EntryStep([storeNumbers3](frmINPUT* w) {
      storeNumbers3(w);
      testsupport::clickThroughWindow(w->Command6);
    }) << 4 << true;
  }
  void minimisedMainWindowStaysMinimised() {
    QFETCH(EntryStep, act);
    QFETCH(int, current);
    QFETCH(bool, closes);
    frmINPUT* w = open(1);
    QVERIFY(w);
    frmMAIN* m = mainWindow();
    QVERIFY(testsupport::showActive(m));
    QVERIFY(testsupport::showActive(w));
    m->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(m->isMinimized(), testsupport::kWaitMs);
    QVERIFY(testsupport::showActive(w));
    const RestoredWhenPlaced asOnX11(m);
    // Every box opens and is answered with Enter, as a user answers it.
    MsgBoxService::setShowDialogs(true);
    const auto hide = qScopeGuard([] { MsgBoxService::setShowDialogs(false); });
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->isVisible() && box->isActiveWindow()) testsupport::keyThroughWindow(box, Qt::Key_Return);
    });
    answer.start(20);

    act(w);

    answer.stop();
    QCOMPARE(BALL_CNT, qint16(7 - current));
    QCoreApplication::processEvents();
    QVERIFY(m->isMinimized());
    if (closes) {
      QTRY_VERIFY_WITH_TIMEOUT(!windows::isLoaded(Window::Entry), testsupport::kWaitMs);
      QVERIFY(QApplication::activeWindow() != m);
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(w), testsupport::kWaitMs);
      QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == w);
      KeysReach keys;
      QVERIFY(testsupport::keyThroughWindow(QApplication::activeWindow(), Qt::Key_End));
      QCOMPARE(keys.window.data(), static_cast<QWidget*>(w));
      QVERIFY(m->isMinimized());
    }
    // Restored by the user: as wide as the game now current.
    m->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!m->isMinimized(), testsupport::kWaitMs);
    QCOMPARE(twips::width(m), drawListLayout(current).windowWidth);
    QCOMPARE(m->width(), twips::toPx(drawListLayout(current).windowWidth - twips::frameWidth(m)));
  }

  // Reading the lists again (after an update that took draws, a store or a
  // delete) keeps the main window, in sight, as it was until the reads are
  // done, and then shows their result at once: no paint in between shows
  // another game's list, search boxes or count, or no list at all, and the
  // window takes no size but the one of the game it ends on (after an
  // update, the size it had).
  void rereadShowsOnlyItsResult_data() {
    QTest::addColumn<int>("before");  // the game shown before
    QTest::addColumn<EntryStep>("act");
    QTest::addColumn<int>("after");      // the game shown afterwards
    QTest::addColumn<QString>("count");  // and its count
    const EntryStep update = [this](frmINPUT* w) {
      Put_INI("UPDATE", "URL", url() + "/good");
      testsupport::clickThroughWindow(w->Command12);
    };
    QTest::newRow("DATA更新, LOTO7 shown") << 0 << update << 0 << "3";
    QTest::newRow("DATA更新, Numbers3 shown") << 4 << update << 4 << "1";
    QTest::newRow("保存 of a Numbers3 draw, LOTO6 shown") << 1 << EntryStep([](frmINPUT* w) {
      const QStringList texts{"1", "4", "5", "6"};
      for (int k = 0; k < 4; ++k) w->box(40 + k)->setText(texts[k]);
      testsupport::clickThroughWindow(w->storeButton(4));
    }) << 4 << "1";
    QTest::newRow("削除 of a LOTO6 draw, LOTO6 shown") << 1 << EntryStep([](frmINPUT* w) {
      w->box(10)->setText("12");
      testsupport::clickThroughWindow(w->deleteButton(1));
    }) << 1 << "1";
  }
  void rereadShowsOnlyItsResult() {
    QFETCH(int, before);
    QFETCH(EntryStep, act);
    QFETCH(int, after);
    QFETCH(QString, count);
    frmINPUT* w = open(before);
    QVERIFY(w);
    frmMAIN* m = mainWindow();
    QVERIFY(testsupport::showActive(m));
    QVERIFY(testsupport::showActive(w));
    QCoreApplication::processEvents();
    const QString shownBefore = testsupport::mainWindowShows(m);
    const QSize sizeBefore = m->size();
    testsupport::MainWindowPaints paints(m);

    act(w);
    QCoreApplication::processEvents();

    QCOMPARE(BALL_CNT, qint16(7 - after));
    QCOMPARE(twips::width(m), drawListLayout(after).windowWidth);
    QCOMPARE(m->listGrid(after)->rows(), 1 + count.toInt());
    const QString shownAfter = testsupport::mainWindowShows(m);
    QVERIFY2(shownAfter.endsWith(QStringLiteral(", list %1, %2 search boxes, count %3")
                                     .arg(QString::fromLatin1(gameByIndex(after).name))
                                     .arg(gameByIndex(after).ballCnt)
                                     .arg(count)),
             qPrintable(shownAfter));
    if (before == after) QCOMPARE(m->size(), sizeBefore);
    QVERIFY2(!paints.shown.isEmpty(), "the main window was not painted while the lists were read");
    for (const QString& s : paints.shown)
      QVERIFY2(s == shownBefore || s == shownAfter,
               qPrintable(QStringLiteral("shown: %1\nbefore: %2\nafter: %3").arg(s, shownBefore, shownAfter)));
    for (const QSize& size : paints.sizes) QCOMPARE(size, m->size());
  }

  // Where a box that has just closed stood, the entry window is painted
  // before the lists are read again after it, not once they have been read.
  void placeOfAClosedBoxIsPaintedFirst_data() {
    QTest::addColumn<EntryStep>("act");
    QTest::addColumn<QString>("box");  // the start of the box's text
    QTest::newRow("DATA更新 that took draws") << EntryStep([this](frmINPUT* w) {
      Put_INI("UPDATE", "URL", url() + "/good");
      testsupport::clickThroughWindow(w->Command12);
    }) << "更新に成功しました。";
    QTest::newRow("保存") << EntryStep([](frmINPUT* w) {
      const QStringList texts{"1", "4", "5", "6"};
      for (int k = 0; k < 4; ++k) w->box(40 + k)->setText(texts[k]);
      testsupport::clickThroughWindow(w->storeButton(4));
    }) << "第1回の当選番号を登録しました。";
    QTest::newRow("削除") << EntryStep([](frmINPUT* w) {
      w->box(10)->setText("12");
      testsupport::clickThroughWindow(w->deleteButton(1));
    }) << "第12回の当選番号を削除しました。";
  }
  void placeOfAClosedBoxIsPaintedFirst() {
    QFETCH(EntryStep, act);
    QFETCH(QString, box);
    frmINPUT* w = open(1);
    QVERIFY(w);
    QVERIFY(testsupport::showActive(mainWindow()));
    QVERIFY(testsupport::showActive(w));
    // Every box opens and is answered with Enter, as a user answers it.
    MsgBoxService::setShowDialogs(true);
    const auto hide = qScopeGuard([] { MsgBoxService::setShowDialogs(false); });
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (b && b->isVisible() && b->isActiveWindow()) testsupport::keyThroughWindow(b, Qt::Key_Return);
    });
    answer.start(20);
    PaintAfterBox watch(w, box);

    act(w);

    answer.stop();
    QVERIFY(watch.closed);
    QVERIFY(watch.nextStatement);
    QVERIFY2(watch.paintedFirst, "the entry window was painted only after the lists were read");
  }

  // Every control of the window as a user works it, on newerDraws(): one
  // row per control with the event a user sends and the effect that only
  // that control's handler has, so that two controls' handlers swapped fail
  // a row. The click on 閉じる during an update is closeClickedWhileUpdating.
  void controls_data() {
    QTest::addColumn<EntryStep>("prepare");
    QTest::addColumn<EntryStep>("act");
    QTest::addColumn<EntryEffect>("effect");
    const EntryStep none;
    const auto click = [](PictureButton* frmINPUT::*button) {
      return EntryStep([button](frmINPUT* w) { QTest::mouseClick(w->*button, Qt::LeftButton); });
    };
    // Per game: the draw each list offers first (one beyond the newest), a
    // stored draw, and the newest draw's numbers as its boxes show them.
    const int next[5] = {4, 252, 3, 4, 2};
    const int old[5] = {1, 12, 1, 1, 1};
    const QStringList newest[5] = {{"3", "5", "7", "9", "11", "13", "15", "2", "4"},
                                   {"1", "4", "5", "6", "7", "8", "43"},
                                   {"5", "6", "7", "8", "9", "1"},
                                   {"9", "9", "0", "1"},
                                   {"4", "5", "6"}};
    for (int g = 0; g < 5; ++g) {
      const QString name = QString::fromLatin1(gameByIndex(g).name);
      const std::vector<int> boxes = drawentry::boxesOf(g);
      const int n = next[g], o = old[g];
      // Numbers 1, 2, 3 ... in the boxes of the next draw.
      QTest::newRow(qPrintable(QStringLiteral("保存 %1").arg(name)))
          << EntryStep([boxes](frmINPUT* w) {
               for (size_t k = 1; k < boxes.size(); ++k) w->box(boxes[k])->setText(QString::number(k));
             })
          << EntryStep([g](frmINPUT* w) { QTest::mouseClick(w->storeButton(g), Qt::LeftButton); })
          << EntryEffect([g, n](frmINPUT*) {
               return said(QStringLiteral("第%1回の当選番号を登録しました。").arg(n)) && stored(g, n);
             });
      QTest::newRow(qPrintable(QStringLiteral("削除 %1").arg(name)))
          << EntryStep([g, o](frmINPUT* w) { w->box(10 * g)->setText(QString::number(o)); })
          << EntryStep([g](frmINPUT* w) { QTest::mouseClick(w->deleteButton(g), Qt::LeftButton); })
          << EntryEffect([g, o](frmINPUT*) {
               return said(QStringLiteral("第%1回の当選番号を削除しました。").arg(o)) && !stored(g, o);
             });
      // The second entry of the list is the newest stored draw.
      const QStringList shown = newest[g];
      QTest::newRow(qPrintable(QStringLiteral("回 %1: a pick in the list").arg(name)))
          << none << EntryStep([g](frmINPUT* w) { testsupport::pickInList(w->box(10 * g), 1); })
          << EntryEffect([boxes, shown](frmINPUT* w) {
               QStringList texts;
               for (size_t k = 1; k < boxes.size(); ++k) texts << w->box(boxes[k])->text();
               return texts == shown;
             });
    }
    // A number box takes the picked number and loads no draw.
    QTest::newRow("LOTO6 本数字1: a pick in the list")
        << none << EntryStep([](frmINPUT* w) { testsupport::pickInList(w->box(11), 4); })
        << EntryEffect([](frmINPUT* w) { return w->box(11)->text() == "05" && w->box(12)->text().isEmpty(); });
    // No server set: the update asks, then names the missing setting.
    QTest::newRow("DATA更新") << none << click(&frmINPUT::Command12) << EntryEffect([](frmINPUT*) {
      return !MsgBoxService::calls().isEmpty() && MsgBoxService::calls().first().title == "データベース更新" &&
             lastMessage().contains(QStringLiteral("[UPDATE]"));
    });
    QTest::newRow("閉じる") << none << click(&frmINPUT::Command6)
                         << EntryEffect([](frmINPUT*) { return !windows::isLoaded(Window::Entry); });
  }
  void controls() {
    QFETCH(EntryStep, prepare);
    QFETCH(EntryStep, act);
    QFETCH(EntryEffect, effect);
    QVERIFY(testsupport::startMainOn(dbPath_, newerDraws(), 1));
    frmINPUT* w = windows::load<frmINPUT>();
    QVERIFY(w);
    QVERIFY(testsupport::showActive(w));
    if (prepare) prepare(w);
    MsgBoxService::clearCalls();
    act(w);
    QVERIFY2(effect(w), qPrintable(lastMessage()));
  }

  // The wheel turned over a list changes it only while the list has the
  // keyboard focus (clicked, or reached with Tab, in the active window), as
  // a native list does: over one without it, it changes nothing, neither
  // the draw list (which would load a stored draw into the number boxes)
  // nor an empty number box. Numbers typed into LOTO7's boxes, the first
  // left empty; one turn down.
  void wheelOverAList_data() {
    QTest::addColumn<int>("index");      // the box under the pointer
    QTest::addColumn<QString>("focus");  // how it got the focus, if it has it
    QTest::addColumn<QStringList>("after");  // LOTO7's boxes after the turn
    const QStringList typed{"3", "", "11", "12", "13", "14", "15", "16", "17", "18"};
    const QStringList draw2{"2", "2", "4", "6", "8", "10", "12", "14", "1", "3"};
    QStringList first = typed;
    first[1] = "01";
    const struct {
      int index;
      const char* name;
      QStringList changed;
    } boxes[] = {{0, "回", draw2}, {1, "本数字1 (empty)", first}};
    for (const auto& b : boxes) {
      QTest::addRow("%s: no focus", b.name) << b.index << "none" << typed;
      QTest::addRow("%s: focused, its window not active", b.name) << b.index << "inactive" << typed;
      QTest::addRow("%s: clicked", b.name) << b.index << "click" << b.changed;
      QTest::addRow("%s: reached with Tab", b.name) << b.index << "tab" << b.changed;
    }
  }
  void wheelOverAList() {
    QFETCH(int, index);
    QFETCH(QString, focus);
    QFETCH(QStringList, after);
    frmINPUT* w = open(0);
    QVERIFY(w);
    QVERIFY(testsupport::showActive(w));
    const QList<int> boxes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int b = 2; b <= 9; ++b) w->box(b)->setText(QString::number(9 + b));
    ComboBox* box = w->box(index);
    // The focus on another box (reached with Tab), then on this one as the
    // row says.
    for (int i = 0; i < 80 && (!QApplication::focusWidget() || w->box(0)->hasFocus() || w->box(1)->hasFocus()); ++i)
      QVERIFY(testsupport::keyThroughWindow(w, Qt::Key_Tab));
    QVERIFY(!w->box(0)->hasFocus() && !w->box(1)->hasFocus());
    if (focus == "click" || focus == "inactive") {
      QVERIFY(testsupport::clickThroughWindow(box));
      QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 60000);
    } else if (focus == "tab") {
      for (int i = 0; i < 80 && !box->hasFocus(); ++i) QVERIFY(testsupport::keyThroughWindow(w, Qt::Key_Tab));
      QVERIFY(box->hasFocus());
    }
    if (focus == "inactive") {
      QVERIFY(testsupport::showActive(mainWindow()));
      QVERIFY(!box->hasFocus());
    }
    QStringList texts;
    for (int b : boxes) texts << w->box(b)->text();
    QCOMPARE(texts, (QStringList{"3", "", "11", "12", "13", "14", "15", "16", "17", "18"}));

    QVERIFY(testsupport::wheelThroughWindow(box, 1));
    texts.clear();
    for (int b : boxes) texts << w->box(b)->text();
    QCOMPARE(texts, after);
  }

  // Input made while the update downloads (its download stalls until the
  // user stops it with 中止): dropped, never acted on afterwards. Each row
  // holds when its input had no effect.
  void inputDuringTheDownload_data() {
    QTest::addColumn<EntryStep>("prepare");
    QTest::addColumn<EntryStep>("act");
    QTest::addColumn<EntryEffect>("noEffect");
    const EntryStep none;
    QTest::newRow("保存 LOTO6") << EntryStep([](frmINPUT* w) {
      const QStringList texts{"251", "03", "11", "17", "25", "30", "42", "07"};
      for (int k = 0; k < 8; ++k) w->box(10 + k)->setText(texts[k]);
    }) << EntryStep([](frmINPUT* w) {
      testsupport::clickThroughWindow(w->storeButton(1));
    }) << EntryEffect([](frmINPUT*) {
      return !said(QStringLiteral("第251回の当選番号を登録しました。")) && !stored(1, 251);
    });
    QTest::newRow("DATA更新") << none << EntryStep([](frmINPUT* w) { testsupport::clickThroughWindow(w->Command12); })
                              << EntryEffect([](frmINPUT*) { return true; });  // asked once
    QTest::newRow("Enter on DATA更新") << EntryStep([](frmINPUT* w) {
      w->Command12->setFocus();
    }) << EntryStep([](frmINPUT* w) { testsupport::keyThroughWindow(w, Qt::Key_Return); })
                                       << EntryEffect([](frmINPUT*) { return true; });  // asked once
    QTest::newRow("閉じる") << none << EntryStep([](frmINPUT* w) { testsupport::clickThroughWindow(w->Command6); })
                            << EntryEffect([](frmINPUT* w) { return w && w->isVisible(); });
    QTest::newRow("the close box") << none << EntryStep([](frmINPUT* w) { w->windowHandle()->close(); })
                                   << EntryEffect([](frmINPUT* w) { return w && w->isVisible(); });
    // Into the LOTO6 box of the first number.
    const EntryStep emptyFirstNumber = [](frmINPUT* w) { w->box(11)->setText(QString()); };
    QTest::newRow("input-method text") << emptyFirstNumber << EntryStep([](frmINPUT* w) {
      testsupport::commitText(w->box(11), QStringLiteral("５"));
    }) << EntryEffect([](frmINPUT* w) { return w->box(11)->text().isEmpty(); });
    QTest::newRow("a drop") << emptyFirstNumber << EntryStep([](frmINPUT* w) {
      testsupport::dropText(w->box(11), QStringLiteral("42"));
    }) << EntryEffect([](frmINPUT* w) { return w->box(11)->text().isEmpty(); });
    // The analysis window, loaded for LOTO6 while LOTO7 was chosen since,
    // activated (the user clicks it): its activation handler, which would
    // load it for LOTO7, runs neither during the download nor after it
    // (when the download's box closes, the entry window is active again).
    QTest::newRow("the analysis window activated") << EntryStep([](frmINPUT* w) {
      windows::provide<frmANALIZE>();
      windows::show(Window::Analysis);
      mainWindow()->Option1(0)->setValue(true);
      QVERIFY(testsupport::showActive(w));
    }) << EntryStep([](frmINPUT*) {
      QApplication::setActiveWindow(windows::ifLoaded<frmANALIZE>());
      QVERIFY(QApplication::activeWindow() == windows::ifLoaded<frmANALIZE>());
    }) << EntryEffect([](frmINPUT*) {
      frmANALIZE* analysis = windows::ifLoaded<frmANALIZE>();
      return analysis && analysis->Combo2->text() == "LOTO6";
    });
  }
  void inputDuringTheDownload() {
    QFETCH(EntryStep, prepare);
    QFETCH(EntryStep, act);
    QFETCH(EntryEffect, noEffect);
    frmINPUT* w = open(1);
    QVERIFY(w);
    w->updateOptions.timeoutMs = 60000;  // only 中止 ends the stalled download
    Put_INI("UPDATE", "URL", url() + "/stall");
    QVERIFY(testsupport::showActive(w));
    if (prepare) prepare(w);
    const QByteArray before = readAll(dbPath_);
    server_.requested.clear();
    int asked = 0;  // the update's question: OK the first time only
    MsgBoxService::setResponder([&asked](const MsgBoxCall& c) {
      if (c.prompt != QStringLiteral("インターネットに接続してデータベースを更新します。"))
        return MsgBoxService::defaultAnswer(c.style);
      return ++asked == 1 ? MsgAnswer::OK : MsgAnswer::Cancel;
    });
    // Once the server has the request: the row's input, then 中止 on the
    // download's box, which stays until the download has ended.
    QPointer<frmINPUT> entry = w;
    bool acted = false, boxStayed = false;
    std::function<void()> whileDownloading = [&] {
      if (!entry || !server_.requested.contains("/stall/loto/Tessaly.db")) {
        QTimer::singleShot(10, this, whileDownloading);
        return;
      }
      act(entry);
      acted = true;
      if (auto* box = entry->findChild<QDialog*>(QStringLiteral("downloadProgress"))) {
        testsupport::clickThroughWindow(box->findChild<QPushButton*>(QStringLiteral("downloadCancel")));
        boxStayed = box->isVisible() && QApplication::activeModalWidget() == box;
      }
    };
    QTimer::singleShot(0, this, whileDownloading);
    QVERIFY(testsupport::clickThroughWindow(w->Command12));
    QCoreApplication::processEvents();  // nothing the user did comes now

    QVERIFY(acted);
    QVERIFY(boxStayed);
    QVERIFY2(noEffect(entry), qPrintable(lastMessage()));
    QCOMPARE(asked, 1);
    QVERIFY(entry && windows::isLoaded(Window::Entry));
    QVERIFY2(said(QStringLiteral("更新を中止しました。")), qPrintable(lastMessage()));
    QCOMPARE(readAll(dbPath_), before);
    QVERIFY(!QFile::exists(dbPath_ + ".bak"));
    QVERIFY(!entry->findChild<QDialog*>(QStringLiteral("downloadProgress")));
    QVERIFY(DB_CONN.isOpen());
    // The window takes input again.
    testsupport::clickThroughWindow(entry->Command6);
    QVERIFY(!windows::isLoaded(Window::Entry));
  }

  // A click on 閉じる while the update works (its download stalls past the
  // time limit, or the lists are re-read after the result box) is dropped:
  // the update runs to its end on the open window. A click on 閉じる after
  // that closes the window, once.
  void closeClickedWhileUpdating_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("clickAfter");  // the message after which the click comes
    QTest::addColumn<bool>("replaced");       // the update took the server's draws
    QTest::newRow("while the lists are re-read") << "/good"
                                                 << "更新に成功しました。" << true;
    QTest::newRow("while the download stalls") << "/stall"
                                               << "インターネットに接続" << false;
  }
  void closeClickedWhileUpdating() {
    QFETCH(QString, path);
    QFETCH(QString, clickAfter);
    QFETCH(bool, replaced);
    frmINPUT* w = open(2);  // MiniLOTO current
    QVERIFY(w);
    // Only the stall reaches the time limit; a sound answer is in time however busy the machine.
    w->updateOptions.timeoutMs = path == "/stall" ? 300 : testsupport::kWaitMs;
    Put_INI("UPDATE", "URL", url() + path);
    frmMAIN* m = mainWindow();
    QVERIFY(testsupport::showActive(w));
    QPointer<frmINPUT> entry = w;
    bool updating = false;
    bool clickSentWhileUpdating = false;
    int closeClicks = 0;
    connect(w->Command6, &PictureButton::commandClick, this, [&] { ++closeClicks; });
    // The boxes answered with their default buttons; the click sent with
    // the next events the update lets through.
    MsgBoxService::setResponder([&](const MsgBoxCall& c) {
      if (c.prompt.startsWith(clickAfter))
        QTimer::singleShot(0, qApp, [&, entry] {
          clickSentWhileUpdating = updating;
          if (entry) testsupport::clickThroughWindow(entry->Command6);
        });
      return MsgBoxService::defaultAnswer(c.style);
    });

    updating = true;
    QVERIFY(testsupport::clickThroughWindow(w->Command12));
    updating = false;
    QCoreApplication::processEvents();

    QVERIFY(clickSentWhileUpdating);
    QVERIFY2(updateMessage().startsWith(replaced ? QStringLiteral("更新に成功しました。")
                                                 : QStringLiteral("更新に失敗しました。")),
             qPrintable(updateMessage()));
    // The update ran to its end on the open window (after a change, every
    // list read again); the click never came.
    QVERIFY(entry && entry->isLoaded());
    QCOMPARE(closeClicks, 0);
    for (int g = 0; g < 5; ++g) QCOMPARE(int(KOSIN_FLG[size_t(g)]), 0);
    QCOMPARE(BALL_CNT, qint16(5));
    QCOMPARE(m->VSF_loto6->rows(), replaced ? 4 : 3);
    QCOMPARE(m->loto7->rows(), replaced ? 4 : 3);
    QCOMPARE(listOf(entry->box(10)).first(), replaced ? QStringLiteral("252") : QStringLiteral("251"));
    // A click on 閉じる now closes the window, once.
    QVERIFY(testsupport::clickThroughWindow(entry->Command6));
    QTRY_VERIFY_WITH_TIMEOUT(!entry, testsupport::kWaitMs);
    QCOMPARE(closeClicks, 1);
    QVERIFY(!windows::isLoaded(Window::Entry));
    QVERIFY(DB_CONN.isOpen());
  }
};

QTEST_MAIN(TestFrmInput)
#include "tst_frm_input.moc"
