// The start-up window: whenever a key or a close request reaches it, also in
// the middle of the main window's load, the main window ends up shown exactly
// once and nothing crashes.
#include <QMessageBox>
#include <cstring>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "app/faces.h"
#include "app/frm_splash.h"
#include "app/quorv_bas.h"
#include "app/windows.h"
#include "base/database.h"
#include "fixture.h"
#include "main_window/frm_main.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "testsupport.h"

namespace {
QList<QList<int>> numbers4Rows(int count) {
  QList<QList<int>> rows;
  for (int d = 1; d <= count; ++d) rows << QList<int>{d, d % 10, (d / 10) % 10, (3 * d) % 10, (7 * d) % 10};
  return rows;
}

QList<QList<int>> numbers3Rows(int count) {
  QList<QList<int>> rows;
  for (QList<int> r : numbers4Rows(count)) rows << r.mid(0, 4);
  return rows;
}

// Runs `act` at the given turn of the event loop from now on (turn 0: the
// first time events are let run).
void atTurn(int turn, std::function<void()> act) {
  if (turn <= 0) {
    QTimer::singleShot(0, qApp, act);
    return;
  }
  QTimer::singleShot(0, qApp, [turn, act] { atTurn(turn - 1, act); });
}

int listsBuilt() {
  int n = 0;
  for (qint16 f : KOSIN_FLG) n += f == 0 ? 1 : 0;
  return n;
}
}  // namespace

class TestFrmSplash : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;

  // Starts as the program's entry point does; counts how often the main
  // window is shown.
  struct Start {
    QPointer<frmSplash> splash;
    bool started = false;
    int shows = 0;
  };
  void start(Start& s) {
    MainWindowHooks hooks{[&s] {
                            frmMAIN* w = windows::load<frmMAIN>();
                            return s.started = w && w->started();
                          },
                          [&s] {
                            ++s.shows;
                            windows::show(Window::Main);
                          }};
    s.splash = new frmSplash(hooks);
    s.splash->load();
  }

  void unloadMain() {
    if (Form* m = windows::ifLoaded(Window::Main)) m->unloadWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void setUp() override {
    qputenv("APPDATA", dir_.path().toUtf8());
    QDir().mkpath(dir_.filePath("Quorvane/Lumarix/data"));
    const QString db = dir_.filePath("Quorvane/Lumarix/data/Tessaly.db");
    QFile::remove(db);
    QVERIFY(testsupport::makeDrawDatabase(
        db, {{0, {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}, {1, {{1, 1, 2, 3, 4, 5, 6, 7}}},
             {2, {{1, 1, 2, 3, 4, 5, 6}}}, {3, numbers4Rows(120)}, {4, numbers3Rows(60)}}));
    windows::provide<frmMAIN>();
  }
  void tearDown() override { MsgBoxService::setShowDialogs(false); }

 private slots:
  void keyOrCloseAtAnyMomentShowsTheMainWindowOnce() {
    int duringLoad = 0;
    for (bool byClose : {false, true}) {
      for (int turn : {0, 1, 2, 3, 5, 8, 13, 21, 30, 40, 60, 90}) {
        const QString at = QStringLiteral("%1 at turn %2").arg(byClose ? "close" : "key").arg(turn);
        Start s;
        int builtWhenActed = -1;
        atTurn(turn, [&s, &builtWhenActed, byClose] {
          builtWhenActed = listsBuilt();
          if (!s.splash) return;  // gone already
          if (byClose)
            s.splash->close();
          else
            QTest::keyClick(s.splash.data(), Qt::Key_A);
        });
        start(s);
        QVERIFY2(s.started, qPrintable(at));
        // The tick (or the act) ends the start-up.
        QTRY_VERIFY2_WITH_TIMEOUT(builtWhenActed >= 0 && (!s.splash || !s.splash->isLoaded()), qPrintable(at),
                                  testsupport::kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(s.shows, 1);
        QVERIFY2(mainWindow()->isVisible(), qPrintable(at));
        if (builtWhenActed > 0 && builtWhenActed < 5) ++duringLoad;
        unloadMain();
      }
    }
    // Some of those moments fell in the middle of building the lists.
    QVERIFY(duringLoad >= 4);
  }

  void keyBeforeTheTickStillShowsTheMainWindow() {
    Start s;
    start(s);
    QVERIFY(s.splash->mainStarted());
    QVERIFY(!mainWindow()->isVisible());
    int key = 'a';
    s.splash->Form_KeyPress(key);  // before the timer's tick
    QVERIFY(!s.splash->isLoaded());
    QVERIFY(mainWindow()->isVisible());
    QCOMPARE(s.shows, 1);
  }

  void shippedPictureIsTheDrawnOne() {
    const QSize size(twips::toPx(kSplashPictureWidth), twips::toPx(kSplashPictureHeight));
    const QImage shipped = shippedImage(QStringLiteral(":/app/splash.rgb32"), size);
    QVERIFY(!shipped.isNull());
    QImage drawn(size, QImage::Format_RGB32);
    {
      QPainter p(&drawn);
      paintSplashPicture(p, drawn.rect());
    }
    QCOMPARE(shipped, drawn);
  }

  // A box the main window's load shows while the start-up picture stands
  // (the file is no database, a table is missing) stands centred on the
  // picture, as every box stands on the window it comes over.
  void boxesAtStartUpStandOnThePicture_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("says");
    QTest::newRow("not a database") << "file" << "当選番号データベースを開けません";
    QTest::newRow("no Numbers3 table") << "DROP TABLE Numbers3;" << "Numbers3";
  }
  void boxesAtStartUpStandOnThePicture() {
    QFETCH(QString, damage);
    QFETCH(QString, says);
    const QString db = dir_.filePath("Quorvane/Lumarix/data/Tessaly.db");
    if (damage == "file") {
      QFile::remove(db);
      QFile f(db);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write("not sqlite", 10) == 10);
    } else {
      Database d;
      QVERIFY(d.open(db));
      QVERIFY(d.exec(damage));
    }
    MsgBoxService::setShowDialogs(true);
    // Each box as it shows: its text and how far its middle stands from the
    // picture's, then OK.
    Start s;
    QStringList seen;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
      const QPoint off = s.splash ? testsupport::centreOffset(box->frameGeometry(), s.splash->frameGeometry()) : QPoint();
      seen << QStringLiteral("%1: %2 / 2, %3 / 2 px off the picture's centre").arg(box->text()).arg(off.x()).arg(off.y());
      if (!s.splash || qAbs(off.x()) > 2 || qAbs(off.y()) > 2) seen.last().prepend(QStringLiteral("WRONG "));
      box->accept();
    });
    look.start(10);
    start(s);
    MsgBoxService::setShowDialogs(false);
    look.stop();
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().contains(says), qPrintable(seen.first()));
    QVERIFY2(!seen.first().startsWith(QStringLiteral("WRONG")), qPrintable(seen.first()));
    if (s.splash) s.splash->unload();
  }

  void mainWindowThatCannotStartEndsTheStartUp() {
    QFile::remove(dir_.filePath("Quorvane/Lumarix/data/Tessaly.db"));
    Start s;
    start(s);
    QVERIFY(!s.started);
    s.splash->unload();
    QCOMPARE(s.shows, 0);
  }
};

int main(int argc, char** argv) {
  // "unframed" as the first argument: a window system that draws no frames
  // (as a bare X server; CTest runs the program both ways).
  const bool unframed = argc > 1 && std::strcmp(argv[1], "unframed") == 0;
  if (unframed)
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + LUMARIX_SOURCE_DIR +
                                   "/tests/support/offscreen-1366x768-unframed.json");
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  QStringList args = app.arguments();
  if (unframed) args.removeAt(1);
  TestFrmSplash test;
  return QTest::qExec(&test, args);
}
#include "tst_frm_splash.moc"
