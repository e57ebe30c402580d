#pragma once

// The fixture of every test that drives the program's windows or its shared
// module. A test class derives from ProgramTest instead of QObject:
//
//   class TestFrmMain : public ProgramTest {
//     Q_OBJECT
//     void setUp() override { ... }     // optional, after the reset
//    private slots:
//     void startsOnTheWeekdaysGame();
//   };
//
// Before each test function every program global is back at its start
// value: BALL_CNT 0, KOSIN_FLG all clear, DB_CONN closed, KAKUTEI_NUM empty,
// FROM_MAIN clear, LUMARIX_TEST set (boxes answer without a dialog and are
// logged), the message-box log empty and no responder, no preview
// hook, no window factory and no interval-window hook (a test provides the
// windows it drives in setUp()), the random pick's generator seeded with
// kPickSeed, the real system date, and the settings file a fresh one of this
// test function's own (never the one beside the program); Qt's own texts
// are in Japanese, as the program installs them. After it, the
// windows it left loaded are unloaded. A test class must not define init()
// or cleanup() itself: it overrides setUp() and tearDown().

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "base/sprite_cells.h"
#include "waits.h"

class ProgramTest : public QObject {
  Q_OBJECT
 protected:
  virtual void setUp() {}
  virtual void tearDown() {}
  // The folder of this test function's own files (the settings file among
  // them); emptied before each test function.
  QString scratchPath(const QString& name) const;

 private slots:
  void init();
  void cleanup();

 private:
  QTemporaryDir* scratch_ = nullptr;
};

class FlexGrid;
class Picture;
class QComboBox;
class QLabel;
class QPoint;
class QRect;
class QRegularExpression;
class QWidget;
class frmMAIN;

namespace testsupport {
// The seed of the random pick's generator at the start of every test function.
inline constexpr unsigned kPickSeed = 20261217;
// The sprite cells a picture was made of, left to right: "x,y" each (with
// "@dx", the place in the picture, when `withPlace`); "" for no picture.
QString spriteCells(const Picture& p, bool withPlace = false);
// What spriteCells answers for a picture made of `cells` side by side, each
// placed right after the one before; name cells through sprite_cells.h:
//   spriteCells(pic, true) == expectedCells({sprite::ball(1), sprite::ball(2)}, true)
QString expectedCells(const QList<SpriteCell>& cells, bool withPlace = false);
// Shows window `w` and makes it the active window, so that focus changes and
// keys reach its controls as they reach a user's; false when it never
// became active.
bool showActive(QWidget* w);
// A left click on control `control` of a window of type W, as a step of a
// window's table of controls: clickOn(&frmMAIN::Command8).
template <class W, class Control>
std::function<void(W*)> clickOn(Control* W::*control) {
  return [control](W* w) { QTest::mouseClick(w->*control, Qt::LeftButton); };
}
// A left click on `control`, and a key typed in the window that holds it,
// as the window system hands them to the program: through the control's
// window (QWindow), so that Qt's modal blocking and every application
// filter apply as for a user's input (a click sent to the widget itself
// passes them by). False when the window has no platform window yet.
bool clickThroughWindow(QWidget* control);
bool keyThroughWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text that an input method commits (as a Japanese input method types
// 「５」), sent to `target` as the platform's input context sends it to the
// focus widget.
void commitText(QWidget* target, const QString& text);
// Text dragged from another program and dropped on `target`, sent to its
// window (QWindow) as the window system hands a drag to the program: enter,
// a move, the drop. Answers whether the drop was taken.
bool dropText(QWidget* target, const QString& text);
// Item `index` of `box`'s list picked as a user picks it: the list opened
// and the item clicked; false when the list did not open or did not close.
bool pickInList(QComboBox* box, int index);
// The lines a label shows its text in: each paragraph laid out in the
// label's font at the width the label gives its text, broken as the label
// breaks it (at word boundaries when it wraps), as [start, end) in the
// text.
QList<std::pair<int, int>> linesOf(const QLabel* label);
// The label a shown message box shows its text in: its one shown label
// besides the icon.
QLabel* textLabelOf(const QWidget* box);
// The pieces of `label`'s text as it reads (word joiners, U+2060, left out)
// that match `words` and do not stand whole on one of its lines (linesOf).
QStringList brokenWords(const QLabel* label, const QRegularExpression& words);
// How far the centre of `a` stands from that of `b`, doubled, so that half
// pixels count: (0, 0) when `a` is centred on `b`.
QPoint centreOffset(const QRect& a, const QRect& b);
// A window's frame on screen as a failed check names it: "frame at x,y wxh".
QString frameText(const QWidget* window);
// What a user's pointer does on cell (r, c) of `grid` (a fixed or frozen
// cell too): a left click, a double-click (the press and click that come
// before it included), a move with no button held, and a drag with the left
// button from the cell's centre by `by` pixels. A scrolling row out of view
// is scrolled to first. False when the cell is not on screen.
bool clickCell(FlexGrid* grid, int r, int c);
bool doubleClickCell(FlexGrid* grid, int r, int c);
bool pointAtCell(FlexGrid* grid, int r, int c);
bool dragFromCell(FlexGrid* grid, int r, int c, const QPoint& by);
// A double-click whose second click lands on the next row, a pixel across
// the border: a press and release at the bottom edge of scrolling cell
// (r, c), then a press and release at the top edge of (r + 1, c), sent
// through the grid's window as the window system sends them, so that Qt
// itself takes the second press for a double-click (it lies within the
// double-click distance and time of the first). Row r is scrolled to first
// when out of view; false when either cell is not on screen.
bool doubleClickAcross(FlexGrid* grid, int r, int c);
// `notches` turns of the mouse wheel over the cells of `grid`: down towards
// its last row for notches > 0, up for notches < 0.
void turnWheelOn(FlexGrid* grid, int notches);
// `notches` turns of the mouse wheel with the pointer over the middle of
// `target` (down for notches > 0, up for notches < 0), sent through its
// window as the window system sends them: the widget under the pointer gets
// each, and one that leaves it passes it on to the widgets that hold it.
// False when the window has no platform window yet.
bool wheelThroughWindow(QWidget* target, int notches);
// Points APPDATA at `folder` (the program's data folder below it is made)
// and answers where the draw database goes there.
QString useDataFolder(const QString& folder);
// The main window started on a fresh draw database at `dbPath` made of
// `draws` (as makeDrawDatabase takes them), with game `game` current and
// the message-box log emptied; the system date is `day` first when one is
// given. nullptr when the database or the window could not be made.
frmMAIN* startMainOn(const QString& dbPath, const QMap<int, QList<QList<int>>>& draws, int game,
                     const QDate& day = QDate());
// Provides every window of the program and the interval window's game
// hook, as the program does.
void provideEveryWindow();
// Puts every program global back at its start value (what ProgramTest does
// before each test function); the settings file goes to `settingsPath`.
void resetProgramGlobals(const QString& settingsPath);
}  // namespace testsupport
