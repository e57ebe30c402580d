// Painting of the grid: a cell's background, flood bar, picture, text (a
// number too wide for its cell in a fitted font) and grid lines (paintCell),
// and the headers and the delegate that paint the fixed band and the
// scrolling cells with it.

#include <QHash>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "platform/flexgrid.h"
#include "platform/flexgrid_impl.h"

namespace {

// A number is shown whole: when its text is wider than `room` pixels in
// `font` (measured on the painter's device), a font scaled down until it fits.
QFont fittedFont(QPainter& p, const QFont& font, const QString& text, int room) {
  const qreal wide = QFontMetricsF(font, p.device()).horizontalAdvance(text);
  // Without any room there is no size to scale to, so the font comes back unchanged.
  if (wide <= room || room <= 0) return font;
  QFont f = font;
  // A font set in pixels reports a point size of -1, so the size is read and written in the unit
  // the font was given in.
  const bool points = font.pointSizeF() > 0;
  qreal size = points ? font.pointSizeF() : qreal(font.pixelSize());
  constexpr qreal kSmallest = 1;
  // A first guess by proportion, rounded down to a quarter: size 10 for a text 100 wide in a room
  // of 73 gives 7.25.
  size = std::max(kSmallest, std::floor(size * room / wide * 4) / 4);
  for (;;) {
    if (points)
      f.setPointSizeF(size);
    else
      f.setPixelSize(std::max(1, int(size)));
    // Text widths do not shrink exactly in step with the size, so the guess is measured and
    // lowered until it fits. The smallest size is returned even when the text is still too wide,
    // which ends the loop.
    if (size <= kSmallest || QFontMetricsF(f, p.device()).horizontalAdvance(text) <= room) return f;
    // Pixel sizes are whole numbers, so a quarter step could leave the font as it was.
    size = std::max(kSmallest, size - (points ? 0.25 : 1));
  }
}

// Whether a cell text is a number (what the grid fits into its cell).
bool isNumber(const QString& text) {
  bool number = false;
  text.trimmed().toDouble(&number);
  return number;
}

// Codes 0 to 8 run down each column of positions: a / 3 picks left, centre or right, and a % 3
// picks top, middle or bottom. So 5 is centre bottom and 7 is right middle; a code outside the
// range gives left middle.
Qt::Alignment textAlignment(int a) {
  if (a < 0 || a > 8) return Qt::AlignLeft | Qt::AlignVCenter;
  static const Qt::Alignment h[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment v[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return h[a / 3] | v[a % 3];
}

}  // namespace

// Gives column c one font, fitted to its widest number, so that its numbers share a size. Two
// results are cached apart: the widest text, looked for again when the column is stale or the base
// font differs, and the fitted font, made again when the room or the resolution differs. A repaint
// with nothing changed therefore reads no rows. c must be a valid index of numberFonts.
QFont FlexGrid::Impl::columnNumberFont(QPainter& p, int c, const QFont& base, int room) {
  NumberFont& nf = numberFonts[size_t(c)];
  const int dpi = p.device() ? p.device()->logicalDpiX() : 0;
  if (nf.stale || nf.base != base) {
    // The widest number of the column by the advances of its characters,
    // each measured once: a pass over every row costs no text layout.
    const QFontMetricsF fm(base, p.device());
    QHash<QChar, qreal> advance;
    qreal widest = -1;
    nf.widest.clear();
    for (int r = 0; r < rows(); ++r) {
      const FlexRow& row = m->row(r);
      if (c >= int(row.cells.size()) || row.cells[size_t(c)].text.isEmpty()) continue;
      const QString text = row.cells[size_t(c)].text.toString();
      qreal w = 0;
      for (QChar ch : text) {
        auto it = advance.find(ch);
        if (it == advance.end()) it = advance.insert(ch, fm.horizontalAdvance(ch));
        w += *it;
      }
      // The width is compared first, which spares the conversion for narrower texts. A title wider
      // than the numbers fails isNumber() and leaves widest alone, so it does not shrink the
      // column's font.
      if (w > widest && isNumber(text)) {
        widest = w;
        nf.widest = text;
      }
    }
    nf.stale = false;
    nf.base = base;
    // The font fitted for the former text is no longer good; with this value a positive room makes
    // the fit below run again.
    nf.room = -1;
  }
  if (nf.room != room || nf.dpi != dpi) {
    // A column without any number keeps the base font.
    nf.fitted = nf.widest.isEmpty() ? base : fittedFont(p, base, nf.widest, room);
    nf.room = room;
    nf.dpi = dpi;
  }
  return nf.fitted;
}

// Fills the dirty area with the background and then paints the sections that meet it in visual
// order, leaving the base class's painting out.
void FlexGrid::Impl::Header::paintEvent(QPaintEvent* e) {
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
    // length() - offset() is where the last section ends in the viewport: with a length of 500
    // scrolled by 200, everything from 300 on is bare background.
    if (start >= length() - offset()) return;
    first = 0;
  }
  for (int vi = first; vi < n; ++vi) {
    const int li = logicalIndex(vi);
    if (isSectionHidden(li)) continue;
    const int pos = sectionViewportPosition(li);
    // Positions grow with the visual index, so no later section can reach the dirty area.
    if (pos > end) break;
    const int size = sectionSize(li);
    if (size <= 0) continue;
    const QRect rect = hor ? QRect(pos, 0, size, viewport()->height())
                           : QRect(0, pos, viewport()->width(), size);
    paintSection(&p, rect, li);
  }
}

// One section holds several grid cells: a horizontal one stacks the rows in front of rowBase, a
// vertical one sets the columns in front of colBase side by side. The positions add up from the
// cell sizes, and a hidden row takes no height.
void FlexGrid::Impl::Header::paintSection(QPainter* p, const QRect& rect, int logical) const {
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
    // A row removed since the last publish has no cells to draw; its section keeps the background
    // filled in paintEvent().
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

// Uses only the rectangle from the option, so selection, focus and hover states do not change how
// a cell looks.
void FlexGrid::Impl::Delegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const int r = d_->m->gridRowOfView(index.row());
  if (r < 0) return;
  d_->q->paintCell(*p, option.rect, r, d_->m->gridColOfView(index.column()));
}

// Every cell shows the grid's own tool tip, whatever the index. An empty one hides a tip still on
// screen, and the event counts as handled either way.
bool FlexGrid::Impl::Delegate::helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem&,
                                         const QModelIndex&) {
  if (e->type() != QEvent::ToolTip) return false;
  const QString tip = d_->q->toolTip();
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(e->globalPos(), tip, view);
  return true;
}

// Paints one cell in layers, each over the one before: background, flood bar, picture, text, grid
// lines, right border. The delegate and both headers come here, so a cell is drawn by the same
// rules wherever it stands.
void FlexGrid::paintCell(QPainter& p, const QRect& rect, int r, int c) const {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  // Runs before the cell's extras are read, so a change it makes to the row shows in this same
  // pass.
  impl_->restoreRow(r);
  const Impl& d = *impl_;
  if (!model_->validCell(r, c)) {
    p.fillRect(rect, d.backBkg);
    return;
  }
  // Frozen cells are painted by the headers too but keep the scrolling colours, since the test is
  // on the fixed counts and not on rowBase() and colBase().
  const bool fixed = r < d.fixedRows || c < d.fixedCols;
  const FlexCellExtra* x = model_->extra(r, c);
  QColor bg = fixed ? d.backFixed : d.back;
  if (x && (x->colorFlags & FlexCellExtra::HasBack)) bg = QColor::fromRgb(x->backColor);
  p.fillRect(rect, bg);

  // The grid line takes the last pixel column and row of the cell.
  const QRect inner(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
  // A cell one pixel wide or high has no inside, and only its lines are drawn.
  if (inner.width() > 0 && inner.height() > 0) {
    p.save();
    // Keeps large pictures and long texts off the grid lines; intersecting also respects a clip
    // the painter already has.
    p.setClipRect(inner, Qt::IntersectClip);
    if (x && x->floodPercent != 0) {
      const QColor fc = (x->colorFlags & FlexCellExtra::HasFlood) ? QColor::fromRgb(x->floodColor)
                                                                   : d.floodDefault;
      // Inside a width of 200, -25 gives a bar of 50 pixels at the right edge. QRect::right() is
      // the last pixel itself, hence the + 1.
      const int w = int(inner.width() * std::abs(double(x->floodPercent)) / 100.0);
      const int left = x->floodPercent > 0 ? inner.left() : inner.right() + 1 - w;
      p.fillRect(QRect(left, inner.top(), w, inner.height()), fc);
    }
    QRect textRect = inner;
    if (x && !x->picture.isNull()) {
      const QSize ps = x->picture.size();
      const int a = x->pictureAlignment;
      // A picture without a size would divide by zero in the scaling, so it goes to the other
      // branch.
      if (a == 9 && ps.width() > 0 && ps.height() > 0) {
        // Stretched over the cell.
        p.save();
        p.translate(inner.topLeft());
        p.scale(double(inner.width()) / ps.width(), double(inner.height()) / ps.height());
        x->picture.paint(p, QPoint(0, 0));
        p.restore();
      } else {
        // The same split of the code as in textAlignment(), except that a code outside 0 to 8,
        // such as the unset -1, means left top.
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
      // A negative entry leaves the fixed cell with its column's alignment.
      if (fixed && c < int(d.fixedAlign.size()) && d.fixedAlign[size_t(c)] >= 0)
        align = d.fixedAlign[size_t(c)];
      const QRect room = textRect.adjusted(2, 0, -2, 0);
      const bool number = isNumber(text);
      // A number beside a picture is the picture's data, shown by it: only a
      // number that has its cell to itself is fitted.
      const bool fit = number && textRect == inner;
      if (!fit) {
        p.setFont(font());
      } else if (c < int(d.numberFonts.size()) && d.numberFonts[size_t(c)].on) {
        // The column's one font; should this number still not fit (it is
        // measured whole here), it is fitted by itself.
        const QFont f = impl_->columnNumberFont(p, c, font(), room.width());
        p.setFont(fittedFont(p, f, text, room.width()));
      } else {
        p.setFont(fittedFont(p, font(), text, room.width()));
      }
      p.setPen(fg);
      // General alignment: numbers to the right, other texts to the left.
      Qt::Alignment shown = textAlignment(align);
      if (align == flexAlignGeneral && number) shown = Qt::AlignRight | Qt::AlignVCenter;
      p.drawText(room, int(shown) | Qt::TextSingleLine, text);
    }
    p.restore();
  }
  // Must follow the restore(): the lines lie on the very pixels that the clip to inner excludes.
  p.setPen(fixed ? d.gridColorFixed : d.gridColor);
  p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  // Covers the right grid line over its full height, so it has to be drawn after it.
  if (x && (x->colorFlags & FlexCellExtra::HasBorderRight)) {
    p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), QColor::fromRgb(x->borderRightColor));
  }
}

// --- looks

void FlexGrid::setTextBesidePicture(bool on) {
  impl_->textBeside = on;
  viewport()->update();
}

void FlexGrid::setColFitNumbers(int c, bool on) {
  if (c < 0 || c >= int(impl_->numberFonts.size()) || impl_->numberFonts[size_t(c)].on == on) return;
  impl_->numberFonts[size_t(c)].on = on;
  // The next paint then looks for the widest number afresh instead of using one found before the
  // switch.
  impl_->numberFonts[size_t(c)].stale = true;
  impl_->repaintAll();
}

bool FlexGrid::colFitNumbers(int c) const {
  return c >= 0 && c < int(impl_->numberFonts.size()) && impl_->numberFonts[size_t(c)].on;
}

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
  // Qt fills the viewport beside and below the cells from the palette's Base colour, where
  // paintCell() does not reach.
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
  // columnNumberFont() compares its base font at each call, so the columns need no stale mark
  // here.
  setFont(f);
  impl_->repaintAll();
}
