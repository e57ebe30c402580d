/*
 * Drives the program's forms and widgets the way a user would and puts shared state back between
 * tests. ProgramTest::init makes a scratch folder, resets the globals and then runs setUp; cleanup
 * runs tearDown, unloads the forms and removes the folder. In between, a test can start the main
 * window on a database of its own and send clicks, keys, drops and wheel turns, either to a widget
 * directly or through its native window so that Qt picks the receiver. Grid helpers share
 * cellSpot, which turns a grid row and column into a widget and a point. Other helpers turn
 * pictures, frames and label line breaks into values that are easy to compare.
 */
#include "fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTextLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "app/quorv_bas.h"
#include "app/windows.h"
#include "analysis/frm_analize.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "testsupport.h"
#include "base/draw_list.h"
#include "base/markcard.h"
#include "platform/flexgrid.h"
#include "platform/flexgrid_model.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/qt_translations.h"
#include "platform/xls_report.h"

namespace testsupport {

// Must run after resetProgramGlobals, which sets the same registrations back to null; setUp is
// late enough, since init resets first.
void provideEveryWindow() {
  windows::provide<frmMAIN>();
  windows::provide<frmINPUT>();
  windows::provide<frmANALIZE>();
  windows::provide<frmFORECAST>();
  windows::provide<frmPRINT>();
  windows::provide<frmHISTRY>();
  windows::provideIntervalGame(&frmFORECAST::selectGame);
}
void resetProgramGlobals(const QString& settingsPath) {
  BALL_CNT = 0;
  KOSIN_FLG.fill(FALSE_FLG);
  DB_CONN.close();
  KAKUTEI_NUM.fill(QVariant());
  FROM_MAIN = FALSE_FLG;
  // Boxes answer without a dialog and are logged only under LUMARIX_TEST
  // (CTest sets it too; a test program started by hand needs it as well).
  qputenv("LUMARIX_TEST", "1");
  MsgBoxService::clearCalls();
  MsgBoxService::clearResponder();
  XlsReport::setPreviewHook(nullptr);
  for (Window w : {Window::Main, Window::Analysis, Window::Interval, Window::MarkCard, Window::Entry,
                   Window::History})
    windows::provide(w, nullptr);
  windows::provideIntervalGame(nullptr);
  // A fixed seed makes the random picks repeat from one test to the next, whatever ran before.
  markcard::seedPickGenerator(kPickSeed);
  setSystemDateForTesting(QDate());
  setSettingsFilePath(settingsPath);
}

// Returns null when the database can't be made or the main window is missing or not started. An
// invalid `day` leaves the date as the last reset or test set it; a valid one is in place before
// the main window is asked for.
frmMAIN* startMainOn(const QString& dbPath, const QMap<int, QList<QList<int>>>& draws, int game, const QDate& day) {
  // An old file at this path goes first, so draws from an earlier run can't mix with the new ones.
  QFile::remove(dbPath);
  if (!makeDrawDatabase(dbPath, draws)) return nullptr;
  if (day.isValid()) setSystemDateForTesting(day);
  frmMAIN* m = mainWindow();
  if (!m || !m->started()) return nullptr;
  m->Option1(game)->setValue(true);
  // Forgets the boxes logged during start-up and the choice of game, so the test sees just those
  // it causes itself.
  MsgBoxService::clearCalls();
  return m;
}
}  // namespace testsupport

// Joins the copies in drawing order with blanks. A copy from 32,0 to x 16 reads "32,0@16" with
// place and "32,0" without; the target's y is not written. A null picture gives an empty string.
QString testsupport::spriteCells(const Picture& p, bool withPlace) {
  QStringList out;
  if (p.isNull()) return QString();
  for (const PictureCopy& c : p.copies())
    out << (withPlace ? QStringLiteral("%1,%2@%3").arg(c.sx).arg(c.sy).arg(c.dx)
                      : QStringLiteral("%1,%2").arg(c.sx).arg(c.sy));
  return out.join(' ');
}

// Builds the text spriteCells should give for cells laid side by side from x 0, so the two formats
// must stay alike. Cells at 0,0 and 32,0, both 16 wide, give "0,0@0 32,0@16".
QString testsupport::expectedCells(const QList<SpriteCell>& cells, bool withPlace) {
  QStringList out;
  int dx = 0;
  for (const SpriteCell& c : cells) {
    out << (withPlace ? QStringLiteral("%1,%2@%3").arg(c.x).arg(c.y).arg(dx) : QStringLiteral("%1,%2").arg(c.x).arg(c.y));
    dx += c.w;
  }
  return out.join(' ');
}

// False means the window did not become active within kWaitMs.
bool testsupport::showActive(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  w->activateWindow();
  return QTest::qWaitForWindowActive(w, testsupport::kWaitMs);
}

// The click goes to the native window at the control's centre, so a widget lying over the control
// would take it instead. True says the click was sent, not that the control reacted; false means
// the window has no native handle yet.
bool testsupport::clickThroughWindow(QWidget* control) {
  QWidget* top = control->window();
  QWindow* handle = top->windowHandle();
  if (!handle) return false;
  QTest::mouseClick(handle, Qt::LeftButton, {}, control->mapTo(top, control->rect().center()));
  return true;
}

// The key goes to whatever has the focus in the window, not to `window` itself, so set the focus
// first.
bool testsupport::keyThroughWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWindow* handle = window->window()->windowHandle();
  if (!handle) return false;
  QTest::keyClick(handle, key, modifiers);
  return true;
}

// Text arrives as an input method commits it, without key events, so key handlers don't see it.
void testsupport::commitText(QWidget* target, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(target, &commit);
}

// The enter and move events let Qt settle on the widget under the point, and the drop then goes to
// that one, so all three are needed in this order. `data` must outlive them, as the events hold
// just a pointer. The result is whether the drop was accepted.
bool testsupport::dropText(QWidget* target, const QString& text) {
  QWindow* window = target->window()->windowHandle();
  if (!window) return false;
  const QPoint at = target->mapTo(target->window(), target->rect().center());
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  return drop.isAccepted();
}

// Waits for the list to open before clicking and to close afterwards, since either may take a
// while. An index without an entry gives false.
bool testsupport::pickInList(QComboBox* box, int index) {
  box->showPopup();
  QAbstractItemView* list = box->view();
  if (!QTest::qWaitFor([list] { return list->isVisible(); }, testsupport::kWaitMs)) return false;
  const QModelIndex entry = list->model()->index(index, box->modelColumn());
  if (!entry.isValid()) return false;
  // An entry outside the visible part has no clickable place until it is scrolled to.
  list->scrollTo(entry);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
  return QTest::qWaitFor([list] { return !list->isVisible(); }, testsupport::kWaitMs);
}

// Gives twice the distance between the centres, so half pixels survive in whole numbers. For a at
// 0,0 sized 101x50 and b at 10,10 sized 80x30 it is 1,0: half a pixel off in x, level in y.
QPoint testsupport::centreOffset(const QRect& a, const QRect& b) {
  return QPoint(2 * a.x() + a.width() - 2 * b.x() - b.width(), 2 * a.y() + a.height() - 2 * b.y() - b.height());
}

QString testsupport::frameText(const QWidget* window) {
  const QRect f = window->frameGeometry();
  return QStringLiteral("frame at %1,%2 %3x%4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
}

// Lays the text out again with the label's font, width and wrapping, as a label doesn't tell its
// line breaks. The pairs are offsets into the whole text, end excluded: "ab\ncd" on a wide label
// gives 0-2 and 3-5, the newline at 2 belonging to neither.
QList<std::pair<int, int>> testsupport::linesOf(const QLabel* label) {
  const QString text = label->text();
  // A negative indent means none was set; without the max, -1 would make the line a pixel wider.
  const int width = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
  QList<std::pair<int, int>> lines;
  int start = 0;
  for (const QString& paragraph : text.split('\n')) {
    QTextLayout layout(paragraph, label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines << std::pair(start + line.textStart(), start + line.textStart() + line.textLength());
    }
    layout.endLayout();
    start += paragraph.size() + 1;
  }
  return lines;
}

// isVisibleTo also works while the box itself is not shown. The icon is a label too, so it is
// passed over by its object name.
QLabel* testsupport::textLabelOf(const QWidget* box) {
  for (QLabel* label : box->findChildren<QLabel*>())
    if (label->isVisibleTo(box) && label->objectName() != QStringLiteral("qt_msgboxex_icon_label")) return label;
  return nullptr;
}

QStringList testsupport::brokenWords(const QLabel* label, const QRegularExpression& words) {
  const QString text = label->text();
  const QList<std::pair<int, int>> lines = linesOf(label);
  // Where each character of the text as it reads stands in the label's text.
  QList<int> at;
  // U+2060, the invisible word joiner, would split a word for the pattern, so matching runs on a
  // copy without it. With a joiner between a and b in "ab c", `at` holds 0, 2, 3, 4, and the word
  // "ab" maps back to 0 up to 3.
  QString read;
  for (int i = 0; i < text.size(); ++i)
    if (text[i] != QChar(0x2060)) {
      at << i;
      read += text[i];
    }
  QStringList broken;
  for (auto m = words.globalMatch(read); m.hasNext();) {
    const QRegularExpressionMatch word = m.next();
    // An empty match has no last character, and capturedEnd() - 1 could be -1 at the start of the
    // text.
    if (word.capturedLength() == 0) continue;
    const int from = at[word.capturedStart()], to = at[word.capturedEnd() - 1] + 1;
    const bool whole = std::any_of(lines.begin(), lines.end(),
                                   [&](const std::pair<int, int>& line) { return line.first <= from && to <= line.second; });
    if (!whole) broken << word.captured();
  }
  return broken;
}

namespace {
// The widget that takes the pointer over cell (r, c) of `grid` and the
// cell's centre in it: the view's viewport for a scrolling cell, a header's
// viewport for a fixed or frozen one; no widget when the cell is not shown.
struct CellSpot {
  QWidget* widget = nullptr;
  QPoint at;
};
// A view index below 0 marks a row or column that the scrolling view doesn't hold. With one of the
// two below 0 a header takes the pointer; with both, as in the corner, there is no spot.
CellSpot cellSpot(FlexGrid* grid, int r, int c) {
  // A scrolling row out of view is scrolled to first, as a user would.
  if (r >= grid->fixedRows() && r < grid->rows() && !grid->rowHidden(r) && !grid->rowIsVisible(r)) grid->setTopRow(r);
  QCoreApplication::processEvents();  // the view follows the grid's last changes
  const FlexGridModel* m = grid->flexModel();
  const int vr = m->viewRowOfGrid(r), vc = m->viewColOfGrid(c);
  // A place in the band of fixed and frozen rows or columns, from its start.
  const auto band = [](int index, const auto& size, const auto& shown) {
    // Adds up the shown sizes before `index` and half its own: index 2 among sizes of 20 pixels
    // gives 20 + 20 + 10 = 50.
    int from = 0;
    for (int i = 0; i < index; ++i)
      if (shown(i)) from += twips::toPx(size(i));
    return from + twips::toPx(size(index)) / 2;
  };
  CellSpot s;
  if (vr >= 0 && vc >= 0) {
    const QRect cell = grid->visualRect(grid->model()->index(vr, vc));
    if (cell.isEmpty()) return s;
    s = {grid->viewport(), cell.center()};
  } else if (vc >= 0 && r >= 0 && r < grid->rows() && !grid->rowHidden(r)) {
    // Fixed and frozen rows belong to the horizontal header: x comes from its section, which
    // follows sideways scrolling, and y from the band.
    QHeaderView* h = grid->horizontalHeader();
    const int y = band(r, [grid](int i) { return grid->rowHeight(i); }, [grid](int i) { return !grid->rowHidden(i); });
    s = {h->viewport(), QPoint(h->sectionViewportPosition(vc) + h->sectionSize(vc) / 2, y)};
  } else if (vr >= 0 && c >= 0 && c < grid->cols()) {
    QHeaderView* v = grid->verticalHeader();
    const int x = band(c, [grid](int i) { return grid->colWidth(i); }, [](int) { return true; });
    s = {v->viewport(), QPoint(x, v->sectionViewportPosition(vr) + v->sectionSize(vr) / 2)};
  }
  // A centre outside the widget, such as a column scrolled away, can't be clicked, so the cell
  // counts as not shown.
  if (s.widget && !s.widget->rect().contains(s.at)) s.widget = nullptr;
  return s;
}
}  // namespace

bool testsupport::clickCell(FlexGrid* grid, int r, int c) {
  const CellSpot s = cellSpot(grid, r, c);
  if (!s.widget) return false;
  QTest::mouseClick(s.widget, Qt::LeftButton, {}, s.at);
  return true;
}

// The place is found once, so both clicks hit the same point even if the first one moves the grid.
bool testsupport::doubleClickCell(FlexGrid* grid, int r, int c) {
  const CellSpot s = cellSpot(grid, r, c);
  if (!s.widget) return false;
  QTest::mouseClick(s.widget, Qt::LeftButton, {}, s.at);
  QTest::mouseDClick(s.widget, Qt::LeftButton, {}, s.at);
  QTest::mouseRelease(s.widget, Qt::LeftButton, {}, s.at);
  return true;
}

// The event goes straight to the widget; the real cursor stays where it is.
bool testsupport::pointAtCell(FlexGrid* grid, int r, int c) {
  const CellSpot s = cellSpot(grid, r, c);
  if (!s.widget) return false;
  // No button held: the move a pointer passing over the grid makes.
  QMouseEvent move(QEvent::MouseMove, s.at, s.widget->mapToGlobal(s.at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(s.widget, &move);
  return true;
}

// `by` is in pixels from the cell's centre and may lead outside the cell; the same widget gets the
// move and the release.
bool testsupport::dragFromCell(FlexGrid* grid, int r, int c, const QPoint& by) {
  const CellSpot s = cellSpot(grid, r, c);
  if (!s.widget) return false;
  QTest::mousePress(s.widget, Qt::LeftButton, {}, s.at);
  QTest::mouseMove(s.widget, s.at + by);
  QTest::mouseRelease(s.widget, Qt::LeftButton, {}, s.at + by);
  return true;
}

// Two quick clicks on neighbouring pixels that lie in different rows. They go through the window
// with times of their own, so Qt itself decides whether they make a double click.
bool testsupport::doubleClickAcross(FlexGrid* grid, int r, int c) {
  const CellSpot first = cellSpot(grid, r, c);
  // The row below must be in view already; otherwise cellSpot would scroll to it and move the
  // first cell.
  if (first.widget != grid->viewport() || !grid->rowIsVisible(r + 1)) return false;
  const CellSpot second = cellSpot(grid, r + 1, c);
  if (second.widget != grid->viewport()) return false;
  QWidget* top = grid->window();
  QWindow* handle = top->windowHandle();
  if (!handle) return false;
  const FlexGridModel* m = grid->flexModel();
  const auto cellRect = [grid, m](int row, int col) {
    return grid->visualRect(grid->model()->index(m->viewRowOfGrid(row), m->viewColOfGrid(col)));
  };
  // The last pixel row of (r, c) and the first of (r + 1, c), in the window.
  const QRect upper = cellRect(r, c), lower = cellRect(r + 1, c);
  const QPoint from = grid->viewport()->mapTo(top, QPoint(upper.center().x(), upper.bottom()));
  const QPoint to = grid->viewport()->mapTo(top, QPoint(lower.center().x(), lower.top()));
  // Times as the test library keeps them: the first press well apart from
  // any earlier one, the clicks 50 ms apart, and the next event of the test
  // library apart from these again.
  int time = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
  const auto send = [&](const QPoint& at, QEvent::Type type, Qt::MouseButtons held) {
    // With a last time of 1000 and an interval of 500, the four events fall at 1550, 1600, 1650
    // and 1700, and the stored time becomes 2200.
    time += 50;
    qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), held, Qt::LeftButton, type, Qt::NoModifier, time);
    QCoreApplication::processEvents();
  };
  send(from, QEvent::MouseButtonPress, Qt::LeftButton);
  send(from, QEvent::MouseButtonRelease, Qt::NoButton);
  send(to, QEvent::MouseButtonPress, Qt::LeftButton);
  send(to, QEvent::MouseButtonRelease, Qt::NoButton);
  QTest::lastMouseTimestamp = time + QTest::mouseDoubleClickInterval;
  return true;
}

// Positive notches turn the wheel towards the user, which scrolls down; 120 is one notch in Qt's
// eighths of a degree. 0 sends nothing.
void testsupport::turnWheelOn(FlexGrid* grid, int notches) {
  QWidget* cells = grid->viewport();
  const QPointF at = QRectF(cells->rect()).center();
  for (int i = 0; i < std::abs(notches); ++i) {
    QWheelEvent wheel(at, cells->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cells, &wheel);
  }
  QCoreApplication::processEvents();
}

bool testsupport::wheelThroughWindow(QWidget* target, int notches) {
  QWidget* top = target->window();
  QWindow* handle = top->windowHandle();
  if (!handle) return false;
  // The pointer stays where it is while what lies under it scrolls.
  const QPointF at = target->mapTo(top, QPointF(target->rect().center()));
  for (int i = 0; i < std::abs(notches); ++i) {
    QWheelEvent wheel(at, handle->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the window system's: a widget that leaves it passes it to its parent.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify is called directly because sendEvent would clear the spontaneous flag set just above.
    QCoreApplication::instance()->notify(handle, &wheel);
  }
  QCoreApplication::processEvents();
  return true;
}

// Sets APPDATA for the whole process and makes the data folder, but not the database file whose
// path it returns.
QString testsupport::useDataFolder(const QString& folder) {
  qputenv("APPDATA", folder.toUtf8());
  QDir().mkpath(folder + QStringLiteral("/Quorvane/Lumarix/data"));
  return folder + QStringLiteral("/Quorvane/Lumarix/data/Tessaly.db");
}

// Empty outside init and cleanup, when there is no scratch folder.
QString ProgramTest::scratchPath(const QString& name) const {
  return scratch_ ? scratch_->filePath(name) : QString();
}

// The static runs the installation once per process, at the first test. The reset comes before
// setUp, so what setUp registers or sets stays in place for the test.
void ProgramTest::init() {
  // Qt's own texts in Japanese, as the program installs them at start-up.
  static const bool translated = installQtTranslations();
  Q_UNUSED(translated);
  delete scratch_;
  scratch_ = new QTemporaryDir();
  testsupport::resetProgramGlobals(scratch_->filePath(QStringLiteral("_Lumarix.ini")));
  setUp();
}

// tearDown comes first, while the windows and the scratch folder still exist.
void ProgramTest::cleanup() {
  tearDown();
  // Whatever the test left loaded goes, also a window that would refuse.
  for (Form* f : Forms::loaded()) f->unloadWithoutAsking();
  // Deletions put off with deleteLater happen here, so those objects don't live on into the next
  // test or outlast the folder.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete scratch_;
  // Lets scratchPath answer with an empty string and makes the delete in the next init harmless.
  scratch_ = nullptr;
}
