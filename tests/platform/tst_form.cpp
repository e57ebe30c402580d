#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/windowservices.h"
#include "fixture.h"

namespace {
QStringList g_log;  // what the windows' handlers did, in order

class TestForm : public Form {
 public:
  explicit TestForm(const QString& name = "A") : name_(name) {
    Text1.set(0, new TextBox(this));
    Text1.set(1, new TextBox(this));
    twips::place(Text1(0), 90, 90, 1500, 300);
    twips::place(Text1(1), 90, 450, 1500, 300);
    Text1.connectAll(&ControlEvents::keyDown, [this](int i, int& code, int) {
      g_log << QString("%1 Text1(%2) down %3").arg(name_).arg(i).arg(code);
    });
    Text1.connectAll(&ControlEvents::keyPress, [this](int i, int& ascii) {
      g_log << QString("%1 Text1(%2) press %3").arg(name_).arg(i).arg(ascii);
    });
  }
  void Form_Load() override {
    ++loads;
    g_log << name_ + " load";
    setKeyPreview(true);
  }
  void Form_QueryUnload(bool& cancel) override {
    g_log << name_ + " query";
    cancel = refuseClose;
  }
  void Form_Unload() override { g_log << name_ + " unload"; }
  // Enter and Down move on, Up moves back; Enter never reaches a control.
  void Form_KeyDown(int& code, int shift) override {
    g_log << QString("%1 form down %2").arg(name_).arg(code);
    if (shift == 0 && (code == 13 || code == 40 || code == 38)) {
      windowservices::sendTab(code == 38);
      code = 0;
    }
  }
  void Form_KeyPress(int& ascii) override {
    g_log << QString("%1 form press %2").arg(name_).arg(ascii);
    if (ascii == 13) ascii = 0;
  }

  ControlArray<TextBox> Text1;
  int loads = 0;
  bool refuseClose = false;
  QString name_;
};

// A window loaded on its first use, as the program reaches its windows: the
// next use after an unload loads a fresh one.
template <class T>
class WindowSlot {
 public:
  WindowSlot() = default;
  explicit WindowSlot(std::function<T*()> factory) : factory_(std::move(factory)) {}

  T* get() {
    if (!isLoaded()) {
      T* w = factory_ ? factory_() : new T();
      p_ = w;
      w->load();
    }
    return p_.data();
  }
  T* operator->() { return get(); }
  bool isLoaded() const { return p_ && p_->isLoaded(); }
  T* ifLoaded() const { return isLoaded() ? p_.data() : nullptr; }

 private:
  QPointer<T> p_;
  std::function<T*()> factory_;
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
}  // namespace

class TstForm : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    g_log.clear();
    Forms::unloadAll();
    flushDeletes();
  }
  void loadedOnFirstUse();
  void closeUnloadsAndNextUseLoadsAfresh();
  void queryUnloadCancelKeepsWindow();
  void keyPreviewSeesKeysFirst();
  void keyPreviewMovesFocus();
  void unloadAll();
  void twipsGeometry();
  void placeSetWhileMinimised_data();
  void placeSetWhileMinimised();
  void fixedWindow();
  void shownInsideTheScreen_data();
  void shownInsideTheScreen();
  void centredByTheFrame_data();
  void centredByTheFrame();
  void centredOverItsOwner();
  void centredAgainWhenFramedLater();
  void keptInsideByTheFrame_data();
  void keptInsideByTheFrame();
  void largerThanTheScreen_data();
  void largerThanTheScreen();
};

void TstForm::loadedOnFirstUse() {
  WindowSlot<TestForm> slot;
  QVERIFY(!slot.isLoaded());
  QVERIFY(!slot.ifLoaded());
  TestForm* f = slot.get();
  QVERIFY(slot.isLoaded());
  QCOMPARE(slot.get(), f);
  QCOMPARE(slot->loads, 1);
  QVERIFY(!f->isVisible());  // loaded, not shown
  f->Form_Load();            // a window may run its load again
  QCOMPARE(f->loads, 2);
  QCOMPARE(slot.get(), f);
  f->unload();
}

void TstForm::closeUnloadsAndNextUseLoadsAfresh() {
  WindowSlot<TestForm> slot;
  slot->show();
  QPointer<TestForm> first = slot.get();
  first->Text1(0)->setText("typed");
  QVERIFY(first->close());  // the close box
  QCOMPARE(g_log, (QStringList{"A load", "A query", "A unload"}));
  QCOMPARE(first->unloadMode(), Form::UnloadMode::CloseBox);
  QVERIFY(!slot.isLoaded());
  QVERIFY(!first->isVisible());
  flushDeletes();
  QVERIFY(first.isNull());

  TestForm* second = slot.get();
  QCOMPARE(second->loads, 1);
  QCOMPARE(second->Text1(0)->text(), QString());  // design values again
  QVERIFY(second->unload());
  QVERIFY(!slot.isLoaded());
}

void TstForm::queryUnloadCancelKeepsWindow() {
  WindowSlot<TestForm> slot;
  slot->show();
  slot->refuseClose = true;
  QVERIFY(!slot->close());
  QVERIFY(!slot->unload());
  QVERIFY(slot.isLoaded());
  QVERIFY(slot->isVisible());
  QCOMPARE(g_log.count("A unload"), 0);
  slot->refuseClose = false;
  QVERIFY(slot->unload());
}

void TstForm::keyPreviewSeesKeysFirst() {
  WindowSlot<TestForm> slot;
  TestForm* f = slot.get();
  g_log.clear();
  QSignalSpy enter(f->Text1(0), &QLineEdit::returnPressed);
  QTest::keyClick(f->Text1(0), Qt::Key_A);
  QCOMPARE(g_log, (QStringList{"A form down 65", "A Text1(0) down 65", "A form press 97",
                               "A Text1(0) press 97"}));
  QCOMPARE(f->Text1(0)->text(), QString("a"));

  // Enter: the window's key down moves on and swallows it; the control
  // never hears of it.
  g_log.clear();
  QTest::keyClick(f->Text1(0), Qt::Key_Return);
  QCOMPARE(g_log, QStringList{"A form down 13"});
  QCOMPARE(enter.count(), 0);

  // Without preview the control alone handles its keys.
  f->setKeyPreview(false);
  g_log.clear();
  QTest::keyClick(f->Text1(0), Qt::Key_B);
  QCOMPARE(g_log, (QStringList{"A Text1(0) down 66", "A Text1(0) press 98"}));
  f->unload();
}

void TstForm::keyPreviewMovesFocus() {
  WindowSlot<TestForm> slot;
  TestForm* f = slot.get();
  f->show();
  QVERIFY(QTest::qWaitForWindowActive(f, testsupport::kWaitMs));
  f->Text1(0)->setFocus();
  QCOMPARE(QApplication::focusWidget(), f->Text1(0));
  windowservices::clearSentKeys();

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), f->Text1(1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QCOMPARE(QApplication::focusWidget(), f->Text1(0));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);  // held Shift
  QCOMPARE(QApplication::focusWidget(), f->Text1(0));
  QCOMPARE(windowservices::sentKeys(),
           QString("Tab down, Tab up, Shift down, Tab down, Tab up, Shift up"));
  // The synthesised Tab is not a key the window's handlers see.
  QVERIFY(!g_log.join('|').contains("down 9"));
  f->unload();
}

void TstForm::unloadAll() {
  WindowSlot<TestForm> a([] { return new TestForm("A"); });
  WindowSlot<TestForm> b([] { return new TestForm("B"); });
  WindowSlot<TestForm> c([] { return new TestForm("C"); });
  a.get();
  b.get();
  c.get();
  b->refuseClose = true;
  g_log.clear();
  QVERIFY(!Forms::unloadAll());
  QCOMPARE(g_log, (QStringList{"C query", "C unload", "B query", "A query", "A unload"}));
  QVERIFY(!a.isLoaded());
  QVERIFY(b.isLoaded());
  QVERIFY(!c.isLoaded());
  QCOMPARE(Forms::loaded().size(), size_t(1));
  b->refuseClose = false;
  QVERIFY(Forms::unloadAll());
  QVERIFY(Forms::loaded().empty());
}

void TstForm::twipsGeometry() {
  TestForm f;
  f.setBorderStyle(Form::FixedSingle);
  twips::resize(&f, 10595, 9755);
  QCOMPARE(twips::width(&f), 10595);
  QCOMPARE(twips::height(&f), 9755);
  QCOMPARE(f.size(), QSize((10595 - 120) / 15, (9755 - 450) / 15));
  twips::setWidth(&f, 6350);  // a fixed border still follows the window's own sizing
  QCOMPARE(twips::width(&f), 6350);
  QCOMPARE(twips::height(&f), 9755);
  twips::move(&f, 1000, 2000);
  QCOMPARE(twips::left(&f), 1000);
  QCOMPARE(twips::top(&f), 2000);
  f.centerOnScreen();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY(qAbs(twips::left(&f) / 15 + 6350 / 30 - screen.center().x()) <= 1);
}

// A place set while the window is minimised is read back at once, in
// twips, also by a setter that keeps the rest of the place (it reads the
// place first); the window stays minimised and takes that place when it is
// restored.
void TstForm::placeSetWhileMinimised_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("place") << "place";
  QTest::newRow("place, then move") << "move";
  QTest::newRow("place, then setWidth") << "width";
}

void TstForm::placeSetWhileMinimised() {
  QFETCH(QString, how);
  TestForm f;
  f.setFixedWindow("過去の予想", 5850, 7605);
  twips::move(&f, 1500, 1500);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f, testsupport::kWaitMs));
  f.showMinimized();
  QTRY_VERIFY_WITH_TIMEOUT(f.isMinimized(), testsupport::kWaitMs);

  // 200 x 150 px from the corner, a client area of 500 x 600 px.
  QRect want(3000, 2250, 7500 + 120, 9000 + 450);
  if (how == "place") {
    twips::place(&f, want.x(), want.y(), want.width(), want.height());
  } else if (how == "move") {
    twips::place(&f, 4500, 4500, want.width(), want.height());
    twips::move(&f, want.x(), want.y());
  } else {
    twips::place(&f, want.x(), want.y(), 6000 + 120, want.height());
    twips::setWidth(&f, want.width());
  }
  const QRect read(twips::left(&f), twips::top(&f), twips::width(&f), twips::height(&f));
  QCOMPARE(read, want);
  QVERIFY(f.isMinimized());

  f.showNormal();
  QTRY_VERIFY_WITH_TIMEOUT(!f.isMinimized(), testsupport::kWaitMs);
  QTRY_COMPARE_WITH_TIMEOUT(f.pos(), QPoint(200, 150), testsupport::kWaitMs);
  QCOMPARE(f.size(), QSize(500, 600));
  const QRect after(twips::left(&f), twips::top(&f), twips::width(&f), twips::height(&f));
  QCOMPARE(after, want);
}

// The frame that the window system drew around a shown window.
QMargins drawnFrame(const QWidget& w) {
  const QRect f = w.frameGeometry(), g = w.geometry();
  return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

void TstForm::fixedWindow() {
  TestForm f;
  f.setFixedWindow("当選番号登録", 8895, 8055);
  QCOMPARE(f.caption(), QString("当選番号登録"));
  QCOMPARE(f.borderStyle(), Form::FixedSingle);
  QCOMPARE(f.size(), QSize(593, 537));  // the inside, 15 twips a pixel
  QCOMPARE(twips::width(&f), 8895 + 120);
  QCOMPARE(twips::height(&f), 8055 + 450);
  QCOMPARE(f.minimumSize(), f.maximumSize());
  QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
}

// A window whose place runs off the screen is moved inside the screen's
// available area when shown, as little as needed (its frame counted, as
// its place in twips counts it); where it fits, nothing changes. The place
// is given as the offset of the window's frame from the area's corner that
// it is nearest, in pixels.
void TstForm::shownInsideTheScreen_data() {
  QTest::addColumn<QPoint>("offset");    // from the area's top left; a negative x or y: from its right or bottom edge
  QTest::addColumn<QPoint>("expected");  // the same way
  QTest::newRow("fits") << QPoint(40, 30) << QPoint(40, 30);
  QTest::newRow("touches the bottom right corner") << QPoint(-300, -200) << QPoint(-300, -200);
  QTest::newRow("22 px off the right edge") << QPoint(-278, 30) << QPoint(-300, 30);
  QTest::newRow("off the bottom") << QPoint(40, -150) << QPoint(40, -200);
  QTest::newRow("off the left and the top") << QPoint(-10000, -10000) << QPoint(0, 0);
}

void TstForm::shownInsideTheScreen() {
  QFETCH(QPoint, offset);
  QFETCH(QPoint, expected);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The frame of 300 x 200 px (the allowance of 8 x 30 px included).
  const QSize outer(300, 200);
  auto place = [&](QPoint o) {
    if (o.x() == -10000) return area.topLeft() - QPoint(50, 40);
    return QPoint(o.x() >= 0 ? area.x() + o.x() : area.x() + area.width() + o.x(),
                  o.y() >= 0 ? area.y() + o.y() : area.y() + area.height() + o.y());
  };
  TestForm f;
  f.setFixedWindow("過去の予想", twips::fromPx(outer.width()) - 120, twips::fromPx(outer.height()) - 450);
  const QPoint at = place(offset);
  twips::move(&f, twips::fromPx(at.x()), twips::fromPx(at.y()));
  f.show();
  const QPoint want = place(expected);
  QCOMPARE(QPoint(twips::toPx(twips::left(&f)), twips::toPx(twips::top(&f))), want);
  QCOMPARE(twips::width(&f), twips::fromPx(outer.width()));
}

// A window is centred by the frame the window system draws (the offscreen
// platform draws one of 2 px a side, not the allowance of 8 x 30 px): once
// it has framed the window, by its own frame; before, by the frame of a
// window of the program it has framed; before any, by the allowance, and
// then again by its own frame as soon as it is framed. Its client area
// keeps the size the window set.
void TstForm::centredByTheFrame_data() {
  QTest::addColumn<QString>("framed");  // what the window system has framed when it is centred
  QTest::newRow("no window yet") << "none";
  QTest::newRow("another window of the program") << "other";
  QTest::newRow("this window") << "own";
}

void TstForm::centredByTheFrame() {
  QFETCH(QString, framed);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TestForm other("B");
  TestForm f;
  f.setFixedWindow("過去の予想", 5850, 7605);
  const QSize client = f.size();
  if (framed == "other") {
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other, testsupport::kWaitMs));
    QVERIFY(!drawnFrame(other).isNull());
  } else if (framed == "own") {
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f, testsupport::kWaitMs));
    twips::move(&f, 150, 150);
  }
  f.centerOnScreen();
  const QPoint placed = f.pos();
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f, testsupport::kWaitMs));
  QVERIFY(!drawnFrame(f).isNull());
  QTRY_VERIFY2_WITH_TIMEOUT(testsupport::centreOffset(f.frameGeometry(), area).manhattanLength() <= 2,
                            qPrintable(testsupport::frameText(&f)), testsupport::kWaitMs);
  if (framed != "none") QCOMPARE(f.pos(), placed);  // placed by a frame drawn: it stays
  QCOMPARE(f.size(), client);
}

// The entry window's way: centred over the window that opened it, frame on
// frame.
void TstForm::centredOverItsOwner() {
  TestForm owner("B");
  owner.setFixedWindow("当選番号リスト", 10475, 9305);
  owner.show();
  QVERIFY(QTest::qWaitForWindowExposed(&owner, testsupport::kWaitMs));
  twips::move(&owner, 300, 450);
  TestForm f;
  f.setFixedWindow("当選番号登録", 8895, 8055);
  f.centerOver(&owner);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f, testsupport::kWaitMs));
  QVERIFY(testsupport::centreOffset(f.frameGeometry(), owner.frameGeometry()).manhattanLength() <= 2);
}

// A window manager frames a window a moment after showing it, where the
// window stands, moving the client area into the frame; a window centred
// before that stands by an assumed frame and is centred again by the frame
// drawn. The offscreen platform frames a window as soon as it makes it, and
// again wherever the window is placed, by the window's flags then: here the
// window's platform window is made frameless (a window not framed yet),
// centred so, and then framed where it stands, as a window manager frames
// it.
void TstForm::centredAgainWhenFramedLater() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TestForm f;
  f.setFixedWindow("過去の予想", 5850, 7605);
  const QSize client = f.size();
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f, testsupport::kWaitMs));
  QWindow* platform = f.windowHandle();
  const Qt::WindowFlags flags = platform->flags();
  platform->setFlags(flags | Qt::FramelessWindowHint);
  platform->setFramePosition(platform->framePosition());
  QTRY_VERIFY_WITH_TIMEOUT(!twips::frameKnown(&f), testsupport::kWaitMs);

  f.centerOnScreen();  // by the allowance of 8 x 30 px
  QCoreApplication::processEvents();
  QVERIFY(!twips::frameKnown(&f));
  const QPoint placed = f.frameGeometry().topLeft();
  QVERIFY(testsupport::centreOffset(f.frameGeometry().adjusted(0, 0, 8, 30), area).manhattanLength() <= 2);

  platform->setFlags(flags);
  platform->setFramePosition(placed);
  QTRY_VERIFY_WITH_TIMEOUT(twips::frameKnown(&f), testsupport::kWaitMs);
  QTRY_VERIFY2_WITH_TIMEOUT(testsupport::centreOffset(f.frameGeometry(), area).manhattanLength() <= 2,
                            qPrintable(testsupport::frameText(&f)), testsupport::kWaitMs);
  QCOMPARE(f.size(), client);
}

// A window that runs off the screen's right or bottom edge is moved in
// until its frame, as drawn, touches that edge: the frame of the window
// itself once drawn, else that of another window of the program. The
// place is given by how far the frame's right and bottom edges run past
// those of the area (negative: inside it).
void TstForm::keptInsideByTheFrame_data() {
  QTest::addColumn<bool>("ownFrame");
  QTest::addColumn<QPoint>("overrun");
  QTest::addColumn<QPoint>("expected");
  for (bool own : {false, true}) {
    const char* whose = own ? "its own frame" : "another window's frame";
    QTest::addRow("%s: 22 px off the right edge", whose) << own << QPoint(22, -40) << QPoint(0, -40);
    QTest::addRow("%s: 50 px off the bottom", whose) << own << QPoint(-10, 50) << QPoint(-10, 0);
    QTest::addRow("%s: touching the corner", whose) << own << QPoint(0, 0) << QPoint(0, 0);
  }
}

void TstForm::keptInsideByTheFrame() {
  QFETCH(bool, ownFrame);
  QFETCH(QPoint, overrun);
  QFETCH(QPoint, expected);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TestForm other("B");
  TestForm f;
  f.setFixedWindow("過去の予想", 5850, 7605);
  QWidget& framed = ownFrame ? static_cast<QWidget&>(f) : other;
  framed.show();
  QVERIFY(QTest::qWaitForWindowExposed(&framed, testsupport::kWaitMs));
  const QSize outer = f.size().grownBy(drawnFrame(framed));
  const QPoint at(area.right() + 1 + overrun.x() - outer.width(), area.bottom() + 1 + overrun.y() - outer.height());
  twips::move(&f, twips::fromPx(at.x()), twips::fromPx(at.y()));
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f, testsupport::kWaitMs));
  const QRect drawn = f.frameGeometry();
  QCOMPARE(drawn.size(), outer);
  QCOMPARE(QPoint(drawn.right() - area.right(), drawn.bottom() - area.bottom()), expected);
}

// A window whose frame would be larger than the screen's available area
// shows its client area, laid out as ever, in a view that scrolls, as large
// as the area allows, and stands inside the area; its size in twips stays
// that of the whole client area. Keys reach its controls and handlers as
// ever, and a control reached with Tab is scrolled into sight. Where it
// fits, nothing changes. Sizes are given by how far the window's frame
// (the offscreen platform's 2 px a side) runs past the area.
void TstForm::largerThanTheScreen_data() {
  QTest::addColumn<QSize>("overrun");  // of the frame beyond the area
  QTest::addColumn<bool>("across");    // scrolls across
  QTest::addColumn<bool>("down");      // scrolls down
  QTest::newRow("fits") << QSize(-20, -20) << false << false;
  QTest::newRow("as large as the area") << QSize(0, 0) << false << false;
  QTest::newRow("a pixel too wide") << QSize(1, -100) << true << false;
  QTest::newRow("too wide, a bar's height to spare") << QSize(89, -30) << true << false;
  QTest::newRow("too wide, no height to spare") << QSize(89, -2) << true << true;
  QTest::newRow("too tall") << QSize(-200, 40) << false << true;
  QTest::newRow("too wide and too tall") << QSize(300, 300) << true << true;
}

void TstForm::largerThanTheScreen() {
  QFETCH(QSize, overrun);
  QFETCH(bool, across);
  QFETCH(bool, down);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TestForm other("B");  // framed first, so that its frame is the one assumed
  other.show();
  QVERIFY(QTest::qWaitForWindowExposed(&other, testsupport::kWaitMs));
  const QSize whole = area.size() - QSize(4, 4) + overrun;
  TestForm f;
  f.setFixedWindow("データ解析", twips::fromPx(whole.width()), twips::fromPx(whole.height()));
  auto* last = new PictureButton(&f);  // at the client area's bottom right corner
  twips::place(last, twips::fromPx(whole.width() - 100), twips::fromPx(whole.height() - 20), 1500, 300);
  f.load();
  f.centerOnScreen();
  f.show();
  QVERIFY(QTest::qWaitForWindowActive(&f, testsupport::kWaitMs));

  const bool scrolls = overrun.width() > 0 || overrun.height() > 0;
  auto* view = f.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  QCOMPARE(view != nullptr, scrolls);
  QVERIFY(area.contains(f.frameGeometry()));
  QCOMPARE(QSize(twips::width(&f), twips::height(&f)),
           QSize(twips::fromPx(whole.width()) + 120, twips::fromPx(whole.height()) + 450));
  QWidget* client = scrolls ? view->widget() : &f;
  QCOMPARE(client->size(), whole);
  QCOMPARE(f.Text1(1)->parentWidget(), client);
  QCOMPARE(f.Text1(1)->geometry(), QRect(6, 30, 100, 20));
  QCOMPARE(last->parentWidget(), client);
  // Centred on the area as it stands now, with its view fitted (centred
  // before for its whole client area).
  const QPoint off = testsupport::centreOffset(f.frameGeometry(), area);
  QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, qPrintable(testsupport::frameText(&f)));
  if (scrolls) {
    QCOMPARE(view->horizontalScrollBar()->isVisible(), across);
    QCOMPARE(view->verticalScrollBar()->isVisible(), down);
    if (across) QCOMPARE(f.frameGeometry().width(), area.width());
    if (down) QCOMPARE(f.frameGeometry().height(), area.height());
    QCOMPARE(view->geometry(), f.rect());
  } else {
    QCOMPARE(f.size(), whole);
  }

  // Keys: the window's key handler moves the focus on, and Tab takes it to
  // the last control, brought into sight.
  f.Text1(0)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), f.Text1(1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(last));
  const QRect seen = QRect(f.mapToGlobal(QPoint(0, 0)), scrolls ? view->viewport()->size() : f.size());
  QVERIFY(seen.contains(QRect(last->mapToGlobal(QPoint(0, 0)), last->size())));

  // A size set afterwards is the client area's; the view follows it.
  twips::setHeight(&f, 3000 + 450);
  QCOMPARE(twips::height(&f), 3000 + 450);
  QCOMPARE(client->height(), 200);
  if (scrolls) {
    QVERIFY(!view->verticalScrollBar()->isVisible());
    QCOMPARE(f.height(), 200 + (across ? view->horizontalScrollBar()->height() : 0));
  }
}

QTEST_MAIN(TstForm)
#include "tst_form.moc"
