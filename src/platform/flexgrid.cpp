#include "platform/flexgrid.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/numbers.h"
#include "platform/flexgrid_model.h"
#include "platform/controls.h"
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
constexpr int kDefaultColWidth = 960;   // twips
constexpr int kDefaultRowHeight = 255;  // twips
constexpr int kUseColSort = 10;         // Sort order: each key column by its ColSort

int px(int twipsValue) { return std::max(0, twips::toPx(twipsValue)); }

// True when the whole text (blanks aside) is a number.
bool wholeNumber(const QString& s, double* v) {
  bool ok = false;
  *v = s.trimmed().toDouble(&ok);
  return ok && !s.trimmed().isEmpty();
}

// A number is shown whole: when its text is wider than `room` pixels in
// `font` (measured on the painter's device), a font scaled down until it fits.
QFont fittedFont(QPainter& p, const QFont& font, const QString& text, int room) {
  const qreal wide = QFontMetricsF(font, p.device()).horizontalAdvance(text);
  if (wide <= room || room <= 0) return font;
  QFont f = font;
  const bool points = font.pointSizeF() > 0;
  qreal size = points ? font.pointSizeF() : qreal(font.pixelSize());
  constexpr qreal kSmallest = 1;
  size = std::max(kSmallest, std::floor(size * room / wide * 4) / 4);
  for (;;) {
    if (points)
      f.setPointSizeF(size);
    else
      f.setPixelSize(std::max(1, int(size)));
    if (size <= kSmallest || QFontMetricsF(f, p.device()).horizontalAdvance(text) <= room) return f;
    size = std::max(kSmallest, size - (points ? 0.25 : 1));
  }
}

Qt::Alignment textAlignment(int a) {
  if (a < 0 || a > 8) return Qt::AlignLeft | Qt::AlignVCenter;
  static const Qt::Alignment h[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment v[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return h[a / 3] | v[a % 3];
}

}  // namespace

// ---------------------------------------------------------------- Impl

struct FlexGrid::Impl {
  class Header;
  class Delegate;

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
  }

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

  void paintEvent(QPaintEvent* e) override {
    QPainter p(viewport());
    const QRect dirty = e->rect();
    p.fillRect(dirty, d_->backBkg);
    const int n = count();
    if (n == 0) return;
    const bool hor = orientation() == Qt::Horizontal;
    const int start = hor ? dirty.left() : dirty.top();
    const int end = hor ? dirty.right() : dirty.bottom();
    int first = visualIndexAt(std::max(0, start));
    if (first < 0) {
      if (start >= length() - offset()) return;
      first = 0;
    }
    for (int vi = first; vi < n; ++vi) {
      const int li = logicalIndex(vi);
      if (isSectionHidden(li)) continue;
      const int pos = sectionViewportPosition(li);
      if (pos > end) break;
      const int size = sectionSize(li);
      if (size <= 0) continue;
      const QRect rect = hor ? QRect(pos, 0, size, viewport()->height())
                             : QRect(0, pos, viewport()->width(), size);
      paintSection(&p, rect, li);
    }
  }

  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    p->save();
    if (orientation() == Qt::Horizontal) {
      const int c = d_->m->gridColOfView(logical);
      int y = rect.top();
      for (int r = 0; r < std::min(d_->rowBase(), d_->rows()); ++r) {
        if (d_->hidden(r)) continue;
        const int h = d_->rowPx(r);
        d_->q->paintCell(*p, QRect(rect.left(), y, rect.width(), h), r, c);
        y += h;
      }
    } else {
      const int r = d_->m->gridRowOfView(logical);
      if (r >= 0) {
        int x = rect.left();
        for (int c = 0; c < std::min(d_->colBase(), d_->cols()); ++c) {
          const int w = d_->colPx(c);
          d_->q->paintCell(*p, QRect(x, rect.top(), w, rect.height()), r, c);
          x += w;
        }
      }
    }
    p->restore();
  }

 private:
  FlexGrid::Impl* d_;
};

class FlexGrid::Impl::Delegate : public QAbstractItemDelegate {
 public:
  explicit Delegate(FlexGrid::Impl* d) : QAbstractItemDelegate(d->q), d_(d) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int r = d_->m->gridRowOfView(index.row());
    if (r < 0) return;
    d_->q->paintCell(*p, option.rect, r, d_->m->gridColOfView(index.column()));
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(0, 0);
  }
  // Cells have no tooltips of their own: the grid's tooltip shows over them.
  bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem&,
                 const QModelIndex&) override {
    if (e->type() != QEvent::ToolTip) return false;
    const QString tip = d_->q->toolTip();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(e->globalPos(), tip, view);
    return true;
  }

 private:
  FlexGrid::Impl* d_;
};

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

void FlexGrid::Impl::sortRows(int r1, int r2, const std::vector<std::pair<int, int>>& keys) {
  r1 = std::max(r1, 0);
  r2 = std::min(r2, rows() - 1);
  if (r2 <= r1 || keys.empty()) return;
  pictureRowsExact = false;
  const int n = r2 - r1 + 1;
  struct KeyData {
    int order;
    std::vector<double> num;
    std::vector<char> isNum;
    std::vector<QString> text;
  };
  std::vector<KeyData> data;
  for (auto [c, order] : keys) {
    if (c < 0 || c >= cols() || order <= 0) continue;
    KeyData k;
    k.order = order;
    k.num.resize(size_t(n));
    k.isNum.resize(size_t(n));
    k.text.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      const QString t = m->row(r1 + i).cells[size_t(c)].text.toString();
      k.text[size_t(i)] = t;
      if (order == flexSortNumericAscending || order == flexSortNumericDescending) {
        k.num[size_t(i)] = numbers::leadingNumber(t);
        k.isNum[size_t(i)] = 1;
      } else if (order == flexSortGenericAscending || order == flexSortGenericDescending) {
        double v = 0;
        k.isNum[size_t(i)] = wholeNumber(t, &v) ? 1 : 0;
        k.num[size_t(i)] = v;
      }
    }
    data.push_back(std::move(k));
  }
  if (data.empty()) return;
  std::vector<int> idx(static_cast<size_t>(n));
  std::iota(idx.begin(), idx.end(), 0);
  auto compare = [&](const KeyData& k, int a, int b) -> int {
    switch (k.order) {
      case flexSortGenericAscending:
      case flexSortGenericDescending:
        if (k.isNum[size_t(a)] && k.isNum[size_t(b)]) break;
        return k.text[size_t(a)].compare(k.text[size_t(b)], Qt::CaseInsensitive);
      case flexSortNumericAscending:
      case flexSortNumericDescending:
        break;
      case flexSortStringAscending:
      case flexSortStringDescending:
        return k.text[size_t(a)].compare(k.text[size_t(b)], Qt::CaseSensitive);
      default:
        return k.text[size_t(a)].compare(k.text[size_t(b)], Qt::CaseInsensitive);
    }
    const double x = k.num[size_t(a)], y = k.num[size_t(b)];
    return x < y ? -1 : (x > y ? 1 : 0);
  };
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
    for (const KeyData& k : data) {
      const int c = compare(k, a, b);
      if (c == 0) continue;
      const bool descending = k.order % 2 == 0;
      return descending ? c > 0 : c < 0;
    }
    return false;
  });
  std::vector<FlexRow>& all = m->rowsForWrite();
  std::vector<FlexRow> tmp;
  tmp.reserve(size_t(n));
  for (int i : idx) tmp.push_back(std::move(all[size_t(r1 + i)]));
  for (int i = 0; i < n; ++i) all[size_t(r1 + i)] = std::move(tmp[size_t(i)]);
  scheduleSync();
  if (q->redraw_) repaintAll();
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
  q->mouseCol_ = c;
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
int FlexGrid::frozenCols() const { return impl_->frozenCols; }
void FlexGrid::setFrozenCols(int n) {
  n = std::max(0, n);
  if (n == impl_->frozenCols) return;
  impl_->frozenCols = n;
  impl_->scheduleSync();
}

void FlexGrid::removeItem(int r) {
  if (r < 0 || r >= rows()) return;
  model_->removeRow(r);
  impl_->pictureRowsExact = false;
  impl_->scheduleSync();
}

// --- contents

QString FlexGrid::textMatrix(int r, int c) const { return model_->text(r, c); }

void FlexGrid::setTextMatrix(int r, int c, const QString& text) {
  if (!model_->validCell(r, c)) return;
  model_->row(r).cells[size_t(c)].text = text;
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
  if (!pic.isNull()) impl_->notePictureRow(r);
  impl_->cellChanged(r, c);
}

void FlexGrid::setRowPainter(std::function<void(int row)> painter) {
  impl_->rowPainter = std::move(painter);
  impl_->pictureRowsExact = false;
}

int FlexGrid::cellPictureAlignment(int r, int c) const {
  const FlexCellExtra* x = model_->extra(r, c);
  return x && x->pictureAlignment >= 0 ? int(x->pictureAlignment) : int(flexAlignLeftTop);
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
  impl_->pictureRows.clear();
  impl_->pictureRowsExact = true;
  if (redraw_) {
    model_->notifyAll();
    impl_->repaintAll();
  }
}

void FlexGrid::setDataSource(GridTable table) {
  GridBinding binding(this, table.fields);
  const int nf = int(table.fields.size());
  for (int i = 0; i < table.records(); ++i) binding.add(table.values.data() + size_t(i) * size_t(nf));
  binding.finish();
}

void FlexGrid::takeBoundRows(std::vector<FlexRow>&& rows, int cols) {
  // The fixed columns in front of the fields keep what they held.
  const int fc = impl_->fixedCols;
  std::vector<FlexRow>& old = model_->rowsForWrite();
  for (size_t r = 0; r < rows.size() && r < old.size(); ++r)
    for (int c = 0; c < fc && c < int(old[r].cells.size()) && c < int(rows[r].cells.size()); ++c)
      rows[r].cells[size_t(c)] = std::move(old[r].cells[size_t(c)]);
  const int oldTop = impl_->layout().effTop;
  model_->takeRows(std::move(rows), cols);
  impl_->pictureRowsExact = false;
  impl_->resizeColumnSettings();
  impl_->storedTop = impl_->rowBase();
  impl_->scheduleSync();
  impl_->report(oldTop);
}

// ---------------------------------------------------------------- GridBinding

GridBinding::GridBinding(FlexGrid* grid, const QStringList& fields, int reserveCols)
    : GridBinding(grid->fixedRows(), grid->fixedCols(), fields, reserveCols) {
  grid_ = grid;
}

GridBinding::GridBinding(int fixedRows, int fixedCols, const QStringList& fields, int reserveCols)
    : fixedRows_(fixedRows),
      fields_(int(fields.size())),
      firstField_(fixedCols),
      cols_(int(fields.size()) + fixedCols),
      capacity_(std::max(cols_, reserveCols)) {
  const int fr = fixedRows;
  rows_.resize(size_t(fr));
  for (FlexRow& row : rows_) newCells(row);
  if (fr > 0)
    for (int f = 0; f < fields_; ++f) rows_[size_t(fr - 1)].cells[size_t(firstField_ + f)].text = fields[f];
}

GridBinding::~GridBinding() = default;

void GridBinding::newCells(FlexRow& row) const {
  row.cells.reserve(size_t(capacity_));
  row.cells.resize(size_t(cols_));
}

void GridBinding::add(QString* values) {
  FlexRow& row = rows_.emplace_back();
  newCells(row);
  for (int f = 0; f < fields_; ++f) row.cells[size_t(firstField_ + f)].text = std::move(values[f]);
}


void GridBinding::copyRecords(FlexGrid* to, const FlexGrid* from, int reserveCols) {
  const FlexGridModel& src = *from->model_;
  const int first = from->fixedCols(), fr = from->fixedRows();
  const int fields = std::max(0, src.gridCols() - first);
  QStringList names;
  for (int f = 0; f < fields; ++f) names << (fr > 0 ? src.text(fr - 1, first + f) : QString());
  GridBinding b(to, names, reserveCols);
  b.rows_.reserve(b.rows_.size() + size_t(std::max(0, src.gridRows() - fr)));
  for (int r = fr; r < src.gridRows(); ++r) {
    FlexRow& row = b.rows_.emplace_back();
    b.newCells(row);
    const std::vector<FlexCell>& cells = src.row(r).cells;
    for (int f = 0; f < fields; ++f) row.cells[size_t(b.firstField_ + f)].text = cells[size_t(first + f)].text;
  }
  b.finish();
}

void GridBinding::finish() {
  if (!grid_ || done_) return;
  done_ = true;
  grid_->takeBoundRows(std::move(rows_), cols_);
  grid_ = nullptr;
}

bool GridBinding::finishOn(FlexGrid* grid) {
  if (done_ || (grid_ && grid_ != grid) || grid->fixedRows() != fixedRows_ || grid->fixedCols() != firstField_)
    return false;
  grid_ = grid;
  finish();
  return true;
}

std::unique_ptr<GridBinding> GridBinding::copy(int reserveCols) const {
  auto b = std::make_unique<GridBinding>(fixedRows_, firstField_, QStringList(), reserveCols);
  b->fields_ = fields_;
  b->cols_ = cols_;
  b->capacity_ = std::max(cols_, reserveCols);
  b->rows_.resize(rows_.size());
  for (size_t r = 0; r < rows_.size(); ++r) {
    FlexRow& row = b->rows_[r];
    b->newCells(row);
    for (int c = 0; c < cols_; ++c) row.cells[size_t(c)].text = rows_[r].cells[size_t(c)].text;
  }
  return b;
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

void FlexGrid::paintCell(QPainter& p, const QRect& rect, int r, int c) const {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  impl_->restoreRow(r);
  const Impl& d = *impl_;
  if (!model_->validCell(r, c)) {
    p.fillRect(rect, d.backBkg);
    return;
  }
  const bool fixed = r < d.fixedRows || c < d.fixedCols;
  const FlexCellExtra* x = model_->extra(r, c);
  QColor bg = fixed ? d.backFixed : d.back;
  if (x && (x->colorFlags & FlexCellExtra::HasBack)) bg = QColor::fromRgb(x->backColor);
  p.fillRect(rect, bg);

  // The grid line takes the last pixel column and row of the cell.
  const QRect inner(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
  if (inner.width() > 0 && inner.height() > 0) {
    p.save();
    p.setClipRect(inner, Qt::IntersectClip);
    if (x && x->floodPercent != 0) {
      const QColor fc = (x->colorFlags & FlexCellExtra::HasFlood) ? QColor::fromRgb(x->floodColor)
                                                                   : d.floodDefault;
      const int w = int(inner.width() * std::abs(double(x->floodPercent)) / 100.0);
      const int left = x->floodPercent > 0 ? inner.left() : inner.right() + 1 - w;
      p.fillRect(QRect(left, inner.top(), w, inner.height()), fc);
    }
    QRect textRect = inner;
    if (x && !x->picture.isNull()) {
      const QSize ps = x->picture.size();
      const int a = x->pictureAlignment;
      if (a == 9 && ps.width() > 0 && ps.height() > 0) {
        // Stretched over the cell.
        p.save();
        p.translate(inner.topLeft());
        p.scale(double(inner.width()) / ps.width(), double(inner.height()) / ps.height());
        x->picture.paint(p, QPoint(0, 0));
        p.restore();
      } else {
        const int h = (a >= 0 && a <= 8) ? a / 3 : 0;
        const int v = (a >= 0 && a <= 8) ? a % 3 : 0;
        const int px0 = h == 0   ? inner.left()
                        : h == 1 ? inner.left() + (inner.width() - ps.width()) / 2
                                 : inner.right() + 1 - ps.width();
        const int py0 = v == 0   ? inner.top()
                        : v == 1 ? inner.top() + (inner.height() - ps.height()) / 2
                                 : inner.bottom() + 1 - ps.height();
        x->picture.paint(p, QPoint(px0, py0));
        // The text goes beside a picture at the left or right edge.
        if (d.textBeside && h == 0) textRect.setLeft(px0 + ps.width());
        if (d.textBeside && h == 2) textRect.setRight(px0 - 1);
      }
    }
    const QString text = model_->row(r).cells[size_t(c)].text.toString();
    if (!text.isEmpty() && textRect.width() > 0) {
      QColor fg = fixed ? d.foreFixed : d.fore;
      if (x && (x->colorFlags & FlexCellExtra::HasFore)) fg = QColor::fromRgb(x->foreColor);
      int align = c < int(d.colAlign.size()) ? int(d.colAlign[size_t(c)]) : int(flexAlignGeneral);
      if (fixed && c < int(d.fixedAlign.size()) && d.fixedAlign[size_t(c)] >= 0)
        align = d.fixedAlign[size_t(c)];
      const QRect room = textRect.adjusted(2, 0, -2, 0);
      bool number = false;
      text.trimmed().toDouble(&number);
      // A number beside a picture is the picture's data, shown by it: only a
      // number that has its cell to itself is fitted.
      const bool fit = number && textRect == inner;
      p.setFont(fit ? fittedFont(p, font(), text, room.width()) : font());
      p.setPen(fg);
      // General alignment: numbers to the right, other texts to the left.
      Qt::Alignment shown = textAlignment(align);
      if (align == flexAlignGeneral && number) shown = Qt::AlignRight | Qt::AlignVCenter;
      p.drawText(room, int(shown) | Qt::TextSingleLine, text);
    }
    p.restore();
  }
  p.setPen(fixed ? d.gridColorFixed : d.gridColor);
  p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  if (x && (x->colorFlags & FlexCellExtra::HasBorderRight)) {
    p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), QColor::fromRgb(x->borderRightColor));
  }
}

// --- columns and rows

void FlexGrid::setTextBesidePicture(bool on) {
  impl_->textBeside = on;
  viewport()->update();
}

bool FlexGrid::textBesidePicture() const { return impl_->textBeside; }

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

int FlexGrid::colAlignment(int c) const {
  if (c < 0 || c >= int(impl_->colAlign.size())) return flexAlignGeneral;
  return impl_->colAlign[size_t(c)];
}

void FlexGrid::setColAlignment(int c, int align) {
  const qint8 a = qint8(std::clamp(align, 0, 9));
  if (c == -1)
    std::fill(impl_->colAlign.begin(), impl_->colAlign.end(), a);
  else if (c >= 0 && c < cols())
    impl_->colAlign[size_t(c)] = a;
  impl_->repaintAll();
}

int FlexGrid::fixedAlignment(int c) const {
  if (c < 0 || c >= int(impl_->fixedAlign.size())) return -1;
  return impl_->fixedAlign[size_t(c)];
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

int FlexGrid::leftCol() const { return impl_->leftColNow(); }

// --- sorting

void FlexGrid::setColSort(int c, int order) {
  if (c == -1)
    std::fill(impl_->colSort.begin(), impl_->colSort.end(), qint8(order));
  else if (c >= 0 && c < cols())
    impl_->colSort[size_t(c)] = qint8(order);
}

int FlexGrid::colSort(int c) const {
  if (c < 0 || c >= int(impl_->colSort.size())) return flexSortNone;
  return impl_->colSort[size_t(c)];
}

void FlexGrid::select(int r1, int c1, int r2, int c2) {
  selR1_ = r1;
  selC1_ = c1;
  selR2_ = r2;
  selC2_ = c2;
  row_ = r1;
  col_ = c1;
}

void FlexGrid::sort(int order) {
  if (order <= flexSortNone) return;
  int r1 = selR1_, r2 = selR2_, c1 = selC1_, c2 = selC2_;
  if (r1 < 0 || c1 < 0) {
    r1 = r2 = row_;
    c1 = c2 = col_;
  }
  if (r2 < 0) r2 = r1;
  if (c2 < 0) c2 = c1;
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  std::vector<std::pair<int, int>> keys;
  for (int c = c1; c <= c2; ++c) keys.emplace_back(c, order == kUseColSort ? colSort(c) : order);
  impl_->sortRows(r1, r2, keys);
}

void FlexGrid::sortByColumn(int c, int order) {
  if (c < 0 || c >= cols()) return;
  impl_->sortRows(impl_->fixedRows, rows() - 1, {{c, order}});
  impl_->headerSortCol = c;
  impl_->headerSortOrder = order;
  emit afterSort(c, order);
}

// --- columns moved

void FlexGrid::setColumnsMovable(bool on) {
  impl_->columnsMovable = on;
  impl_->hHeader->setSectionsMovable(on);
}

bool FlexGrid::columnsMovable() const { return impl_->columnsMovable; }

void FlexGrid::moveColumn(int c, int position) { impl_->moveColumnData(c, position); }

// --- looks

void FlexGrid::setGridBackColor(const QColor& c) {
  impl_->back = c;
  impl_->repaintAll();
}
void FlexGrid::setGridBackColorFixed(const QColor& c) {
  impl_->backFixed = c;
  impl_->repaintAll();
}
void FlexGrid::setGridBackColorBkg(const QColor& c) {
  impl_->backBkg = c;
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Base, c);
  viewport()->setPalette(pal);
  impl_->repaintAll();
}
void FlexGrid::setGridForeColor(const QColor& c) {
  impl_->fore = c;
  impl_->repaintAll();
}
void FlexGrid::setGridForeColorFixed(const QColor& c) {
  impl_->foreFixed = c;
  impl_->repaintAll();
}
void FlexGrid::setGridColor(const QColor& c) {
  impl_->gridColor = c;
  impl_->repaintAll();
}
void FlexGrid::setGridColorFixed(const QColor& c) {
  impl_->gridColorFixed = c;
  impl_->repaintAll();
}

void FlexGrid::setGridFont(const QFont& f) {
  setFont(f);
  impl_->repaintAll();
}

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
  impl_->mouse(viewport(), e);
  QTableView::mouseDoubleClickEvent(e);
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
