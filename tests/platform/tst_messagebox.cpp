#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "platform/messagebox.h"

Q_DECLARE_METATYPE(MsgStyle)
Q_DECLARE_METATYPE(MsgAnswer)

class TstMessageBox : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    MsgBoxService::clearResponder();
    MsgBoxService::clearCalls();
  }
  void responderAnswersAndCallsAreRecorded();
  void defaultAnswerWithoutResponder_data();
  void defaultAnswerWithoutResponder();
  void ownerOfABox();
  void realBoxStandsOverItsOwner();
};

void TstMessageBox::responderAnswersAndCallsAreRecorded() {
  QList<MsgBoxCall> seen;
  MsgBoxService::setResponder([&](const MsgBoxCall& c) {
    seen << c;
    return MsgAnswer::No;
  });
  const MsgStyle style = MsgButtons::YesNo | MsgIcon::Information;
  QCOMPARE(MsgBox(nullptr, "Lumarixを終了します。", style, "終了確認"), MsgAnswer::No);
  QCOMPARE(MsgBox(nullptr, "プリンタ設定をして下さい。"), MsgAnswer::No);

  QCOMPARE(seen.size(), 2);
  const auto& calls = MsgBoxService::calls();
  QCOMPARE(calls.size(), 2);
  QCOMPARE(calls[0].prompt, QString("Lumarixを終了します。"));
  QCOMPARE(calls[0].style, style);
  QCOMPARE(calls[0].title, QString("終了確認"));
  QCOMPARE(calls[0].answer, MsgAnswer::No);
  QCOMPARE(calls[1].style, MsgStyle(MsgButtons::OK));
  // Without a title of its own a box carries the application title.
  QCOMPARE(calls[1].title, QString("Tessaly"));
  QCOMPARE(seen[0].title, calls[0].title);
  MsgBoxService::clearCalls();
  QVERIFY(MsgBoxService::calls().isEmpty());
}

void TstMessageBox::defaultAnswerWithoutResponder_data() {
  QTest::addColumn<MsgStyle>("style");
  QTest::addColumn<MsgAnswer>("answer");
  QTest::newRow("OK only") << MsgStyle(MsgButtons::OK) << MsgAnswer::OK;
  QTest::newRow("OK/Cancel, exclamation") << (MsgButtons::OKCancel | MsgIcon::Exclamation) << MsgAnswer::OK;
  QTest::newRow("Abort/Retry/Ignore") << MsgStyle(MsgButtons::AbortRetryIgnore) << MsgAnswer::Abort;
  QTest::newRow("Yes/No/Cancel, 3rd default") << (MsgButtons::YesNoCancel | MsgDefault::Third) << MsgAnswer::Cancel;
  QTest::newRow("Yes/No, question") << (MsgButtons::YesNo | MsgIcon::Question) << MsgAnswer::Yes;
  QTest::newRow("Yes/No, 2nd default") << (MsgButtons::YesNo | MsgDefault::Second) << MsgAnswer::No;
  QTest::newRow("Retry/Cancel, critical") << (MsgButtons::RetryCancel | MsgIcon::Critical) << MsgAnswer::Retry;
}

// Under LUMARIX_TEST a box without a responder never opens a dialog (this
// test would hang otherwise); it answers with the default button.
void TstMessageBox::defaultAnswerWithoutResponder() {
  QFETCH(MsgStyle, style);
  QFETCH(MsgAnswer, answer);
  qputenv("LUMARIX_TEST", "1");
  QCOMPARE(MsgBox(nullptr, "予想データを保存しますか？", style, "予想の保存"), answer);
  QCOMPARE(MsgBoxService::calls().size(), 1);
  QCOMPARE(MsgBoxService::calls()[0].answer, answer);
}

// The window a box stands over: the one whose handler asks when it is
// shown; otherwise the topmost shown window, one kept on top first.
void TstMessageBox::ownerOfABox() {
  QWidget plain, onTop, notShown;
  onTop.setWindowFlag(Qt::WindowStaysOnTopHint);
  plain.show();
  onTop.show();
  QLineEdit* field = new QLineEdit(&plain);
  QCOMPARE(MsgBoxService::ownerFor(field), &plain);
  QCOMPARE(MsgBoxService::ownerFor(&onTop), &onTop);
  QApplication::setActiveWindow(nullptr);
  QCOMPARE(MsgBoxService::ownerFor(&notShown), &onTop);
  QCOMPARE(MsgBoxService::ownerFor(nullptr), &onTop);
  onTop.hide();
  QCOMPARE(MsgBoxService::ownerFor(nullptr), &plain);

  QList<MsgBoxCall> seen;
  MsgBoxService::setResponder([&](const MsgBoxCall& c) {
    seen << c;
    return MsgAnswer::OK;
  });
  MsgBox(field, "登録しました。");
  QCOMPARE(seen.value(0).owner.data(), &plain);
}

// A real box is a dialog of its owner's window, kept on top with it, and
// answers the keys of a user.
void TstMessageBox::realBoxStandsOverItsOwner() {
  QWidget owner;
  owner.setWindowFlag(Qt::WindowStaysOnTopHint);
  owner.show();
  QVERIFY(QTest::qWaitForWindowExposed(&owner));
  MsgBoxService::setShowDialogs(true);
  QWindow* parentSeen = nullptr;
  bool onTopSeen = false;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    parentSeen = box->windowHandle()->transientParent();
    onTopSeen = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    QTest::keyClick(box, Qt::Key_Escape);
  });
  const MsgAnswer answer = MsgBox(&owner, "予想データを保存しますか？", MsgButtons::YesNoCancel, "予想の保存");
  MsgBoxService::setShowDialogs(false);
  QCOMPARE(answer, MsgAnswer::Cancel);
  QCOMPARE(parentSeen, owner.windowHandle());
  QVERIFY(onTopSeen);
}

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
