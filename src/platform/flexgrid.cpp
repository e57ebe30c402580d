// The grid control: its shape, contents, rows and columns, scrolling,
// mouse and keys. Its binding of records is in flexgrid_binding.cpp, its
// sorting in flexgrid_sort.cpp, its painting in flexgrid_paint.cpp; the
// private state they share in flexgrid_impl.h.

#include "platform/flexgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "platform/controls.h"
#include "platform/flexgrid_impl.h"
#include "platform/flexgrid_model.h"
#include "platform/twips.h"

// How the grid is put together
//
// All rows and cells live in FlexGridModel. The Qt view underneath sees only
// the scrolling part of the grid: the rows from FixedRows + FrozenRows on that
// are not hidden, and the columns from FixedCols + FrozenCols on. The rows in
// front (fixed and frozen) are painted by the horizontal header, stacked in
// one band; the columns in front by the vertical header; the corner button by
// both. A hidden row is simply not given to the view, so hiding thousands of
// rows costs one model reset, which is deferred until the event loop runs
// again, the drawing is switched back on or a mouse or key event arrives.
//
// Vertical scrolling goes per whole row. The grid keeps its own top row and
// answers RowIsVisible, TopRow and BottomRow from its own size, header band,
// row heights and hidden rows, so the answers hold while the widget has never
// been shown; the view's scroll bar follows that state.

namespace {

constexpr int kDefaultRows = 50;
constexpr int kDefaultCols = 10;

}  // namespace

// ---------------------------------------------------------------- Impl

void FlexGrid::Impl::syncNow() {
  syncPending = false;
  ++guard;
  m->publish(rowBase(), colBase());
  applyColumnSizes();
  applyRowSizes();
  applyBandSizes();
  --guard;
  q->updateGeometries();
  repaintAll();
}

void FlexGrid::Impl::applyColumnSizes() {
  if (syncPending) return;  // the next publish applies them
  const int n = m->columnCount();
  for (int vc = 0; vc < n; ++vc) {
    const int w = colPx(m->gridColOfView(vc));
    if (hHeader->sectionSize(vc) != w) hHeader->resizeSection(vc, w);
  }
}

void FlexGrid::Impl::applyRowSizes() {
  const int def = defaultRowPx();
  if (vHeader->defaultSectionSize() != def) vHeader->setDefaultSectionSize(def);
  const int n = m->rowCount();
  for (int vr : resizedViewRows)
    if (vr < n && vHeader->sectionSize(vr) != def) vHeader->resizeSection(vr, def);
  resizedViewRows.clear();
  if (!customHeights) return;
  for (int vr = 0; vr < n; ++vr) {
    const int h = rowPx(m->gridRowOfView(vr));
    if (vHeader->sectionSize(vr) != h) {
      vHeader->resizeSection(vr, h);
      resizedViewRows.push_back(vr);
    }
  }
}

void FlexGrid::Impl::applyBandSizes() {
  const bool showRows = rowBase() > 0;
  const bool showCols = colBase() > 0;
  hHeader->setFixedHeight(bandHeightPx());
  vHeader->setFixedWidth(bandWidthPx());
  hHeader->setVisible(showRows);
  vHeader->setVisible(showCols);
  invalidate();
}

void FlexGrid::Impl::pushScroll() {
  const Layout& l = layout();
  QScrollBar* vb = q->verticalScrollBar();
  ++guard;
  vb->setRange(0, std::max(0, m->viewRowOfGrid(l.maxTop)));
  vb->setPageStep(l.pageRows);
  vb->setSingleStep(1);
  vb->setValue(std::max(0, m->viewRowOfGrid(l.effTop)));
  alignOffset();
  --guard;
}

// Keeps the top row whole: the view puts the last row flush with the bottom
// when the scroll bar is at its end; the grid shows its top row from its top
// edge instead.
void FlexGrid::Impl::alignOffset() {
  const int v = q->verticalScrollBar()->value();
  if (v < 0 || v >= vHeader->count()) return;
  const int want = vHeader->sectionPosition(v);
  if (vHeader->offset() != want) {
    vHeader->setOffset(want);
    q->viewport()->update();
  }
}

void FlexGrid::Impl::repaintAll() {
  if (!q->redraw_) return;
  q->viewport()->update();
  hHeader->viewport()->update();
  vHeader->viewport()->update();
  if (corner) corner->update();
}

void FlexGrid::Impl::moveColumnData(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= cols() || to >= cols()) return;
  m->moveColumn(from, to);
  auto move = [&](auto& v) {
    auto b = v.begin();
    if (from < to)
      std::rotate(b + from, b + from + 1, b + to + 1);
    else
      std::rotate(b + to, b + from, b + from + 1);
  };
  move(colWidth);
  move(colAlign);
  move(fixedAlign);
  move(colSort);
  move(numberFonts);
  scheduleSync();
}

// Cell under `pos` (in the coordinates of `source`: the view's viewport, a
// header's viewport or the corner button).
void FlexGrid::Impl::cellAt(QObject* source, QPoint pos, int* r, int* c) const {
  *r = -1;
  *c = -1;
  if (source == q->viewport()) {
    const int vr = vHeader->logicalIndexAt(pos.y());
    const int vc = hHeader->logicalIndexAt(pos.x());
    if (vr < 0 || vc < 0) return;
    *r = m->gridRowOfView(vr);
    *c = m->gridColOfView(vc);
  } else if (source == hHeader->viewport()) {
    const int vc = hHeader->logicalIndexAt(pos.x());
    if (vc < 0) return;
    *r = bandRowAt(pos.y());
    *c = m->gridColOfView(vc);
  } else if (source == vHeader->viewport()) {
    const int vr = vHeader->logicalIndexAt(pos.y());
    if (vr < 0) return;
    *r = m->gridRowOfView(vr);
    *c = bandColAt(pos.x());
  } else if (source == corner) {
    *r = bandRowAt(pos.y());
    *c = bandColAt(pos.x());
  }
  if (*r < 0 || *c < 0 || *r >= rows() || *c >= cols()) *r = *c = -1;
}

void FlexGrid::Impl::mouse(QObject* source, QMouseEvent* e) {
  syncIfPending();
  const QPoint local = e->position().toPoint();
  int r = -1, c = -1;
  cellAt(source, local, &r, &c);
  q->mouseRow_ = r;
  const MouseTwips m = mouse::twipsOf(e, qobject_cast<QWidget*>(source), q);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      pressed = true;
      doubleClicked = false;
      movedDuringPress = false;
      pressRow = r;
      pressCol = c;
      if (e->button() == Qt::LeftButton && r >= 0) {
        q->row_ = r;
        q->col_ = c;
      }
      emit q->mouseDown(m.button, m.shift, m.x, m.y);
      break;
    case QEvent::MouseButtonDblClick:
      pressed = true;
      doubleClicked = true;
      if (e->button() == Qt::LeftButton && r >= 0) {
        q->row_ = r;
        q->col_ = c;
        emit q->cellDoubleClicked();
      }
      break;
    case QEvent::MouseMove:
      emit q->mouseMove(m.button, m.shift, m.x, m.y);
      break;
    case QEvent::MouseButtonRelease: {
      emit q->mouseUp(m.button, m.shift, m.x, m.y);
      const bool click = pressed && !doubleClicked && !movedDuringPress &&
                         e->button() == Qt::LeftButton && pressRow >= 0;
      const int pr = pressRow, pc = pressCol;
      pressed = false;
      pressRow = pressCol = -1;
      if (!click) break;
      if (q->headerSort_ && pr < fixedRows && r == pr && c == pc) {
        const int order = (pc == headerSortCol && headerSortOrder == flexSortGenericAscending)
                              ? flexSortGenericDescending
                              : flexSortGenericAscending;
        q->sortByColumn(pc, order);
      }
      emit q->cellClicked();
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------- FlexGrid

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), impl_(new Impl(this)) {
  model_ = new FlexGridModel(this);
  impl_->m = model_;
  impl_->hHeader = new Impl::Header(Qt::Horizontal, impl_);
  impl_->vHeader = new Impl::Header(Qt::Vertical, impl_);
  setHorizontalHeader(impl_->hHeader);
  setVerticalHeader(impl_->vHeader);
  setModel(model_);
  impl_->delegate = new Impl::Delegate(impl_);
  setItemDelegate(impl_->delegate);

  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setAutoScroll(false);
  setTabKeyNavigation(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  viewport()->setMouseTracking(true);
  {
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, impl_->backBkg);
    viewport()->setPalette(pal);
  }
  impl_->hHeader->viewport()->installEventFilter(this);
  impl_->vHeader->viewport()->installEventFilter(this);
  impl_->corner = findChild<QAbstractButton*>();
  if (impl_->corner) impl_->corner->installEventFilter(this);
  connect(impl_->hHeader, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    if (impl_->undoingMove) return;
    // The header only moved its picture of the column: put it back and move
    // the column's data instead.
    impl_->undoingMove = true;
    impl_->hHeader->moveSection(to, from);
    impl_->undoingMove = false;
    impl_->movedDuringPress = true;
    const int c = model_->gridColOfView(from), pos = model_->gridColOfView(to);
    impl_->moveColumnData(c, pos);
    emit afterMoveColumn(c, pos);
  });

  model_->setGridCols(kDefaultCols);
  model_->setGridRows(kDefaultRows);
  impl_->resizeColumnSettings();
  impl_->storedTop = impl_->rowBase();
  impl_->lastLeft = impl_->colBase();
  impl_->syncNow();
}

FlexGrid::~FlexGrid() {
  delete impl_;
  impl_ = nullptr;
}

// --- shape

int FlexGrid::rows() const { return model_->gridRows(); }

void FlexGrid::setRows(int n) {
  n = std::max(0, n);
  if (n == rows()) return;
  model_->setGridRows(n);
  impl_->numbersChanged(-1);
  impl_->scheduleSync();
}

int FlexGrid::cols() const { return model_->gridCols(); }

void FlexGrid::setCols(int n) {
  n = std::max(0, n);
  if (n == cols()) return;
  model_->setGridCols(n);
  impl_->resizeColumnSettings();
  impl_->scheduleSync();
}

int FlexGrid::fixedRows() const { return impl_->fixedRows; }
void FlexGrid::setFixedRows(int n) {
  n = std::max(0, n);
  if (n == impl_->fixedRows) return;
  // A grid scrolled to its top stays at its (new) first scrolling row.
  const bool atTop = impl_->storedTop <= impl_->rowBase();
  impl_->fixedRows = n;
  if (atTop) impl_->storedTop = impl_->rowBase();
  impl_->scheduleSync();
}
int FlexGrid::fixedCols() const { return impl_->fixedCols; }
void FlexGrid::setFixedCols(int n) {
  n = std::max(0, n);
  if (n == impl_->fixedCols) return;
  impl_->fixedCols = n;
  impl_->scheduleSync();
}
int FlexGrid::frozenRows() const { return impl_->frozenRows; }
void FlexGrid::setFrozenRows(int n) {
  n = std::max(0, n);
  if (n == impl_->frozenRows) return;
  // A grid scrolled to its top stays at its (new) first scrolling row.
  const bool atTop = impl_->storedTop <= impl_->rowBase();
  impl_->frozenRows = n;
  if (atTop) impl_->storedTop = impl_->rowBase();
  impl_->scheduleSync();
}
void FlexGrid::setFrozenCols(int n) {
  n = std::max(0, n);
  if (n == impl_->frozenCols) return;
  impl_->frozenCols = n;
  impl_->scheduleSync();
}

void FlexGrid::removeItem(int r) {
  if (r < 0 || r >= rows()) return;
  model_->removeRow(r);
  impl_->numbersChanged(-1);
  impl_->pictureRowsExact = false;
  impl_->scheduleSync();
}

// --- contents

QString FlexGrid::textMatrix(int r, int c) const { return model_->text(r, c); }

void FlexGrid::setTextMatrix(int r, int c, const QString& text) {
  if (!model_->validCell(r, c)) return;
  model_->row(r).cells[size_t(c)].text = text;
  impl_->numbersChanged(c);
  impl_->cellChanged(r, c);
}

double FlexGrid::valueMatrix(int r, int c) const { return numbers::leadingNumber(model_->text(r, c)); }

Picture FlexGrid::cellPicture(int r, int c) const {
  const FlexCellExtra* x = model_->extra(r, c);
  return x ? x->picture : Picture();
}

void FlexGrid::setCellPicture(int r, int c, const Picture& pic) {
  if (!model_->validCell(r, c)) return;
  if (pic.isNull() && !model_->extra(r, c)) return;
  model_->extraForWrite(r, c).picture = pic;
  if (!pic.isNull()) {
    // The row is being drawn: its pictures, if dropped, need not be drawn
    // again by the row painter when it is next painted.
    model_->row(r).released = false;
    impl_->notePictureRow(r);
  }
  impl_->cellChanged(r, c);
}

void FlexGrid::setRowPainter(std::function<void(int row)> painter) {
  impl_->rowPainter = std::move(painter);
  impl_->pictureRowsExact = false;
}

void FlexGrid::setCellPictureAlignment(int r, int c, int align) {
  if (!model_->validCell(r, c)) return;
  model_->extraForWrite(r, c).pictureAlignment = qint8(std::clamp(align, -1, 10));
  impl_->cellChanged(r, c);
}

int FlexGrid::cellFloodPercent(int r, int c) const {
  const FlexCellExtra* x = model_->extra(r, c);
  return x ? int(std::lround(x->floodPercent)) : 0;
}

void FlexGrid::setCellFloodPercent(int r, int c, int percent) { setCellFloodPercent(r, c, double(percent)); }

double FlexGrid::cellFloodPercentReal(int r, int c) const {
  const FlexCellExtra* x = model_->extra(r, c);
  return x ? double(x->floodPercent) : 0.0;
}

void FlexGrid::setCellFloodPercent(int r, int c, double percent) {
  if (!model_->validCell(r, c) || !std::isfinite(percent)) return;
  model_->extraForWrite(r, c).floodPercent = std::clamp(percent, -100.0, 100.0);
  impl_->cellChanged(r, c);
}

namespace {
// The four colours of a cell are kept alike: the colour and a flag saying
// that it is set.
using CellColor = QRgb FlexCellExtra::*;

QColor extraColor(const FlexCellExtra* x, CellColor field, quint8 flag) {
  return x && (x->colorFlags & flag) ? QColor::fromRgb(x->*field) : QColor();
}
}  // namespace

// An invalid colour clears the cell's own colour.
void FlexGrid::Impl::setCellColor(int r, int c, CellColor field, quint8 flag, const QColor& color) {
  if (!m->validCell(r, c)) return;
  FlexCellExtra& x = m->extraForWrite(r, c);
  x.*field = color.rgb();
  x.colorFlags = color.isValid() ? (x.colorFlags | flag) : (x.colorFlags & ~flag);
  cellChanged(r, c);
}

QColor FlexGrid::cellBorderRight(int r, int c) const {
  return extraColor(model_->extra(r, c), &FlexCellExtra::borderRightColor, FlexCellExtra::HasBorderRight);
}
void FlexGrid::setCellBorderRight(int r, int c, const QColor& color) {
  impl_->setCellColor(r, c, &FlexCellExtra::borderRightColor, FlexCellExtra::HasBorderRight, color);
}
QColor FlexGrid::cellFloodColor(int r, int c) const {
  return extraColor(model_->extra(r, c), &FlexCellExtra::floodColor, FlexCellExtra::HasFlood);
}
void FlexGrid::setCellFloodColor(int r, int c, const QColor& color) {
  impl_->setCellColor(r, c, &FlexCellExtra::floodColor, FlexCellExtra::HasFlood, color);
}
QColor FlexGrid::cellForeColor(int r, int c) const {
  return extraColor(model_->extra(r, c), &FlexCellExtra::foreColor, FlexCellExtra::HasFore);
}
void FlexGrid::setCellForeColor(int r, int c, const QColor& color) {
  impl_->setCellColor(r, c, &FlexCellExtra::foreColor, FlexCellExtra::HasFore, color);
}
QColor FlexGrid::cellBackColor(int r, int c) const {
  return extraColor(model_->extra(r, c), &FlexCellExtra::backColor, FlexCellExtra::HasBack);
}
void FlexGrid::setCellBackColor(int r, int c, const QColor& color) {
  impl_->setCellColor(r, c, &FlexCellExtra::backColor, FlexCellExtra::HasBack, color);
}

void FlexGrid::clear() {
  model_->clearCells();
  impl_->numbersChanged(-1);
  impl_->pictureRows.clear();
  impl_->pictureRowsExact = true;
  if (redraw_) {
    model_->notifyAll();
    impl_->repaintAll();
  }
}

int FlexGrid::findRow(const QString& text, int col, int startRow) const {
  if (col < 0 || col >= cols()) return -1;
  const int n = rows();
  for (int r = startRow < 0 ? impl_->fixedRows : startRow; r < n; ++r)
    if (model_->row(r).cells[size_t(col)].text == text) return r;
  return -1;
}

// --- drawing

void FlexGrid::setRedraw(bool on) {
  if (!on) {
    redraw_ = false;
    setUpdatesEnabled(false);
    return;
  }
  redraw_ = true;
  impl_->syncIfPending();
  setUpdatesEnabled(true);
  impl_->repaintAll();
}

// --- columns and rows

int FlexGrid::colWidth(int c) const { return impl_->colTwips(c); }

void FlexGrid::setColWidth(int c, int twipsWidth) {
  if (c == -1) {
    for (int i = 0; i < cols(); ++i) impl_->colWidth[size_t(i)] = std::max(0, twipsWidth);
  } else {
    if (c < 0 || c >= cols()) return;
    impl_->colWidth[size_t(c)] = std::max(0, twipsWidth);
  }
  impl_->invalidate();
  impl_->applyColumnSizes();
  if (c < impl_->colBase()) impl_->applyBandSizes();
}

void FlexGrid::setColWidthMax(int t) {
  colWidthMax_ = std::max(0, t);
  impl_->invalidate();
  impl_->applyColumnSizes();
  impl_->applyBandSizes();
}

void FlexGrid::setColWidthMin(int t) {
  colWidthMin_ = std::max(0, t);
  impl_->invalidate();
  impl_->applyColumnSizes();
  impl_->applyBandSizes();
}

void FlexGrid::setColAlignment(int c, int align) {
  const qint8 a = qint8(std::clamp(align, 0, 9));
  if (c == -1)
    std::fill(impl_->colAlign.begin(), impl_->colAlign.end(), a);
  else if (c >= 0 && c < cols())
    impl_->colAlign[size_t(c)] = a;
  impl_->repaintAll();
}

void FlexGrid::setFixedAlignment(int c, int align) {
  const qint8 a = qint8(std::clamp(align, -1, 9));
  if (c == -1)
    std::fill(impl_->fixedAlign.begin(), impl_->fixedAlign.end(), a);
  else if (c >= 0 && c < cols())
    impl_->fixedAlign[size_t(c)] = a;
  impl_->repaintAll();
}

int FlexGrid::rowHeight(int r) const { return impl_->rowTwips(r); }

void FlexGrid::setRowHeight(int r, int twipsHeight) {
  if (r == -1) {
    setRowHeightAll(twipsHeight);
    return;
  }
  if (r < 0 || r >= rows()) return;
  model_->row(r).height = std::max(0, twipsHeight);
  if (r >= impl_->rowBase()) impl_->customHeights = true;
  impl_->scheduleSync();
}

void FlexGrid::setRowHeightAll(int twipsHeight) {
  impl_->defaultRowHeight = std::max(0, twipsHeight);
  for (FlexRow& row : model_->rowsForWrite()) row.height = -1;
  impl_->customHeights = false;
  impl_->scheduleSync();
}

int FlexGrid::rowHeightMin() const { return impl_->rowHeightMin; }

void FlexGrid::setRowHeightMin(int t) {
  impl_->rowHeightMin = std::max(0, t);
  impl_->customHeights = true;  // rows of their own height may change size
  impl_->scheduleSync();
}

bool FlexGrid::rowHidden(int r) const {
  return r >= 0 && r < rows() && model_->row(r).hidden;
}

void FlexGrid::setRowHidden(int r, bool hidden) {
  if (r < 0 || r >= rows() || model_->row(r).hidden == hidden) return;
  model_->row(r).hidden = hidden;
  impl_->scheduleSync();
}

bool FlexGrid::rowIsVisible(int r) const {
  if (r < 0 || r >= rows() || model_->row(r).hidden) return false;
  if (r < impl_->rowBase()) return true;
  const Impl::Layout& l = impl_->layout();
  return r >= l.effTop && r < l.visEnd;
}

int FlexGrid::topRow() const { return impl_->layout().effTop; }

void FlexGrid::setTopRow(int r) {
  const int oldTop = impl_->layout().effTop;
  impl_->storedTop = r;
  impl_->invalidate();
  impl_->storedTop = impl_->layout().effTop;
  if (!impl_->syncPending) impl_->pushScroll();
  impl_->report(oldTop);
}

int FlexGrid::bottomRow() const {
  const Impl::Layout& l = impl_->layout();
  for (int r = std::min(l.visEnd, rows()) - 1; r >= l.effTop; --r)
    if (!model_->row(r).hidden) return r;
  return l.effTop;
}

// --- columns moved

void FlexGrid::setColumnsMovable(bool on) {
  impl_->columnsMovable = on;
  impl_->hHeader->setSectionsMovable(on);
}

void FlexGrid::moveColumn(int c, int position) { impl_->moveColumnData(c, position); }

void FlexGrid::setScrollBars(int bars) {
  setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  impl_->invalidate();
  if (!impl_->syncPending) updateGeometries();
}

void FlexGrid::setScrollTrack(bool on) {
  verticalScrollBar()->setTracking(on);
  horizontalScrollBar()->setTracking(on);
}

// --- events

void FlexGrid::mousePressEvent(QMouseEvent* e) {
  impl_->mouse(viewport(), e);
  QTableView::mousePressEvent(e);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
  impl_->mouse(viewport(), e);
  QTableView::mouseMoveEvent(e);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
  impl_->mouse(viewport(), e);
  QTableView::mouseReleaseEvent(e);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double-click is the double-click and nothing else.
  // The item view would take one that lands on another cell than the first
  // press (a pixel across a border) for a fresh press, ending in a click too.
  impl_->mouse(viewport(), e);
  e->accept();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
  if (impl_ && (watched == impl_->hHeader->viewport() || watched == impl_->vHeader->viewport() ||
                watched == impl_->corner)) {
    switch (e->type()) {
      case QEvent::Paint:
        if (watched == impl_->corner) {
          QPainter p(impl_->corner);
          p.fillRect(impl_->corner->rect(), impl_->backBkg);
          int y = 0;
          for (int r = 0; r < std::min(impl_->rowBase(), rows()); ++r) {
            if (impl_->hidden(r)) continue;
            const int h = impl_->rowPx(r);
            int x = 0;
            for (int c = 0; c < std::min(impl_->colBase(), cols()); ++c) {
              const int w = impl_->colPx(c);
              paintCell(p, QRect(x, y, w, h), r, c);
              x += w;
            }
            y += h;
          }
          return true;
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        impl_->mouse(watched, static_cast<QMouseEvent*>(e));
        // A movable header still needs the events to drag its columns.
        const bool headerDrags = watched == impl_->hHeader->viewport() && impl_->columnsMovable;
        return !headerDrags;
      }
      default:
        break;
    }
  }
  return QTableView::eventFilter(watched, e);
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (dy) impl_->alignOffset();
  if (impl_->guard > 0) return;
  const int oldTop = impl_->layout().effTop;
  if (dy) {
    const int g = model_->gridRowOfView(verticalScrollBar()->value());
    if (g >= 0) {
      impl_->storedTop = g;
      impl_->invalidate();
    }
  }
  impl_->report(oldTop);
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
  const bool had = impl_->lay.valid;
  const int oldTop = impl_->lay.effTop;
  QTableView::resizeEvent(e);
  if (had) impl_->report(oldTop);
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
  impl_->syncIfPending();
  QScrollBar* vb = verticalScrollBar();
  switch (e->key()) {
    case Qt::Key_Up:
      vb->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Down:
      vb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_PageUp:
      vb->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      vb->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case Qt::Key_Home:
      vb->triggerAction(QAbstractSlider::SliderToMinimum);
      break;
    case Qt::Key_End:
      vb->triggerAction(QAbstractSlider::SliderToMaximum);
      break;
    case Qt::Key_Left:
      horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Right:
      horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    default:
      QTableView::keyPressEvent(e);
      return;
  }
  e->accept();
}

void FlexGrid::updateGeometries() {
  if (!impl_) {
    QTableView::updateGeometries();
    return;
  }
  ++impl_->guard;
  QTableView::updateGeometries();
  if (!impl_->syncPending) impl_->pushScroll();
  --impl_->guard;
}
