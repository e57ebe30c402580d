// Input held back while a handler works: delivered in order once the last
// hold has ended, never inside a later hold or message box of the handler;
// message boxes shown meanwhile take their own keys; input for a receiver
// deleted meanwhile is dropped.
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "platform/input_hold.h"
#include "platform/messagebox.h"

namespace {
// Runs `act` at the given turn of the event loop from now on.
void atTurn(int turn, std::function<void()> act) {
  QTimer::singleShot(0, qApp, [turn, act] {
    if (turn <= 0)
      act();
    else
      atTurn(turn - 1, act);
  });
}

// Answers the open message box with Enter as a user would; a box that the
// key did not reach is closed with Cancel (so a broken hold fails the test
// instead of hanging it).
void answerWithEnter() {
  QPointer<QWidget> box = QApplication::activeModalWidget();
  if (!box) return;
  QTest::keyClick(box, Qt::Key_Return);
  if (box && box->isVisible()) static_cast<QDialog*>(box.data())->reject();
}

// A window with two buttons that log their clicks.
struct Panel {
  QWidget window;
  QPushButton* a = new QPushButton(QStringLiteral("A"), &window);
  QPushButton* b = new QPushButton(QStringLiteral("B"), &window);
  QStringList clicks;
  Panel() {
    b->move(0, 40);
    QObject::connect(a, &QPushButton::clicked, [this] { clicks << QStringLiteral("A"); });
    QObject::connect(b, &QPushButton::clicked, [this] { clicks << QStringLiteral("B"); });
    window.resize(200, 100);
    window.show();
  }
};
}  // namespace

class TstInputHold : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    MsgBoxService::clearResponder();
    MsgBoxService::clearCalls();
  }

  // A click, a key and a close request that come while holds live are
  // delivered once each, in the order they came, after the last hold has
  // ended; a loop run between an inner and the outer hold's end delivers
  // nothing.
  void heldInputIsDeliveredInOrderAfterTheLastHold() {
    Panel p;
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    {
      InputHold outer;
      {
        InputHold inner;
        // Through the window, as the window system delivers a click.
        QTest::mouseClick(p.window.windowHandle(), Qt::LeftButton, {}, p.b->geometry().center());
        QTest::keyClick(p.a, Qt::Key_Space);
        other.windowHandle()->close();  // the close box
        QTest::mouseClick(p.b, Qt::LeftButton);
      }
      QVERIFY(InputHold::active());
      QCoreApplication::processEvents();  // as a later loader of the same handler does
      QVERIFY(p.clicks.isEmpty());
      QVERIFY(other.isVisible());
      QCOMPARE(InputHold::pending(), 7);  // two presses and releases, a key's press and release, a close
    }
    QVERIFY(!InputHold::active());
    QVERIFY(p.clicks.isEmpty());  // not inside the handler that ended the hold
    QTRY_COMPARE(p.clicks, (QStringList{"B", "A", "B"}));
    QVERIFY(!other.isVisible());
    QCOMPARE(InputHold::pending(), 0);
    // Without a hold, input goes straight through.
    QTest::mouseClick(p.a, Qt::LeftButton);
    QCOMPARE(p.clicks.size(), 4);
  }

  // Real message boxes: one shown while the hold lives is answered with its
  // own key; held input waits for a box shown after the hold but before
  // the handler has returned, and then comes through.
  void messageBoxesTakeTheirKeysAndHeldInputWaitsForThem() {
    const QByteArray test = qgetenv("LUMARIX_TEST");
    qunsetenv("LUMARIX_TEST");  // real dialogs
    Panel p;
    int first = 0, second = 0;
    int clicksInSecond = -1;
    {
      InputHold hold;
      QTest::mouseClick(p.a, Qt::LeftButton);
      atTurn(1, answerWithEnter);
      first = MsgBox(nullptr, QStringLiteral("続けますか？"), vbOKCancel);
    }
    // The replay asked for by the hold's end comes up inside this box.
    atTurn(4, [&] {
      clicksInSecond = int(p.clicks.size());
      answerWithEnter();
    });
    second = MsgBox(nullptr, QStringLiteral("終わりました。"), vbOKCancel);
    qputenv("LUMARIX_TEST", test);
    QCOMPARE(first, vbOK);
    QCOMPARE(second, vbOK);
    QCOMPARE(clicksInSecond, 0);
    QVERIFY(p.clicks.isEmpty());
    QTRY_COMPARE(p.clicks, QStringList{"A"});
  }

  // Input for a receiver deleted while it was held is dropped; the rest
  // still comes through.
  void inputForADeletedReceiverIsDropped() {
    Panel p;
    QPointer<QPushButton> a = p.a;
    {
      InputHold hold;
      QTest::mouseClick(p.a, Qt::LeftButton);
      QTest::mouseClick(p.b, Qt::LeftButton);
      delete p.a;
    }
    QVERIFY(!a);
    QTRY_COMPARE(p.clicks, QStringList{"B"});
    QCOMPARE(InputHold::pending(), 0);
  }
};

QTEST_MAIN(TstInputHold)
#include "tst_input_hold.moc"
