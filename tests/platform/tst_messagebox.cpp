#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "platform/messagebox.h"
#include "fixture.h"

Q_DECLARE_METATYPE(MsgStyle)
Q_DECLARE_METATYPE(MsgAnswer)

class TstMessageBox : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    qputenv("LUMARIX_TEST", "1");  // the log is kept, no dialog opens unasked
    MsgBoxService::clearResponder();
    MsgBoxService::clearCalls();
  }
  void responderAnswersAndCallsAreRecorded();
  void defaultAnswerWithoutResponder_data();
  void defaultAnswerWithoutResponder();
  void ownerOfABox();
  void realBoxStandsOverItsOwner();
  void escapeAndCloseBox_data();
  void escapeAndCloseBox();
  void boxIsAsWideAsItsTitle_data();
  void boxIsAsWideAsItsTitle();
  void linesStandWholeWhereTheyFit_data();
  void linesStandWholeWhereTheyFit();
  void countedNumbersStayWhole_data();
  void countedNumbersStayWhole();
  void callsAreKeptOnlyUnderTests();
};

namespace {
// Runs `look` on the real box once it shows, and shows it: MsgBox with
// dialogs on.
MsgAnswer showReal(const QString& prompt, MsgStyle style, const QString& title,
                   const std::function<void(QMessageBox*)>& look) {
  MsgBoxService::setShowDialogs(true);
  QTimer::singleShot(0, [look] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    look(box);
  });
  const MsgAnswer answer = MsgBox(nullptr, prompt, style, title);
  MsgBoxService::setShowDialogs(false);
  return answer;
}
}  // namespace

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

// A real box belongs to its owner's window, kept on top with it, is a
// dialog of the whole program for the window system, and answers the keys
// of a user.
void TstMessageBox::realBoxStandsOverItsOwner() {
  QWidget owner;
  owner.setWindowFlag(Qt::WindowStaysOnTopHint);
  owner.show();
  QVERIFY(QTest::qWaitForWindowExposed(&owner, testsupport::kWaitMs));
  MsgBoxService::setShowDialogs(true);
  QWindow* parentSeen = nullptr;
  bool onTopSeen = false, groupDialog = false;
  QTimer::singleShot(0, &owner, [&] {  // never after this test, even when no box opened
    QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    parentSeen = box->parentWidget() ? box->parentWidget()->window()->windowHandle() : nullptr;
    groupDialog = !box->windowHandle()->transientParent();
    onTopSeen = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    QTest::keyClick(box, Qt::Key_Escape);
  });
  const MsgAnswer answer = MsgBox(&owner, "予想データを保存しますか？", MsgButtons::YesNoCancel, "予想の保存");
  MsgBoxService::setShowDialogs(false);
  QCOMPARE(answer, MsgAnswer::Cancel);
  QCOMPARE(parentSeen, owner.windowHandle());
  QVERIFY(onTopSeen);
  QVERIFY(groupDialog);  // a dialog of the whole program for the window system
}

// Esc and the window's close box answer Cancel where the box has it, OK
// on a box with OK alone; a question without Cancel (はい/いいえ,
// 中止/再試行/無視) is answered with a button: Esc and the close box do
// nothing there, and the box shows no close box.
void TstMessageBox::escapeAndCloseBox_data() {
  QTest::addColumn<MsgStyle>("style");
  QTest::addColumn<bool>("closeBox");     // the close box instead of Esc
  QTest::addColumn<MsgAnswer>("answer");  // MsgAnswer{}: the box stays
  QTest::newRow("OK only, Esc") << MsgStyle(MsgButtons::OK) << false << MsgAnswer::OK;
  QTest::newRow("OK only, close box") << MsgStyle(MsgButtons::OK) << true << MsgAnswer::OK;
  QTest::newRow("OK/Cancel, Esc") << MsgStyle(MsgButtons::OKCancel) << false << MsgAnswer::Cancel;
  QTest::newRow("OK/Cancel, close box") << MsgStyle(MsgButtons::OKCancel) << true << MsgAnswer::Cancel;
  QTest::newRow("Yes/No/Cancel, Esc") << MsgStyle(MsgButtons::YesNoCancel) << false << MsgAnswer::Cancel;
  QTest::newRow("Retry/Cancel, Esc") << MsgStyle(MsgButtons::RetryCancel) << false << MsgAnswer::Cancel;
  QTest::newRow("Yes/No, Esc") << (MsgButtons::YesNo | MsgIcon::Question) << false << MsgAnswer{};
  QTest::newRow("Yes/No, close box") << (MsgButtons::YesNo | MsgIcon::Question) << true << MsgAnswer{};
  QTest::newRow("Yes/No 2nd default, Esc") << (MsgButtons::YesNo | MsgDefault::Second) << false << MsgAnswer{};
  QTest::newRow("Abort/Retry/Ignore, Esc") << MsgStyle(MsgButtons::AbortRetryIgnore) << false << MsgAnswer{};
  QTest::newRow("Abort/Retry/Ignore, close box") << MsgStyle(MsgButtons::AbortRetryIgnore) << true << MsgAnswer{};
}

void TstMessageBox::escapeAndCloseBox() {
  QFETCH(MsgStyle, style);
  QFETCH(bool, closeBox);
  QFETCH(MsgAnswer, answer);
  bool stayed = false, closeButtonShown = true;
  QString clicked;
  const MsgAnswer got = showReal("予想データを保存しますか？", style, "予想の保存", [&](QMessageBox* box) {
    QVERIFY(QTest::qWaitForWindowExposed(box, testsupport::kWaitMs));
    closeButtonShown = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    if (closeBox)
      box->windowHandle()->close();  // as the window system's close request arrives
    else
      QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    stayed = box->isVisible();
    if (!stayed) return;
    // Answered with a button, as it must be: the last one.
    QAbstractButton* last = box->buttons().value(box->buttons().size() - 1);
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QMessageBox::NoRole || b->text().startsWith(QStringLiteral("無視"))) last = b;
    clicked = last->text();
    QTest::mouseClick(last, Qt::LeftButton);
  });
  if (answer == MsgAnswer{}) {
    QVERIFY2(stayed, "the box closed without a button");
    QVERIFY(!closeButtonShown);
    QVERIFY(got == MsgAnswer::No || got == MsgAnswer::Ignore);
    QVERIFY(clicked.startsWith(got == MsgAnswer::No ? QStringLiteral("いいえ") : QStringLiteral("無視")));
  } else {
    QVERIFY(!stayed);
    QCOMPARE(got, answer);
  }
  QCOMPARE(MsgBoxService::escapeAnswer(style), answer);
}

// A box is at least as wide as its title needs in the title bar: the title
// in the title bar's font (bold) and room for the window's icon, its three
// buttons and their spacing (eight lines of that font: a window manager's
// title bar of the usual kind cut "Tessaly" at 140 px and showed it whole
// at 160), whatever the width of its text.
void TstMessageBox::boxIsAsWideAsItsTitle_data() {
  QTest::addColumn<QString>("prompt");
  QTest::addColumn<QString>("title");
  QTest::newRow("更新を中止しました。") << "更新を中止しました。"
                                        << "";
  QTest::newRow("魔法の水晶予想結果") << "予測終了"
                                      << "魔法の水晶予想結果";
  QTest::newRow("終了確認") << "Lumarixを終了します。"
                            << "終了確認";
}

void TstMessageBox::boxIsAsWideAsItsTitle() {
  QFETCH(QString, prompt);
  QFETCH(QString, title);
  int width = 0;
  QString shownTitle;
  showReal(prompt, MsgButtons::OK, title, [&](QMessageBox* box) {
    QVERIFY(QTest::qWaitForWindowExposed(box, testsupport::kWaitMs));
    width = box->width();
    shownTitle = box->windowTitle();
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  });
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics fm(font);
  const int needed = fm.horizontalAdvance(shownTitle) + 8 * fm.height();
  QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 wide, the title needs %2").arg(width).arg(needed)));
  QVERIFY(width >= MsgBoxService::titleWidth(shownTitle));
}

// A line of a box stands on one line where the screen has room for it: the
// box wrapped its text at half the screen's width, which cut "使用中です"
// before its last character. A line longer than the screen allows still
// wraps, inside the screen. The text is shown as it is, never as markup.
void TstMessageBox::linesStandWholeWhereTheyFit_data() {
  QTest::addColumn<QString>("prompt");
  QTest::addColumn<bool>("fits");  // every line fits the screen
  QTest::newRow("games held") << QStringLiteral(
                                     "更新した当選番号を読み込めませんでした。\n"
                                     "LOTO7、LOTO6、MiniLOTO、Numbers4、Numbers3: 他のプログラムが使用中です\n"
                                     "読み込めなかった一覧は更新の前のままです。当選番号登録を開き直すと読み込みます。")
                              << true;
  QTest::newRow("a name like markup") << QStringLiteral(
                                             "ファイルに当選番号のテーブル以外のテーブル「<b>x</b>」があります。")
                                      << true;
  QTest::newRow("longer than the screen") << QStringLiteral("当選番号").repeated(60) << false;
}

void TstMessageBox::linesStandWholeWhereTheyFit() {
  QFETCH(QString, prompt);
  QFETCH(bool, fits);
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QList<std::pair<int, int>> lines;
  QRect box, screen;
  showReal(prompt, MsgButtons::OK, QString(), [&](QMessageBox* b) {
    QVERIFY(QTest::qWaitForWindowExposed(b, testsupport::kWaitMs));
    QLabel* label = testsupport::textLabelOf(b);
    QVERIFY(label);
    shown = label->text();
    format = label->textFormat();
    lines = testsupport::linesOf(label);
    box = b->frameGeometry();
    screen = b->screen()->availableGeometry();
    QTest::keyClick(b->windowHandle(), Qt::Key_Return);
  });
  QCOMPARE(shown, prompt);
  const qsizetype paragraphs = prompt.count(QLatin1Char('\n')) + 1;
  if (fits)
    QCOMPARE(lines.size(), paragraphs);
  else
    QVERIFY(lines.size() > paragraphs);
  QCOMPARE(format, Qt::PlainText);
  QVERIFY2(box.width() <= screen.width(),
           qPrintable(QStringLiteral("%1 wide on a screen of %2").arg(box.width()).arg(screen.width())));
}

// A counted number ("第2141回", "10回分", "1,234回分", "3枚", "1,200円")
// stands whole on a line of a box, whoever shows the text: the box broke
// its lines between a number and the characters beside it, leaving "第1" at
// the end of one line and "回" at the start of the next. Each row is long
// enough to wrap several times, and laid out as it is at the box's width
// it breaks at least one of them. What the box is asked for its text, and a
// copy of the text selected in it, is the text as it was given.
void TstMessageBox::countedNumbersStayWhole_data() {
  QTest::addColumn<QString>("prompt");
  QStringList names;
  for (int draw = 2141; draw < 2181; ++draw) names << QStringLiteral("第%1回").arg(draw);
  QTest::newRow("draw names") << QStringLiteral("LOTO7: 登録済みの当選番号を100回分更新しました: ") +
                                     names.join(QStringLiteral("、")) + QStringLiteral(" ほか60回分。");
  QStringList counts;
  const QLocale english(QLocale::English);  // 12,345
  for (int i = 1; i <= 40; ++i) counts << english.toString(i * i * i * 7) + QStringLiteral("回分");
  QTest::newRow("counts") << QStringLiteral("当選番号の数: ") + counts.join(QStringLiteral("、")) + QStringLiteral("。");
  // Numbers of every length, so that wherever the box's width puts the
  // ends of its lines, some counted number meets one.
  QString sheets;
  for (int i = 1; i <= 30; ++i)
    sheets += QStringLiteral("マークシート%1枚で%2口、合計%3円。")
                  .arg(english.toString(i * i * 13), english.toString(i * i * 65), english.toString(i * i * 13000));
  QTest::newRow("sheets, tickets and yen") << sheets;
  QString several = QStringLiteral("第2141回の当選番号を登録できませんでした。\n");
  for (int i = 1; i <= 30; ++i)
    several += QStringLiteral("第%1回の予想選択番号を削除しますか。").arg(i * i * i * i * 97);
  QTest::newRow("several lines") << several;
}

void TstMessageBox::countedNumbersStayWhole() {
  QFETCH(QString, prompt);
  static const QRegularExpression kCounted(QStringLiteral("第?\\d+(?:,\\d{3})*(?:回分|回|枚|口|円)"));
  QString shown, text, accessible, copied, copiedWithMenu;
  QStringList broken, brokenAsGiven;
  QGuiApplication::clipboard()->clear();
  showReal(prompt, MsgButtons::OK, QString(), [&](QMessageBox* b) {
    QVERIFY(QTest::qWaitForWindowExposed(b, testsupport::kWaitMs));
    QLabel* label = testsupport::textLabelOf(b);
    QVERIFY(label);
    shown = label->text();
    broken = testsupport::brokenWords(label, kCounted);
    text = b->text();
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b)) accessible = a->text(QAccessible::Value);
    // The text as given, laid out in a label as wide as the box's.
    QLabel given(prompt);
    given.setFont(label->font());
    given.setWordWrap(true);
    given.setMargin(label->margin());
    given.setIndent(label->indent());
    given.resize(label->size());
    brokenAsGiven = testsupport::brokenWords(&given, kCounted);
    // The whole text selected with the mouse, and copied.
    const QRect area = label->contentsRect();
    QTest::mousePress(label, Qt::LeftButton, {}, area.topLeft() + QPoint(1, 1));
    QTest::mouseMove(label, area.bottomRight() - QPoint(1, 1));
    QTest::mouseRelease(label, Qt::LeftButton, {}, area.bottomRight() - QPoint(1, 1));
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    copied = QGuiApplication::clipboard()->text();
    // And copied again with the label's menu (コピー).
    QGuiApplication::clipboard()->clear();
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, area.center(), label->mapToGlobal(area.center()));
    QCoreApplication::sendEvent(label, &menuAsked);
    if (QMenu* menu = label->findChild<QMenu*>()) {
      for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-copy")) a->trigger();
      menu->close();
    }
    copiedWithMenu = QGuiApplication::clipboard()->text();
    QTest::keyClick(b->windowHandle(), Qt::Key_Return);
  });
  QVERIFY2(!brokenAsGiven.isEmpty(), "the text as given breaks no counted number: nothing is measured");
  QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", ")) + QStringLiteral(" broken in:\n") + shown));
  QCOMPARE(text, prompt);
  QCOMPARE(accessible, prompt);
  QCOMPARE(copied, prompt);
  QCOMPARE(copiedWithMenu, prompt);
}

// The log of every box is kept for the tests only (LUMARIX_TEST set): a
// running program keeps none.
void TstMessageBox::callsAreKeptOnlyUnderTests() {
  const QByteArray test = qgetenv("LUMARIX_TEST");
  MsgBoxService::setResponder([](const MsgBoxCall&) { return MsgAnswer::Yes; });
  qunsetenv("LUMARIX_TEST");
  const MsgAnswer shipped = MsgBox(nullptr, "Lumarixを終了します。", MsgButtons::YesNo);
  const qsizetype keptShipped = MsgBoxService::calls().size();
  qputenv("LUMARIX_TEST", "1");
  MsgBox(nullptr, "Lumarixを終了します。", MsgButtons::YesNo);
  const qsizetype keptTested = MsgBoxService::calls().size();
  if (test.isNull())
    qunsetenv("LUMARIX_TEST");
  else
    qputenv("LUMARIX_TEST", test);
  QCOMPARE(shipped, MsgAnswer::Yes);  // the responder still answers
  QCOMPARE(keptShipped, 0);
  QCOMPARE(keptTested, 1);
}

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
