#pragma once

// The grid's private parts: its state (FlexGrid::Impl), with the layout of
// the scrolling part and the dropping of pictures far out of view, and the
// view's headers and delegate. Only the grid's own files include it:
// flexgrid.cpp, flexgrid_binding.cpp, flexgrid_sort.cpp, flexgrid_paint.cpp.

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/flexgrid.h"
#include "platform/flexgrid_model.h"
#include "platform/twips.h"

struct FlexGrid::Impl {
  class Header;
  class Delegate;

  static constexpr int kDefaultColWidth = 960;   // twips
  static constexpr int kDefaultRowHeight = 255;  // twips
  static int px(int twipsValue) { return std::max(0, twips::toPx(twipsValue)); }

  FlexGrid* q;
  FlexGridModel* m = nullptr;
  Header* hHeader = nullptr;
  Header* vHeader = nullptr;
  Delegate* delegate = nullptr;
  QAbstractButton* corner = nullptr;

  int fixedRows = 1, fixedCols = 1, frozenRows = 0, frozenCols = 0;
  // Per-column settings, one entry per column.
  std::vector<int> colWidth;  // twips as set, -1 = default
  std::vector<qint8> colAlign, fixedAlign, colSort;
  // Columns whose numbers are painted in one font (setColFitNumbers): the
  // column's widest number is looked for again only after its texts changed,
  // and the font fitted to it only when the grid's font, the room or the
  // device differ from the last paint.
  struct NumberFont {
    bool on = false;
    bool stale = true;  // the column's texts changed since `widest` was found
    QString widest;     // its widest number text ("" when it holds none)
    QFont base;         // the font `widest` and `fitted` were worked out in
    int room = -1, dpi = -1;
    QFont fitted;
  };
  std::vector<NumberFont> numberFonts;
  int defaultRowHeight = kDefaultRowHeight;
  int rowHeightMin = 0;
  bool customHeights = false;  // some row has a height of its own
  std::vector<int> resizedViewRows;  // view rows given a size other than the default

  QColor back{255, 255, 255}, backFixed{224, 224, 224}, backBkg{171, 171, 171};
  QColor fore{0, 0, 0}, foreFixed{0, 0, 0};
  QColor gridColor{192, 192, 192}, gridColorFixed{128, 128, 128};
  QColor floodDefault{0, 0, 255};
  bool textBeside = true;

  int storedTop = 1;  // top row as set or scrolled to (a grid row)
  int lastLeft = 1;
  bool columnsMovable = false;
  bool undoingMove = false;
  int headerSortCol = -1, headerSortOrder = 0;

  // Mouse state of one click.
  int pressRow = -1, pressCol = -1;
  bool pressed = false, doubleClicked = false, movedDuringPress = false;

  // Rows that may hold pictures, for dropping those far out of view (see
  // setRowPainter); `pictureRowsExact` is false when rows moved since.
  std::function<void(int)> rowPainter;
  std::vector<int> pictureRows;
  bool pictureRowsExact = true;

  bool syncPending = false;
  int guard = 0;  // > 0 while the grid itself moves the view's scroll bar

  struct Layout {
    bool valid = false;
    // What the layout was computed for besides the grid's own state.
    int w = -1, h = -1, frame = -1;
    Qt::ScrollBarPolicy vPolicy = Qt::ScrollBarAsNeeded, hPolicy = Qt::ScrollBarAsNeeded;
    int area = 0;      // pixel height of the scrolling part
    int maxTop = 0;    // largest top row
    int effTop = 0;    // top row in effect
    int visEnd = 0;    // first row below the shown part
    int pageRows = 1;  // rows wholly shown
    bool hbar = false, vbar = false;
  } lay;

  explicit Impl(FlexGrid* grid) : q(grid) {}

  int rows() const { return m->gridRows(); }
  int cols() const { return m->gridCols(); }
  int rowBase() const { return fixedRows + frozenRows; }
  int colBase() const { return fixedCols + frozenCols; }
  bool hidden(int r) const { return m->row(r).hidden; }

  int rowTwips(int r) const {
    int h = defaultRowHeight;
    if (r >= 0 && r < rows() && m->row(r).height >= 0) h = m->row(r).height;
    return std::max(h, rowHeightMin);
  }
  int rowPx(int r) const { return px(rowTwips(r)); }
  int defaultRowPx() const { return px(std::max(defaultRowHeight, rowHeightMin)); }
  int colTwips(int c) const {
    int w = kDefaultColWidth;
    if (c >= 0 && c < int(colWidth.size()) && colWidth[size_t(c)] >= 0) w = colWidth[size_t(c)];
    if (q->colWidthMax_ > 0 && w > q->colWidthMax_) w = q->colWidthMax_;
    if (q->colWidthMin_ > 0 && w < q->colWidthMin_) w = q->colWidthMin_;
    return w;
  }
  int colPx(int c) const { return px(colTwips(c)); }

  int bandHeightPx() const {
    int h = 0;
    for (int r = 0; r < std::min(rowBase(), rows()); ++r)
      if (!hidden(r)) h += rowPx(r);
    return h;
  }
  int bandWidthPx() const {
    int w = 0;
    for (int c = 0; c < std::min(colBase(), cols()); ++c) w += colPx(c);
    return w;
  }
  int contentWidthPx() const {
    int w = 0;
    for (int c = colBase(); c < cols(); ++c) w += colPx(c);
    return w;
  }
  // Band row at y (pixels from the top of the band), -1 when none.
  int bandRowAt(int y) const {
    int top = 0;
    for (int r = 0; r < std::min(rowBase(), rows()); ++r) {
      if (hidden(r)) continue;
      const int h = rowPx(r);
      if (y >= top && y < top + h) return r;
      top += h;
    }
    return -1;
  }
  int bandColAt(int x) const {
    int left = 0;
    for (int c = 0; c < std::min(colBase(), cols()); ++c) {
      const int w = colPx(c);
      if (x >= left && x < left + w) return c;
      left += w;
    }
    return -1;
  }

  void resizeColumnSettings() {
    const size_t n = size_t(cols());
    colWidth.resize(n, -1);
    colAlign.resize(n, qint8(FlexGrid::flexAlignGeneral));
    fixedAlign.resize(n, -1);
    colSort.resize(n, 0);
    numberFonts.resize(n);
  }

  // The texts of column c (every column for c < 0) may have changed.
  void numbersChanged(int c) {
    if (c >= 0) {
      if (c < int(numberFonts.size())) numberFonts[size_t(c)].stale = true;
      return;
    }
    for (NumberFont& f : numberFonts) f.stale = true;
  }
  // The font the numbers of a column with one font are painted in, for a
  // cell room `room` pixels wide on the painter's device.
  QFont columnNumberFont(QPainter& p, int c, const QFont& base, int room);

  // --- layout of the scrolling part, from the grid's own state

  void invalidate() { lay.valid = false; }

  // True when the shown rows from the first scrolling row on fit in `area`.
  bool fitsAll(int area) const {
    int y = 0;
    for (int r = rowBase(); r < rows(); ++r) {
      if (hidden(r)) continue;
      y += rowPx(r);
      if (y > area) return false;
    }
    return true;
  }

  const Layout& layout() {
    const int w = q->width(), h = q->height();
    const int frame = q->frameWidth();
    const Qt::ScrollBarPolicy vp = q->verticalScrollBarPolicy();
    const Qt::ScrollBarPolicy hp = q->horizontalScrollBarPolicy();
    if (lay.valid && lay.w == w && lay.h == h && lay.frame == frame && lay.vPolicy == vp &&
        lay.hPolicy == hp)
      return lay;
    lay.valid = true;
    lay.w = w;
    lay.h = h;
    lay.frame = frame;
    lay.vPolicy = vp;
    lay.hPolicy = hp;
    const int hExtent = q->horizontalScrollBar()->sizeHint().height();
    const int vExtent = q->verticalScrollBar()->sizeHint().width();
    const int areaNoBar = h - 2 * frame - bandHeightPx();
    const int areaBar = areaNoBar - hExtent;
    const int content = contentWidthPx();
    const int width = w - 2 * frame - bandWidthPx();
    bool v = vp == Qt::ScrollBarAlwaysOn || (vp == Qt::ScrollBarAsNeeded && !fitsAll(areaNoBar));
    bool hb = hp == Qt::ScrollBarAlwaysOn ||
              (hp == Qt::ScrollBarAsNeeded && content > width - (v ? vExtent : 0));
    if (hb && !v && vp == Qt::ScrollBarAsNeeded) v = !fitsAll(areaBar);
    lay.vbar = v;
    lay.hbar = hb;
    lay.area = std::max(0, hb ? areaBar : areaNoBar);

    const int first = rowBase();
    const int n = rows();
    // Largest top row: the last rows fill the area from it down.
    int maxTop = -1, sum = 0;
    for (int r = n - 1; r >= first; --r) {
      if (hidden(r)) continue;
      const int rh = rowPx(r);
      if (maxTop >= 0 && sum + rh > lay.area) break;
      sum += rh;
      maxTop = r;
    }
    if (maxTop < 0) maxTop = first;
    lay.maxTop = maxTop;

    int t = std::max(storedTop, first);
    while (t < n && hidden(t)) ++t;
    if (t >= n || t > maxTop) t = maxTop;
    lay.effTop = t;

    int y = 0, r = t, whole = 0;
    while (r < n && y < lay.area) {
      if (!hidden(r)) {
        y += rowPx(r);
        if (y <= lay.area) ++whole;
      }
      ++r;
    }
    lay.visEnd = r;
    lay.pageRows = std::max(1, whole);
    return lay;
  }

  int leftColNow() const {
    const int offset = q->horizontalScrollBar()->value();
    int x = 0;
    for (int c = colBase(); c < cols(); ++c) {
      const int w = colPx(c);
      if (x + w > offset) return c;
      x += w;
    }
    return std::min(colBase(), std::max(0, cols() - 1));
  }

  // --- publishing to the view

  void scheduleSync() {
    invalidate();
    if (syncPending) return;
    syncPending = true;
    QMetaObject::invokeMethod(
        q, [this] { syncIfPending(); }, Qt::QueuedConnection);
  }
  void syncIfPending() {
    if (syncPending) syncNow();
  }
  void syncNow();
  void applyColumnSizes();
  void applyRowSizes();
  void applyBandSizes();
  void pushScroll();
  void alignOffset();
  void repaintAll();

  // Emits afterScroll when the top row or the left column moved since `oldTop`.
  void report(int oldTop) {
    const int top = layout().effTop;
    const int left = leftColNow();
    if (top == oldTop && left == lastLeft) return;
    const int oldLeft = lastLeft;
    lastLeft = left;
    if (top != oldTop) releaseFarRows();
    emit q->afterScroll(oldTop, oldLeft, top, left);
  }

  // --- pictures of rows far out of view

  bool rowHasPicture(int r) const {
    for (const FlexCell& cell : m->row(r).cells)
      if (cell.extra && !cell.extra->picture.isNull()) return true;
    return false;
  }
  void notePictureRow(int r) {
    if (rowPainter && r >= rowBase() && (pictureRows.empty() || pictureRows.back() != r))
      pictureRows.push_back(r);
  }
  void releaseFarRows() {
    if (!rowPainter) return;
    const Layout& l = layout();
    const int margin = 2 * std::max(1, l.visEnd - l.effTop);
    const int lo = l.effTop - margin, hi = l.visEnd + margin;
    if (!pictureRowsExact) {
      pictureRows.clear();
      for (int r = rowBase(); r < rows(); ++r)
        if (rowHasPicture(r)) pictureRows.push_back(r);
      pictureRowsExact = true;
    }
    std::sort(pictureRows.begin(), pictureRows.end());
    pictureRows.erase(std::unique(pictureRows.begin(), pictureRows.end()), pictureRows.end());
    std::vector<int> kept;
    for (int r : pictureRows) {
      if (r < rowBase() || r >= rows()) continue;
      if (r >= lo && r < hi) {
        kept.push_back(r);
        continue;
      }
      FlexRow& row = m->row(r);
      for (FlexCell& cell : row.cells) {
        if (!cell.extra || cell.extra->picture.isNull()) continue;
        cell.extra->picture = Picture();
        if (cell.extra->isEmpty()) cell.extra.reset();
        row.released = true;
      }
    }
    pictureRows.swap(kept);
  }
  // Draws a row whose pictures were dropped again, before it is painted.
  void restoreRow(int r) {
    if (r < 0 || r >= rows() || !m->row(r).released) return;
    m->row(r).released = false;
    if (!rowPainter) return;
    const bool redraw = q->redraw_;
    q->redraw_ = false;  // it is being painted already
    rowPainter(r);
    q->redraw_ = redraw;
  }

  // --- cells

  void cellChanged(int r, int c) {
    if (!q->redraw_) return;
    if (r < rowBase() && c < colBase()) {
      if (corner) corner->update();
      return;
    }
    m->notifyCell(r, c);
  }
  void setCellColor(int r, int c, QRgb FlexCellExtra::*field, quint8 flag, const QColor& color);

  void sortRows(int r1, int r2, const std::vector<std::pair<int, int>>& keys);
  void moveColumnData(int from, int to);
  void cellAt(QObject* source, QPoint pos, int* r, int* c) const;
  void mouse(QObject* source, QMouseEvent* e);
};

// Header: paints the band of fixed and frozen rows (horizontal) or columns
// (vertical) with the grid's own cell painting.
class FlexGrid::Impl::Header : public QHeaderView {
 public:
  Header(Qt::Orientation o, FlexGrid::Impl* d) : QHeaderView(o, d->q), d_(d) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    viewport()->setMouseTracking(true);
  }

 protected:
  QSize sectionSizeFromContents(int) const override { return QSize(0, 0); }
  void paintEvent(QPaintEvent* e) override;
  void paintSection(QPainter* p, const QRect& rect, int logical) const override;

 private:
  FlexGrid::Impl* d_;
};

// Delegate: paints the scrolling cells with the grid's own cell painting.
class FlexGrid::Impl::Delegate : public QAbstractItemDelegate {
 public:
  explicit Delegate(FlexGrid::Impl* d) : QAbstractItemDelegate(d->q), d_(d) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(0, 0);
  }
  // Cells have no tooltips of their own: the grid's tooltip shows over them.
  bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem&,
                 const QModelIndex&) override;

 private:
  FlexGrid::Impl* d_;
};
