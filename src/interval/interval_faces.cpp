/*
 * Draws the background, buttons, plate, controls and labels of one window with vector shapes
 * instead of stored pictures. Each public painter brackets its work in save and restore, so the
 * helpers in the unnamed namespace may leave their own pen and brush set. For a button or control
 * the ground panel goes down first, then a switch on the enum hands an inset rectangle to the
 * matching drawing. Nearly all sizes are fractions of that rectangle, with a few fixed pixel
 * margins tuned to small pictures.
 */
#include "interval/interval_faces.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/faces.h"

namespace {
const QColor kInk(30, 32, 40);       // dark text on light grounds
const QColor kNavy(20, 50, 120);     // figures on command panels
const QColor kLineRed(215, 30, 30);  // the graph's guide lines

// The tool bar's buttons: the command panel of the other windows.
void toolPanel(QPainter& p, const QRectF& r, bool down) {
  // Only the ground reacts to `down` here; paintIntervalTool shifts the picture itself.
  paintPanel(p, r, QColor(235, 245, 255), QColor(170, 200, 235), down, 5);
}

// The small view controls: a flat white key.
void keyPanel(QPainter& p, const QRectF& r) {
  paintPanel(p, r, QColor(253, 253, 255), QColor(208, 214, 226), false, 3);
}

// An arrow pointing up, filling `r`.
void upArrow(QPainter& p, const QRectF& r) {
  p.save();
  // The painter is moved to the centre of `r` and turned a quarter anticlockwise, so local +x
  // points up the screen. The arrow's box therefore swaps width and height: for an `r` 8 wide and
  // 20 high it is (-10, -4, 20, 8), which lands exactly on `r` after the turn.
  p.translate(r.center());
  p.rotate(-90);
  p.drawPolygon(rightArrow(QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()), 0.42, 0.42));
  p.restore();
}

// An arrow with a head at both ends, filling `r`.
QPolygonF doubleArrow(const QRectF& r, double shaft, double head) {
  // `shaft` is a fraction of the height and `head` a fraction of the width for one head, so `head`
  // must stay below 0.5 to leave a shaft. For a 15 x 9 box with 0.4 and 0.3 the shaft is 3.6 thick
  // and each head 4.5 long, leaving 6 between them. The points run clockwise from the left tip.
  const double cy = r.center().y(), sh = r.height() * shaft / 2;
  const double lx = r.left() + r.width() * head, rx = r.right() - r.width() * head;
  return QPolygonF({QPointF(r.left(), cy), QPointF(lx, r.top()), QPointF(lx, cy - sh), QPointF(rx, cy - sh),
                    QPointF(rx, r.top()), QPointF(r.right(), cy), QPointF(rx, r.bottom()),
                    QPointF(rx, cy + sh), QPointF(lx, cy + sh), QPointF(lx, r.bottom())});
}

// A green arrow going round anticlockwise, most of a circle, in the square `f`.
void drawCircularArrow(QPainter& p, const QRectF& f) {
  const double s = std::min(f.width(), f.height());
  // The minimum of 2.5 keeps the band visible in small squares; it takes over once the side drops
  // below about 18.
  const double radius = s * 0.34, th = std::max(2.5, s * 0.14);
  const QPointF c = f.center();
  const QRectF ring(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
  // The arc ends at 110 + 270 = 380, that is 20 degrees, which leaves a quarter circle open at the
  // upper right for the head to point into.
  const double start = 110, sweep = 270;  // degrees, anticlockwise from three o'clock
  QPainterPath arc;
  arc.arcMoveTo(ring, start);
  arc.arcTo(ring, start, sweep);
  QPainterPathStroker band;
  band.setWidth(th);
  band.setCapStyle(Qt::FlatCap);
  // The head at the arc's end, along its way round.
  const double a = (start + sweep) * std::numbers::pi / 180;
  // Screen y grows downwards, so the sine is subtracted; this keeps the point on the same end that
  // arcTo reaches.
  const QPointF end(c.x() + radius * std::cos(a), c.y() - radius * std::sin(a));
  const QPointF along(-std::sin(a), -std::cos(a));  // anticlockwise on screen
  const QPointF out(std::cos(a), -std::sin(a));
  // The head reaches 1.35 band widths to either side of the ring's line, where the band itself
  // reaches only half of one, so it stands out as an arrowhead.
  const double hw = th * 1.35, hl = th * 1.6;
  QPainterPath head;
  head.addPolygon(QPolygonF({end + out * hw, end + along * hl, end - out * hw}));
  head.closeSubpath();
  QLinearGradient g(ring.topLeft(), ring.bottomLeft());
  g.setColorAt(0, QColor(110, 215, 120));
  g.setColorAt(1, QColor(40, 160, 65));
  p.setPen(QPen(QColor(20, 95, 35), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(g);
  // Band and head are merged into one shape before painting. Drawn separately, each would get its
  // own outline and a line would cross the joint.
  p.drawPath(band.createStroke(arc).united(head).simplified());
}

// Four bars rising to the right and an arrow pointing up beside them.
void drawRankingSort(QPainter& p, const QRectF& f) {
  const int bars = 4;
  const double arrowW = f.width() * 0.3, gap = 1.5;
  // The 2 is the space between the last bar and the arrow. In a 23 x 21 field the arrow takes 6.9
  // and the three gaps 4.5, so each bar is 9.6 / 4 = 2.4 wide.
  const double bw = (f.width() - arrowW - 2 - gap * (bars - 1)) / bars;
  for (int i = 0; i < bars; ++i) {
    // Heights run from 0.3 to 1.0 of the field: 6.3, 11.2, 16.1 and 21 for a height of 21. The
    // product 0.7 * i is a double, so the division does not truncate; `bars` must stay above 1 or
    // the divisor is zero.
    const double h = f.height() * (0.3 + 0.7 * i / (bars - 1));
    const QRectF bar(f.left() + i * (bw + gap), f.bottom() - h, bw, h);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    g.setColorAt(0, QColor(120, 170, 250));
    g.setColorAt(1, QColor(30, 80, 190));
    p.setPen(QPen(QColor(15, 40, 110), 0.8));
    p.setBrush(g);
    p.drawRect(bar);
  }
  p.setPen(QPen(QColor(120, 20, 10), 0.9));
  p.setBrush(QColor(235, 70, 35));
  upArrow(p, QRectF(f.right() - arrowW, f.top(), arrowW, f.height()));
}

// A small grid of coloured cells, as the window's colour map shows them.
void drawColourMap(QPainter& p, const QRectF& f) {
  const QColor blue(60, 110, 230), pink(245, 130, 180), green(70, 185, 95);
  // The table holds pointers to the three local colours, so it is usable only inside this call.
  const QColor* const cells[4][4] = {
      {&blue, &pink, &green, &blue},
      {&green, &blue, &blue, &pink},
      {&pink, &green, &blue, &green},
      {&blue, &pink, &green, &pink},
  };
  const double cw = f.width() / 4, ch = f.height() / 4;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(f);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      p.setBrush(*cells[row][col]);
      // Each cell is drawn half a pixel short on every side, so neighbours leave one pixel of the
      // white ground between them as a grid line.
      p.drawRect(QRectF(f.left() + col * cw + 0.5, f.top() + row * ch + 0.5, cw - 1, ch - 1));
    }
  p.setPen(QPen(QColor(60, 60, 70), 1));
  // Without this the frame would be filled with the last cell's colour and hide the grid.
  p.setBrush(Qt::NoBrush);
  p.drawRect(f);
}

// Horizontal bars of several lengths standing on an axis at the left.
void drawBarGraph(QPainter& p, const QRectF& f) {
  const double lengths[] = {0.85, 0.5, 1.0, 0.65};
  // Must match the number of entries in `lengths`, which the loop indexes.
  const int bars = 4;
  const double gap = 1.5, bh = (f.height() - gap * (bars - 1)) / bars;
  // Two pixels are kept free at the left for the axis, which is drawn last so that it covers the
  // bars' left outlines.
  const double x0 = f.left() + 2;
  for (int i = 0; i < bars; ++i) {
    const QRectF bar(x0, f.top() + i * (bh + gap), (f.right() - x0) * lengths[i], bh);
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    g.setColorAt(0, QColor(255, 200, 110));
    g.setColorAt(1, QColor(225, 120, 20));
    p.setPen(QPen(QColor(120, 60, 0), 0.8));
    p.setBrush(g);
    p.drawRect(bar);
  }
  p.setPen(QPen(QColor(50, 50, 60), 1.5, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(f.left() + 1, f.top() - 1), QPointF(f.left() + 1, f.bottom() + 1));
}

// A magnifying glass, its lens upper left, with a plus sign in the lens.
void drawMagnifier(QPainter& p, const QRectF& f) {
  const double s = std::min(f.width(), f.height());
  const double radius = s * 0.3;
  // The extra 0.8 leaves room for half of the 1.3 wide lens outline, so the rim stays inside `f`.
  const QPointF c(f.left() + radius + 0.8, f.top() + radius + 0.8);
  const double d = std::numbers::sqrt2 / 2;
  p.setPen(QPen(QColor(90, 55, 25), std::max(2.2, s * 0.17), Qt::SolidLine, Qt::RoundCap));
  // The handle starts on the rim at 45 degrees and is drawn before the lens, which then covers the
  // inner part of its round cap.
  p.drawLine(c + QPointF(radius * d, radius * d), QPointF(f.right() - 0.8, f.bottom() - 0.8));
  // The gradient's centre is moved towards the upper left, which puts the bright spot there and
  // makes the glass look curved.
  QRadialGradient glass(c - QPointF(radius * 0.4, radius * 0.4), radius * 1.3);
  glass.setColorAt(0, QColor(255, 255, 255));
  glass.setColorAt(1, QColor(175, 215, 250));
  p.setPen(QPen(QColor(40, 45, 60), 1.3));
  p.setBrush(glass);
  p.drawEllipse(c, radius, radius);
  const double arm = radius * 0.6;
  p.setPen(QPen(kNavy, 1.4, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
  p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
}

// A guide-line control: the one-character caption at the left, then the line.
void drawGuideLine(QPainter& p, const QRectF& r, const QString& caption, bool vertical) {
  const QRectF key = r.adjusted(1, 1, -1, -1);
  const QRectF text(key.left() + 2, key.top(), 13, key.height());
  paintFittedText(p, text, caption, 13, true, kInk);
  p.setPen(QPen(kLineRed, 2, Qt::SolidLine, Qt::FlatCap));
  if (vertical) {
    // Centres the line in the space right of the caption. For a control 31 wide the caption ends
    // at 16 and the key at 30, giving x = 23. Rounding puts the two-pixel line on whole pixel
    // columns, so antialiasing does not blur it; y below is rounded for the same reason.
    const double x = std::round((text.right() + key.right()) / 2);
    p.drawLine(QPointF(x, key.top() + 3), QPointF(x, key.bottom() - 3));
  } else {
    const double y = std::round(key.center().y());
    p.drawLine(QPointF(text.right() + 3, y), QPointF(key.right() - 4, y));
  }
}
}  // namespace

void paintIntervalBackground(QPainter& p, const QRect& r) {
  // A small tile of soft rings, repeated.
  static const QImage tile = [] {
    // Drawn once, on the first call, and reused for every later fill.
    QImage t(12, 12, QImage::Format_RGB32);
    t.fill(QColor(214, 220, 228));
    QPainter tp(&t);
    tp.setRenderHint(QPainter::Antialiasing, true);
    tp.setPen(QPen(QColor(228, 232, 239), 1.2));
    tp.setBrush(QColor(222, 227, 234));
    tp.drawEllipse(QPointF(6, 6), 3.6, 3.6);
    tp.setPen(Qt::NoPen);
    tp.setBrush(QColor(203, 210, 220));
    // Only a quarter of each corner dot lies inside the tile; four tiles meeting at a corner
    // complete it. The centres must stay on the tile's corners or the pattern shows seams.
    tp.drawEllipse(QPointF(0, 0), 1.1, 1.1);
    tp.drawEllipse(QPointF(12, 0), 1.1, 1.1);
    tp.drawEllipse(QPointF(0, 12), 1.1, 1.1);
    tp.drawEllipse(QPointF(12, 12), 1.1, 1.1);
    return t;
  }();
  p.save();
  // Ties the pattern to the corner of `r`, so it starts with a whole tile wherever the rectangle
  // lies.
  p.setBrushOrigin(r.topLeft());
  p.fillRect(r, QBrush(tile));
  p.restore();
}

void paintIntervalTool(QPainter& p, const QRect& r, IntervalTool tool, bool down) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  toolPanel(p, r, down);
  // Comes after the panel, so only the picture moves right and down when pressed.
  if (down) p.translate(1, 1);
  const QRectF f = QRectF(r).adjusted(6, 6, -6, -6);
  switch (tool) {
    case IntervalTool::Reset:
      drawCircularArrow(p, f);
      break;
    case IntervalTool::RankingSort:
      drawRankingSort(p, f);
      break;
    case IntervalTool::ColourMap: {
      // The map is kept square and centred: a 35 x 33 button leaves a 23 x 21 field, so it is 21 x
      // 21.
      const double s = std::min(f.width(), f.height());
      drawColourMap(p, QRectF(f.center().x() - s / 2, f.center().y() - s / 2, s, s));
      break;
    }
    case IntervalTool::BarGraph:
      drawBarGraph(p, f);
      break;
  }
  p.restore();
}

void paintViewPlate(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The half-pixel inset lets the one-pixel outline cover whole pixels.
  const QRectF outer = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(outer.topLeft(), outer.bottomLeft());
  g.setColorAt(0, QColor(184, 194, 210));
  g.setColorAt(1, QColor(156, 168, 188));
  p.setPen(QPen(QColor(100, 110, 135), 1));
  p.setBrush(g);
  p.drawRoundedRect(outer, 6, 6);
  // A light rim along the top edge, as if the plate were raised a little.
  p.setPen(QPen(QColor(255, 255, 255, 120), 1));
  // The rim is only a line; a brush left set would paint over the gradient.
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 5, 5);
  p.restore();
}

void paintViewControl(QPainter& p, const QRect& r, ViewControl c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF key = QRectF(r);
  keyPanel(p, key);
  switch (c) {
    case ViewControl::OneFrame: {
      const QRectF frame = key.adjusted(4.5, 5.5, -4.5, -4.5);
      p.setPen(QPen(kNavy, 1.4));
      p.setBrush(QColor(215, 232, 252));
      p.drawRect(frame);
      break;
    }
    case ViewControl::Enlarge:
      drawMagnifier(p, key.adjusted(3, 3, -3, -3));
      break;
    case ViewControl::DoubleWidth: {
      const QRectF a(key.left() + 2.5, key.center().y() - 4.5, key.width() - 5, 9);
      p.setPen(QPen(QColor(10, 40, 110), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.setBrush(QColor(60, 120, 220));
      p.drawPolygon(doubleArrow(a, 0.4, 0.3));
      break;
    }
    case ViewControl::VerticalLine:
      drawGuideLine(p, key, QStringLiteral("縦"), true);
      break;
    case ViewControl::HorizontalLine:
      drawGuideLine(p, key, QStringLiteral("横"), false);
      break;
  }
  p.restore();
}

void paintCountRangeLabel(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The arrow's width is capped by the height so that a long label does not stretch it. At 107 x
  // 20 the choice is between 32.1 and 26, so 26 is taken and the text gets 107 - 26 - 6 = 75.
  const double aw = std::min(r.width() * 0.3, r.height() * 1.3);
  const QRectF text(r.left() + 2, r.top(), r.width() - aw - 6, r.height());
  paintFittedText(p, text, QStringLiteral("出現回数範囲"), 14, true, kInk);
  const QRectF arrow(r.right() - aw - 1, r.top() + r.height() * 0.22, aw, r.height() * 0.56);
  p.setPen(QPen(QColor(120, 20, 10), 1));
  p.setBrush(QColor(220, 60, 30));
  p.drawPolygon(rightArrow(arrow, 0.45, 0.5));
  p.restore();
}

void paintSmallSquare(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The 3 leaves a margin of 1.5 on the tighter sides for the border: an 18 x 17 rectangle gives a
  // square of 14.
  const double s = std::min(r.width(), r.height()) - 3.0;
  const QRectF sq(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2, s, s);
  QLinearGradient g(sq.topLeft(), sq.bottomRight());
  g.setColorAt(0, QColor(255, 252, 190));
  g.setColorAt(1, QColor(255, 215, 30));
  p.setPen(QPen(QColor(110, 80, 0), 1.2));
  p.setBrush(g);
  p.drawRect(sq);
  p.setPen(QPen(QColor(255, 255, 255, 200), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(sq.adjusted(1.5, 1.5, -1.5, -1.5));
  p.restore();
}
