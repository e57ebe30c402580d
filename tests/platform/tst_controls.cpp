/*
 * Exercises the form controls without any form around them: a test builds the controls it needs,
 * counts or logs their signals, works them through setters or simulated mouse and key events, and
 * compares the log and the final state. The option group and combo pick tests are table driven,
 * their `_data` function filling the rows that the function of the same name then reads column by
 * column. Setters can raise the same signals as a user does, so several tests connect or reset
 * their counters only after the starting state is set.
 */
#include <QtTest>
#include <QAbstractItemView>
#include <QLineEdit>

#include "platform/controls.h"
#include "waits.h"

// Option buttons, check boxes, combo boxes, text boxes and control arrays:
// the event rules that the windows rely on.
class TstControls : public QObject {
  Q_OBJECT

 private slots:
  void optionGroup_data();
  void optionGroup();
  void optionUserClick();
  void optionHandlerSeesGroupAlreadySwitched();
  void checkButton();
  void comboChange();
  void comboClick();
  void comboUserPick();
  void comboClickOnlyFromTheList_data();
  void comboClickOnlyFromTheList();
  void textBoxKeys();
  void focusAndKeyEventsOfEveryControl();
  void controlArrayPassesIndex();
  void twipsPlaces();
};

// Ops on three buttons of one group: "2+" sets button 2 on in code, "2-" off.
void TstControls::optionGroup_data() {
  // The column names here must match the names that QFETCH asks for in optionGroup.
  QTest::addColumn<QString>("ops");
  QTest::addColumn<QString>("handlers");  // indexes whose handler ran, in order
  QTest::addColumn<QString>("values");    // final values of buttons 0..2

  QTest::newRow("set on runs handler") << "1+" << "1" << "010";
  QTest::newRow("set on again: nothing") << "1+ 1+" << "1" << "010";
  // Button 1 goes off when 2 comes on, yet only the two "+" steps run handlers: "1 2", and 001
  // remains.
  QTest::newRow("others go off silently") << "1+ 2+" << "1 2" << "001";
  QTest::newRow("set off: no handler") << "1+ 1-" << "1" << "000";
  // A group may have no button on. After "0-" button 0 is off, so the second "0+" is a real change
  // and runs the handler again.
  QTest::newRow("all off, then on again") << "0+ 0- 0+" << "0 0" << "100";
  QTest::newRow("off an off button") << "2-" << "" << "000";
}

void TstControls::optionGroup() {
  QFETCH(QString, ops);
  QFETCH(QString, handlers);
  QFETCH(QString, values);

  QWidget w;
  OptionGroup g;
  ControlArray<OptionButton> opt;
  for (int i = 0; i < 3; ++i) opt.set(i, new OptionButton(&w))->setGroup(&g);
  QStringList ran;
  opt.connectAll(&OptionButton::optionClick, [&](int i) { ran << QString::number(i); });

  // The first character is the button's index and the last its new state, so "2-" becomes
  // opt(2)->setValue(false). Indexes must stay one digit long. The row with no handlers still runs
  // its step.
  for (const QString& op : ops.split(' ', Qt::SkipEmptyParts))
    opt(op.left(1).toInt())->setValue(op.endsWith('+'));

  QCOMPARE(ran.join(' '), handlers);
  QString v;
  for (int i = 0; i < 3; ++i) v += opt(i)->value() ? '1' : '0';
  QCOMPARE(v, values);
}

void TstControls::optionUserClick() {
  QWidget w;
  OptionGroup g;
  // Declared after their parent, the buttons are destroyed before it and leave its child list, so
  // the window does not delete them a second time.
  OptionButton a(&w), b(&w);
  a.setGroup(&g);
  b.setGroup(&g);
  // At 15 twips to the pixel each button is 100 by 20 pixels, and the second starts at pixel 30,
  // clear of the first.
  twips::place(&a, 0, 0, 1500, 300);
  twips::place(&b, 0, 450, 1500, 300);
  bool drawnDown = false;  // graphical: behaves the same, drawn down while on
  b.setFace([&](QPainter&, const QRect&, bool down) { drawnDown = down; });
  int clicksA = 0, clicksB = 0;
  connect(&a, &OptionButton::optionClick, [&] { ++clicksA; });
  connect(&b, &OptionButton::optionClick, [&] { ++clicksB; });
  w.show();

  QTest::mouseClick(&b, Qt::LeftButton);
  QCOMPARE(clicksB, 1);
  QVERIFY(b.value());
  // Grabbing renders the button at once, which runs the face callback with the current state; no
  // paint event has to be waited for.
  b.grab();
  QVERIFY(drawnDown);
  QTest::mouseClick(&b, Qt::LeftButton);  // on already: nothing
  QCOMPARE(clicksB, 1);
  QTest::mouseClick(&a, Qt::LeftButton);
  QCOMPARE(clicksA, 1);
  QVERIFY(a.value());
  QVERIFY(!b.value());
  QCOMPARE(clicksB, 1);
  QCOMPARE(g.selected(), &a);
  b.grab();
  QVERIFY(!drawnDown);
}

void TstControls::optionHandlerSeesGroupAlreadySwitched() {
  OptionGroup g;
  OptionButton a, b;
  a.setGroup(&g);
  b.setGroup(&g);
  a.setValue(true);
  bool aWasOff = false;
  // The handler runs inside setValue, so it catches the state at the moment of the signal: the old
  // button must be off and the new one on before it is raised.
  connect(&b, &OptionButton::optionClick, [&] { aWasOff = !a.value() && b.value(); });
  b.setValue(true);
  QVERIFY(aWasOff);
}

void TstControls::checkButton() {
  CheckButton c;
  QList<int> seen;
  // Logs the value read inside the handler, which shows that it is already the new one when the
  // signal comes.
  connect(&c, &CheckButton::checkClick, [&] { seen << c.value(); });
  c.setValue(1);
  c.setValue(1);  // same value: no handler
  c.setValue(0);
  QCOMPARE(seen, (QList<int>{1, 0}));

  QWidget w;
  CheckButton g(&w);
  // A face that draws nothing is enough here: clicks must still toggle the value from 0 to 1 and
  // back, one signal each.
  g.setFace([](QPainter&, const QRect&, bool) {});
  twips::place(&g, 0, 0, 405, 375);
  int n = 0;
  connect(&g, &CheckButton::checkClick, [&] { ++n; });
  w.show();
  QTest::mouseClick(&g, Qt::LeftButton);
  QCOMPARE(g.value(), 1);
  QTest::mouseClick(&g, Qt::LeftButton);
  QCOMPARE(g.value(), 0);
  QCOMPARE(n, 2);
}

void TstControls::comboChange() {
  ComboBox c(ComboBox::DropDownCombo);
  for (const char* s : {"全て", "50", "100"}) c.addItem(QString::fromUtf8(s));
  // A plain QComboBox makes the first item added to an empty list current; this one must not.
  QCOMPARE(c.text(), QString());  // adding items leaves the text alone
  int changes = 0, clicks = 0;
  connect(&c, &ComboBox::change, [&] { ++changes; });
  connect(&c, &ComboBox::comboClick, [&] { ++clicks; });

  c.setText("100");
  c.setText("100");  // the same text raises change again
  QCOMPARE(changes, 2);
  // Text set in code is looked up in the list: "100" is the third item, so the index is 2.
  QCOMPARE(c.listIndex(), 2);

  c.setText("");
  // Reset after the text is emptied, so that only the three typed characters are counted, one
  // change each.
  changes = 0;
  QTest::keyClicks(&c, "123");
  QCOMPARE(changes, 3);
  QCOMPARE(c.text(), QString("123"));
  QCOMPARE(c.listIndex(), -1);

  c.setText("50");
  changes = 0;
  // By default QComboBox reports an entered text as activated, or adds it to the list when it is
  // new; both must stay away here.
  QTest::keyClick(c.lineEdit(), Qt::Key_Return);  // Enter picks nothing, adds nothing
  QCOMPARE(clicks, 0);
  QCOMPARE(changes, 0);
  QCOMPARE(c.listCount(), 3);
}

// A drop-down combo raises its click for a pick in its list only: typing an
// item's text and pressing Enter or leaving the box is no pick.
void TstControls::comboClickOnlyFromTheList_data() {
  // A row's steps are separated by spaces and run in order; `clicks` and `text` are what is
  // expected after the last one.
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<QString>("text");
  QTest::newRow("typed, Enter") << "enter" << 0 << "9";
  QTest::newRow("typed, left") << "leave" << 0 << "9";
  QTest::newRow("typed, Enter, left") << "enter leave" << 0 << "9";
  QTest::newRow("arrow key") << "down" << 1 << "9";
  // The arrow key moves only the list's own cursor, which is no pick; Enter makes the single pick.
  QTest::newRow("list: arrow key and Enter") << "popup keys" << 1 << "8";
  QTest::newRow("list: mouse") << "popup mouse" << 1 << "8";
}
void TstControls::comboClickOnlyFromTheList() {
  QFETCH(QString, how);
  QFETCH(int, clicks);
  QFETCH(QString, text);
  QWidget w;
  auto* c = new ComboBox(ComboBox::DropDownCombo, &w);
  auto* other = new TextBox(&w);
  other->move(0, 40);
  for (const char* s : {"10", "9", "8"}) c->addItem(QString::fromUtf8(s));
  // Set before the counter is connected, because choosing an index in code raises comboClick too.
  c->setListIndex(0);
  w.show();
  // Focus moves take effect only in an active window, and the "leave" step depends on one.
  QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kWaitMs));
  c->setFocus();
  int n = 0;
  connect(c, &ComboBox::comboClick, [&] { ++n; });
  const QStringList steps = how.split(' ');
  if (steps[0] == "enter" || steps[0] == "leave") {
    // With the old text selected, the typed "9" replaces "10" instead of being added to it.
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "9");
  }
  // "keys" and "mouse" match no branch of their own; the "popup" step reads them from steps[1].
  for (const QString& step : steps) {
    if (step == "enter") QTest::keyClick(c->lineEdit(), Qt::Key_Return);
    if (step == "leave") other->setFocus();
    if (step == "down") QTest::keyClick(c->lineEdit(), Qt::Key_Down);
    if (step == "popup") {
      c->showPopup();
      QAbstractItemView* list = c->view();
      QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), testsupport::kWaitMs);
      if (steps[1] == "keys") {
        // Starting from row 1 makes the result independent of where the list opened: Down goes to
        // row 2, and Enter picks "8".
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
      } else {
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the view.
        const QRect r = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
      }
      QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), testsupport::kWaitMs);
    }
  }
  QCOMPARE(n, clicks);
  QCOMPARE(c->text(), text);
}

void TstControls::comboClick() {
  for (auto style : {ComboBox::DropDownCombo, ComboBox::DropDownList}) {
    ComboBox c(style);
    c.addItem("LOTO7");
    c.addItem("LOTO6");
    QCOMPARE(c.listIndex(), -1);
    int changes = 0, clicks = 0;
    QString textInHandler;
    connect(&c, &ComboBox::change, [&] { ++changes; });
    connect(&c, &ComboBox::comboClick, [&] {
      ++clicks;
      // The text is read inside the handler, which must already see the picked item, not the one
      // before.
      textInHandler = c.text();
    });
    c.setListIndex(1);
    QCOMPARE(clicks, 1);
    // A pick changes the text but raises comboClick alone; `change` is for text typed or set.
    QCOMPARE(changes, 0);
    QCOMPARE(textInHandler, QString("LOTO6"));
    QCOMPARE(c.listIndex(), 1);
    c.clear();
    QCOMPARE(c.text(), QString());
    QCOMPARE(c.listCount(), 0);
  }
}

void TstControls::comboUserPick() {
  ComboBox c(ComboBox::DropDownCombo);
  c.addItem("10");
  c.addItem("9");
  // This raises comboClick as well, so the handlers are connected afterwards and count just the
  // arrow key.
  c.setListIndex(0);
  int clicks = 0, changes = 0;
  connect(&c, &ComboBox::comboClick, [&] { ++clicks; });
  connect(&c, &ComboBox::change, [&] { ++changes; });
  QTest::keyClick(&c, Qt::Key_Down);  // an arrow key picks the next item
  QCOMPARE(clicks, 1);
  QCOMPARE(changes, 0);
  QCOMPARE(c.text(), QString("9"));
  QCOMPARE(c.listIndex(), 1);
}

void TstControls::textBoxKeys() {
  TextBox t;
  QStringList downs;
  // The code comes by reference, and a handler that sets it to 0 swallows the key. It is logged
  // first, so the swallowed Up still appears as 38/0.
  connect(t.events, &ControlEvents::keyDown, [&](int& code, int shift) {
    downs << QString("%1/%2").arg(code).arg(shift);
    if (code == 38) code = 0;  // swallow Up
  });
  connect(t.events, &ControlEvents::keyPress, [&](int& ascii) {
    if (ascii == '5') ascii = 0;  // swallowed
    if (ascii == 'x') ascii = 'y';  // typed instead
  });
  int changes = 0;
  connect(&t, &TextBox::change, [&] { ++changes; });

  // "a" passes, "5" is dropped and "x" turns into "y": "ay" after two changes. All three still
  // reach keyDown, which reports keys and not characters, hence 65 for a small "a".
  QTest::keyClicks(&t, "a5x");
  QCOMPARE(t.text(), QString("ay"));
  QCOMPARE(changes, 2);
  QTest::keyClick(&t, Qt::Key_Up);
  QTest::keyClick(&t, Qt::Key_Down, Qt::ShiftModifier);
  // Shift+Down: the Shift key itself comes first.
  QCOMPARE(downs, (QStringList{"65/0", "53/0", "88/0", "38/0", "16/1", "40/1"}));

  QTest::keyClick(&t, Qt::Key_Backspace);  // an untouched key edits as usual
  QCOMPARE(t.text(), QString("a"));
}

void TstControls::focusAndKeyEventsOfEveryControl() {
  // The log outlives the window: closing it moves the focus, which logs.
  QStringList log;
  QWidget w;
  auto* text = new TextBox(&w);
  auto* edit = new ComboBox(ComboBox::DropDownCombo, &w);
  auto* list = new ComboBox(ComboBox::DropDownList, &w);
  auto* check = new CheckButton(QStringLiteral("x"), &w);
  list->addItem("1");
  list->addItem("2");
  const QList<QWidget*> controls{text, edit, list, check};
  // Must keep the order of `controls`, since the log names a control by its position: 0 text, 1
  // edit, 2 list, 3 check.
  const QList<ControlEvents*> events{text->events, edit->events, list->events, check->events};
  for (int i = 0; i < events.size(); ++i) {
    // The index is captured by value because the handlers run after the loop has ended.
    connect(events[i], &ControlEvents::gotFocus, [&log, i] { log << QStringLiteral("got %1").arg(i); });
    connect(events[i], &ControlEvents::lostFocus, [&log, i] { log << QStringLiteral("lost %1").arg(i); });
    connect(events[i], &ControlEvents::keyDown, [&log, i](int& code, int) { log << QStringLiteral("down %1/%2").arg(i).arg(code); });
  }
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kWaitMs));
  for (QWidget* c : controls) c->setFocus();
  text->setFocus();
  // For each move the control that loses the focus reports before the one that gains it.
  QCOMPARE(log, (QStringList{"got 0", "lost 0", "got 1", "lost 1", "got 2", "lost 2", "got 3",
                             "lost 3", "got 0"}));
  // Keys typed into the edit part of a combo box are the combo box's.
  log.clear();
  edit->setFocus();
  // The key goes to whichever widget really holds the focus. It must be logged once, for the combo
  // box, even though its edit part takes the text.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
  QCOMPARE(edit->text(), QString("a"));
  QCOMPARE(log, (QStringList{"lost 0", "got 1", "down 1/65"}));
}

void TstControls::controlArrayPassesIndex() {
  QWidget w;
  ControlArray<TextBox> box;
  for (int i = 0; i < 3; ++i) box.set(i, new TextBox(&w));
  ControlArray<PictureButton> cmd;
  cmd.set(2, new PictureButton(&w));  // arrays may have gaps
  QList<int> lost, pressed, clicked;
  box.connectAll(&ControlEvents::lostFocus, [&](int i) { lost << i; });
  // Packs index and character into one number: Backspace is 8, so box 1 gives 1 * 1000 + 8 = 1008.
  box.connectAll(&ControlEvents::keyPress, [&](int i, int& ascii) { pressed << i * 1000 + ascii; });
  cmd.connectAll(&PictureButton::commandClick, [&](int i) { clicked << i; });

  // Raised directly, so the index passing is tested without showing the window or moving the
  // focus.
  emit box(2)->events->lostFocus();
  QTest::keyClick(box(1), Qt::Key_Backspace);
  cmd(2)->click();
  QCOMPARE(lost, QList<int>{2});
  QCOMPARE(pressed, QList<int>{1008});
  QCOMPARE(clicked, QList<int>{2});
  // The count is the highest index plus one, gaps included: only index 2 is filled, giving 3, and
  // index 0 yields null.
  QCOMPARE(cmd.count(), 3);
  QVERIFY(!cmd(0));
  QCOMPARE(box.indexOf(box(1)), 1);
}

void TstControls::twipsPlaces() {
  QWidget w;
  TextBox t(&w);
  // The left edge is 2250 + 1350 = 3600 twips, or pixel 240; the others divide by 15 to 23, 29 and
  // 26.
  twips::place(&t, 2250 + 450 * 3, 345, 435, 390);
  QCOMPARE(t.geometry(), QRect(240, 23, 29, 26));
  QCOMPARE(twips::left(&t), 3600);
  QCOMPARE(twips::top(&t), 345);  // exact, though 345 twips is 23 pixels
  QCOMPARE(twips::height(&t), 390);

  // A panel parked left of the edge and slid step by step keeps its twips.
  Frame f(&w);
  twips::place(&f, -3150, 0, 3540, 1635);
  int l = twips::left(&f);
  // The steps 0 to 83 add up to 3486, taking the left edge from -3150 to 336; less 150 that is 186
  // twips. This is 12.4 pixels, so the frame stands at pixel 12, while reading back from pixels
  // would give only 180.
  for (int s = 0; s <= 83; ++s) l += s;
  twips::setLeft(&f, l - 150);
  QCOMPARE(twips::left(&f), 186);
  QCOMPARE(f.x(), 12);
  // A move that bypasses twips::place must make the remembered 3600 twips void, or left would go
  // on reporting the old place.
  t.move(0, 0);  // moved by pixels: read from the pixels
  QCOMPARE(twips::left(&t), 0);
}

QTEST_MAIN(TstControls)
#include "tst_controls.moc"
