/*
 * Draws the pictures of the analysis window with QPainter at run time: its icon, background,
 * buttons, markers, banner and score panel. Sizes follow from the rectangle passed in, so a face
 * adapts to its control. The public painters save the painter, set it up, call the figure helpers
 * of the unnamed namespace and restore it, so the caller's pen, brush and transform survive. Most
 * helpers leave their own pen and brush behind and rely on the antialiasing that the painter
 * switched on. Only the icon and the background tile are kept between calls.
 */
#include "analysis/analysis_faces.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/faces.h"
#include "platform/ui_font.h"

namespace {
const QColor kInk(30, 32, 40);         // dark text on light grounds
const QColor kNavy(20, 50, 120);       // words on command panels

// The centre serves as control point of all four curves, which pulls the sides inwards and leaves
// four thin points at distance s from c. The pen and brush stay changed, so a caller must set its
// own before drawing on.
void star(QPainter& p, const QPointF& c, double s, const QColor& color) {
  QPainterPath path;
  path.moveTo(c.x(), c.y() - s);
  path.quadTo(c, QPointF(c.x() + s, c.y()));
  path.quadTo(c, QPointF(c.x(), c.y() + s));
  path.quadTo(c, QPointF(c.x() - s, c.y()));
  path.quadTo(c, QPointF(c.x(), c.y() - s));
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

// An open door in its frame with a green arrow walking into it.
void drawCloseDoor(QPainter& p, const QRectF& f) {
  const double s = f.height();
  const QRectF frame(f.right() - s * 0.55, f.top(), s * 0.55, s);
  p.setPen(QPen(QColor(70, 45, 20), 1.5));
  p.setBrush(QColor(40, 30, 25));
  p.drawRect(frame);
  // The door leaf swung open towards the viewer.
  const double w = frame.width();
  // The leaf is hinged on the frame's right side and leaves the box f: it reaches 0.35 * 0.55 s,
  // about 0.19 s, past the right edge and 0.06 s above and below. A caller has to keep that margin
  // free.
  QPolygonF leaf({frame.topRight(), QPointF(frame.right() + w * 0.35, frame.top() - s * 0.06),
                  QPointF(frame.right() + w * 0.35, frame.bottom() + s * 0.06), frame.bottomRight()});
  QLinearGradient wood(leaf.boundingRect().topLeft(), leaf.boundingRect().topRight());
  wood.setColorAt(0, QColor(150, 90, 40));
  wood.setColorAt(1, QColor(205, 140, 70));
  p.setBrush(wood);
  p.drawPolygon(leaf);
  p.setBrush(QColor(250, 210, 70));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(frame.right() + w * 0.26, frame.center().y()), 1.6, 1.6);
  // The arrow, its head inside the doorway.
  const QRectF a(f.left(), f.center().y() - s * 0.22, frame.center().x() - f.left(), s * 0.44);
  p.setPen(QPen(QColor(20, 100, 30), 1.2));
  p.setBrush(QColor(60, 190, 80));
  p.drawPolygon(rightArrow(a));
}

// A crystal ball on a golden stand, with a few sparkles.
void drawCrystal(QPainter& p, const QRectF& f) {
  const double s = f.height();
  const QRectF ball(f.center().x() - s * 0.4, f.top(), s * 0.8, s * 0.8);
  // The stand starts 0.1 s above the bottom of the ball and is drawn first, so that the ball
  // covers its upper edge and seems to rest in it.
  QPainterPath stand;
  stand.moveTo(f.center().x() - s * 0.26, ball.bottom() - s * 0.1);
  stand.lineTo(f.center().x() + s * 0.26, ball.bottom() - s * 0.1);
  stand.lineTo(f.center().x() + s * 0.36, f.bottom());
  stand.lineTo(f.center().x() - s * 0.36, f.bottom());
  stand.closeSubpath();
  QLinearGradient gold(stand.boundingRect().topLeft(), stand.boundingRect().topRight());
  gold.setColorAt(0, QColor(170, 110, 20));
  gold.setColorAt(0.45, QColor(255, 220, 110));
  gold.setColorAt(1, QColor(160, 100, 20));
  p.setPen(QPen(QColor(110, 70, 10), 1));
  p.setBrush(gold);
  p.drawPath(stand);
  QRadialGradient glass(ball.center() - QPointF(s * 0.14, s * 0.14), s * 0.5);
  glass.setColorAt(0, QColor(255, 255, 255));
  glass.setColorAt(0.35, QColor(190, 170, 255));
  glass.setColorAt(1, QColor(80, 50, 180));
  p.setPen(QPen(QColor(50, 30, 120), 1.2));
  p.setBrush(glass);
  p.drawEllipse(ball);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(QRectF(ball.left() + s * 0.16, ball.top() + s * 0.12, s * 0.16, s * 0.1));
  star(p, ball.center() + QPointF(s * 0.12, s * 0.06), s * 0.1, QColor(255, 255, 210));
  // The outer sparkles leave a square box: this one ends 0.4 + 0.12 + 0.11 = 0.63 s right of the
  // centre, where the box ends at 0.5 s.
  star(p, QPointF(ball.right() + s * 0.12, ball.top() + s * 0.12), s * 0.11, QColor(250, 190, 40));
  star(p, QPointF(ball.left() - s * 0.14, ball.center().y()), s * 0.08, QColor(250, 190, 40));
}

// A black top hat with a red band and a wand waved over it.
void drawMagicWand(QPainter& p, const QRectF& f) {
  const double s = f.height();
  // The hat sits 0.12 s left of the middle to make room for the wand on its right.
  const double cx = f.center().x() - s * 0.12;
  const QRectF crown(cx - s * 0.3, f.top() + s * 0.3, s * 0.6, s * 0.55);
  QLinearGradient felt(crown.topLeft(), crown.topRight());
  felt.setColorAt(0, QColor(20, 20, 30));
  felt.setColorAt(0.4, QColor(80, 80, 100));
  felt.setColorAt(1, QColor(15, 15, 20));
  p.setPen(QPen(QColor(10, 10, 10), 1));
  p.setBrush(felt);
  p.drawRect(crown);
  p.drawEllipse(QRectF(cx - s * 0.48, crown.bottom() - s * 0.07, s * 0.96, s * 0.16));  // brim
  p.drawEllipse(QRectF(crown.left(), crown.top() - s * 0.06, crown.width(), s * 0.12));  // top
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 30, 40));
  p.drawRect(QRectF(crown.left() + 0.5, crown.bottom() - s * 0.2, crown.width() - 1, s * 0.11));
  // The wand: black with white tips, leaning over the hat's right side.
  p.save();
  // The origin moves to the middle of the wand, so the turn is about that point and the shaft and
  // both tips are plain upright rectangles. A positive angle turns clockwise on screen, which
  // leans the upper end to the right. The restore below is needed before the stars, whose places
  // are given in the coordinates of f.
  p.translate(crown.right() + s * 0.1, crown.top() + s * 0.22);
  p.rotate(35);
  const double len = s * 0.72, th = std::max(2.5, s * 0.07);
  p.setPen(QPen(QColor(10, 10, 10), 0.8));
  p.setBrush(QColor(25, 25, 25));
  p.drawRect(QRectF(-th / 2, -len / 2, th, len));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(-th / 2, -len / 2, th, len * 0.16));
  p.drawRect(QRectF(-th / 2, len / 2 - len * 0.16, th, len * 0.16));
  p.restore();
  star(p, QPointF(crown.right() - s * 0.05, f.top() + s * 0.05), s * 0.12, QColor(250, 190, 40));
  star(p, QPointF(crown.right() + s * 0.38, f.top() + s * 0.12), s * 0.08, QColor(250, 190, 40));
  star(p, QPointF(crown.left() - s * 0.05, f.top() + s * 0.12), s * 0.07, QColor(250, 210, 90));
}

// A red pushpin standing on the point (s = its height), leaning a little.
void drawPin(QPainter& p, const QPointF& point, double s, double lean) {
  // The origin is the needle's point and the pin grows upwards to y = -s, so turning by `lean`
  // degrees keeps the point in place and tips the head to the right. The collar is the widest
  // part, 0.48 s; paintPushpin uses that figure to work out its size, so the two must change
  // together.
  p.save();
  p.translate(point);
  p.rotate(lean);
  p.setPen(QPen(QColor(120, 120, 130), std::max(1.2, s * 0.06), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(0, 0), QPointF(0, -s * 0.4));  // needle
  p.setPen(QPen(QColor(110, 0, 0), 0.8));
  QLinearGradient red(QPointF(-s * 0.2, 0), QPointF(s * 0.2, 0));
  red.setColorAt(0, QColor(150, 0, 10));
  red.setColorAt(0.35, QColor(255, 90, 90));
  red.setColorAt(1, QColor(170, 0, 15));
  p.setBrush(red);
  p.drawRoundedRect(QRectF(-s * 0.24, -s * 0.5, s * 0.48, s * 0.1), s * 0.05, s * 0.05);  // collar
  p.drawRect(QRectF(-s * 0.1, -s * 0.78, s * 0.2, s * 0.3));                               // grip
  p.drawEllipse(QRectF(-s * 0.2, -s, s * 0.4, s * 0.24));                                 // head
  p.restore();
}
}  // namespace

void paintAnalysisIcon(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  // Everything scales with the width alone, so the icon expects a square rectangle. Line widths
  // have a lower limit, which keeps them visible at small sizes: up to s = 24 the outline stays 1
  // pixel wide.
  const double s = box.width();
  const double line = std::max(1.0, s / 24);
  QLinearGradient ground(box.topLeft(), box.bottomLeft());
  ground.setColorAt(0, QColor(255, 255, 235));
  ground.setColorAt(1, QColor(225, 235, 200));
  p.setPen(QPen(QColor(90, 100, 70), line));
  p.setBrush(ground);
  p.drawRoundedRect(box, s * 0.15, s * 0.15);
  // Four bars rising from the base line, in ball colours.
  const QColor bars[4] = {QColor(252, 6, 4), QColor(0, 203, 0), QColor(0, 0, 203), QColor(254, 51, 252)};
  const double heights[4] = {0.30, 0.55, 0.40, 0.68};
  const double base = box.top() + s * 0.86, w = s * 0.14;
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(bars[i]);
    // Bars are 0.14 s wide at steps of 0.19 s: the left edges lie at 0.12, 0.31, 0.50 and 0.69 s,
    // and the last bar ends at 0.83 s. The tallest reaches up to 0.86 - 0.68 = 0.18 s from the
    // top.
    p.drawRect(QRectF(box.left() + s * (0.12 + 0.19 * i), base - s * heights[i], w, s * heights[i]));
  }
  p.setPen(QPen(QColor(60, 60, 60), line));
  p.drawLine(QPointF(box.left() + s * 0.08, base), QPointF(box.right() - s * 0.08, base));
  // A magnifying glass over the right-hand bars.
  const QPointF c(box.left() + s * 0.62, box.top() + s * 0.38);
  const double rad = s * 0.22;
  p.setPen(QPen(QColor(110, 70, 20), std::max(1.5, s / 10), Qt::SolidLine, Qt::RoundCap));
  // The handle starts at 0.7 of the radius both ways, which is on the rim at 45 degrees. It is
  // drawn before the lens so that the rim covers its end; the lens itself is translucent and lets
  // the bars show through.
  p.drawLine(c + QPointF(rad * 0.7, rad * 0.7), QPointF(box.right() - s * 0.06, box.bottom() - s * 0.06));
  p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s / 16)));
  p.setBrush(QColor(200, 230, 255, 150));
  p.drawEllipse(c, rad, rad);
  p.restore();
}

QIcon analysisIcon() {
  // Drawn once: every window opened after the first shares its pictures.
  static const QIcon icon = drawnIcon(paintAnalysisIcon);
  return icon;
}

void paintAnalysisBackground(QPainter& p, const QRect& r) {
  // A small tile of soft diamonds, repeated.
  static const QImage tile = [] {
    QImage t(12, 12, QImage::Format_RGB32);
    t.fill(QColor(218, 218, 222));
    QPainter tp(&t);
    tp.setRenderHint(QPainter::Antialiasing, true);
    tp.setPen(Qt::NoPen);
    tp.setBrush(QColor(230, 230, 234));
    tp.drawPolygon(QPolygonF({QPointF(6, 1.5), QPointF(10.5, 6), QPointF(6, 10.5), QPointF(1.5, 6)}));
    tp.setBrush(QColor(206, 206, 212));
    // Only a quarter of each corner dot falls inside the tile; the four quarters join into whole
    // dots where tiles meet. All four must keep the same size and colour, or the seams show.
    tp.drawEllipse(QPointF(0, 0), 1.2, 1.2);
    tp.drawEllipse(QPointF(12, 0), 1.2, 1.2);
    tp.drawEllipse(QPointF(0, 12), 1.2, 1.2);
    tp.drawEllipse(QPointF(12, 12), 1.2, 1.2);
    return t;
  }();
  p.save();
  // The pattern is anchored to the corner of r, not to the painter's origin. Two neighbouring
  // areas painted with different rectangles join without a seam only if their corners lie a
  // multiple of 12 pixels apart.
  p.setBrushOrigin(r.topLeft());
  p.fillRect(r, QBrush(tile));
  p.restore();
}

void paintAnalysisCommand(QPainter& p, const QRect& r, const QString& words, bool down,
                          AnalysisFigure figure) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  paintPanel(p, r, QColor(235, 245, 255), QColor(170, 200, 235), down);
  // Shifted after the panel is painted, so the panel stays put while figure and words move with
  // the press.
  if (down) p.translate(1, 1);
  QRectF text = QRectF(r).adjusted(5, 2, -5, -2);
  if (figure == AnalysisFigure::CloseDoor) {
    // Figure on the left, words on the right.
    const double s = std::min(r.height() - 14.0, r.width() * 0.35);
    // For a button 100 x 40 at the origin, s = min(26, 35) = 26: the figure's box is 31.2 wide and
    // the words start at 8 + 31.2 + 8 = 47.2. The door leaf swings into that last gap.
    const QRectF f(r.left() + 8, r.center().y() - s / 2, s * 1.2, s);
    drawCloseDoor(p, f);
    text.setLeft(f.right() + 8);
  } else if (figure != AnalysisFigure::None) {
    // Figure above, words below.
    const double s = std::min(r.height() * 0.55, r.width() * 0.6);
    // For a button 80 x 60, s = min(33, 48) = 33: the figure takes 5 to 38 from the top and the
    // words get the room from 39 down.
    const QRectF f(r.center().x() - s / 2, r.top() + 5, s, s);
    if (figure == AnalysisFigure::Crystal)
      drawCrystal(p, f);
    else
      drawMagicWand(p, f);
    text.setTop(f.bottom() + 1);
  }
  // A button lower than 26 pixels limits the letters to its height less 6, so 20 gives 14; taller
  // ones use at most 17.
  const int maxPx = r.height() < 26 ? int(r.height()) - 6 : 17;
  paintOutlinedText(p, text, words, fittedFont(words, text.size() - QSizeF(4, 0), maxPx, true), kNavy, Qt::white);
  p.restore();
}

void paintAnalysisOption(QPainter& p, const QRect& r, const QString& words, bool down) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (down)
    paintPanel(p, r, QColor(255, 240, 150), QColor(235, 175, 35), true, 5);
  else
    paintPanel(p, r, QColor(252, 252, 252), QColor(200, 205, 215), false, 5);
  QRectF text = QRectF(r).adjusted(1, 1, -1, -1);
  // Narrow options have no room for a lamp and show their state by the panel and text colours
  // alone.
  if (r.width() > 60) {
    // A lamp on the left: lit when selected.
    const double d = std::min(12.0, r.height() * 0.42);
    const QRectF lamp(r.left() + 8, r.center().y() - d / 2, d, d);
    QRadialGradient g(lamp.center() - QPointF(d / 5, d / 5), d * 0.7);
    g.setColorAt(0, down ? QColor(230, 255, 200) : QColor(245, 245, 245));
    g.setColorAt(1, down ? QColor(40, 170, 40) : QColor(150, 150, 160));
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(g);
    p.drawEllipse(lamp);
    text.setLeft(lamp.right() + 4);
    // The right margin matches what the lamp takes on the left, its width plus 12, so that the
    // words' box stays in the middle of the option.
    text.setRight(r.right() - lamp.width() - 12);
  }
  paintFittedText(p, text, words, 16, true, down ? QColor(90, 30, 0) : kInk);
  p.restore();
}

void paintPushpin(QPainter& p, const QRect& r, bool on) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const double d = std::min(r.width(), r.height()) - 2.0;
  const QPointF c = QRectF(r).center();
  if (on) {
    QRadialGradient g(c - QPointF(d / 6, d / 6), d * 0.6);
    g.setColorAt(0, QColor(150, 200, 255));
    g.setColorAt(1, QColor(20, 70, 180));
    p.setPen(QPen(QColor(10, 40, 110), 1));
    p.setBrush(g);
    p.drawEllipse(c, d / 2, d / 2);
  }
  // Pressed in, the pin stands straighter; lying loose it leans further and
  // takes what room the box gives it.
  const double lean = on ? 12 : 28;
  const double sn = std::sin(lean * std::numbers::pi / 180), cs = std::cos(lean * std::numbers::pi / 180);
  // A loose pin of length s leaning by the angle needs about s * (sn + 0.48 cs) across, the
  // collar's width included, and s * (cs + 0.24 sn) in height. The smaller solution fits both
  // ways: in a 20 x 20 box they are 18 / 0.893 = 20.1 and 18 / 0.996 = 18.1, so s is 18.1. Pressed
  // in, the pin takes 0.8 of the disc instead.
  const double s = on ? d * 0.8
                      : std::min((r.width() - 2) / (sn + 0.48 * cs), (r.height() - 2) / (cs + 0.24 * sn));
  // drawPin wants the needle's point, so it is moved back from the centre by half the pin's length
  // along its lean. That puts the middle of the pin on c at either angle.
  drawPin(p, c + QPointF(-s / 2 * sn, s / 2 * cs), s, lean);
  p.restore();
}

void paintMarker(QPainter& p, const QRect& r, const QString& word) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF a = QRectF(r).adjusted(0.5, 1.5, -0.5, -1.5);
  const double tip = a.height() * 0.4;
  const QPolygonF shape({a.topLeft(), QPointF(a.right() - tip, a.top()), QPointF(a.right(), a.center().y()),
                         QPointF(a.right() - tip, a.bottom()), a.bottomLeft()});
  // Exactly this word gets the red marker; any other word gets the blue one.
  const bool now = word == QStringLiteral("今");
  QLinearGradient g(a.topLeft(), a.bottomLeft());
  g.setColorAt(0, now ? QColor(255, 130, 90) : QColor(110, 170, 255));
  g.setColorAt(1, now ? QColor(200, 40, 20) : QColor(20, 80, 190));
  p.setPen(QPen(now ? QColor(120, 20, 10) : QColor(10, 40, 110), 1));
  p.setBrush(g);
  p.drawPolygon(shape);
  // The box leaves out the pointed end, so the word is centred on the straight part of the marker.
  const QRectF text(a.left() + 1, a.top(), a.width() - tip, a.height());
  p.setFont(fittedFont(word, text.size(), 13, true));
  p.setPen(Qt::white);
  p.drawText(text, Qt::AlignCenter, word);
  p.restore();
}

void paintCandidateLabel(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The label covers what lies beneath it with the application's window colour.
  p.fillRect(r, QPalette().color(QPalette::Window));
  const double aw = std::min(r.width() * 0.3, r.height() * 1.3);
  // At 100 x 20 the arrow is min(30, 26) = 26 wide: the words take 2 to 70 and the arrow 72 to 98.
  const QRectF text(r.left() + 2, r.top(), r.width() - aw - 6, r.height());
  paintFittedText(p, text, QStringLiteral("候補数字"), 14, true, kInk);
  const QRectF arrow(r.right() - aw - 1, r.top() + r.height() * 0.22, aw, r.height() * 0.56);
  p.setPen(QPen(QColor(120, 20, 10), 1));
  p.setBrush(QColor(220, 60, 30));
  p.drawPolygon(rightArrow(arrow, 0.45, 0.5));
  p.restore();
}

void paintAffinityMode(QPainter& p, const QRect& r, bool nextDraw) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (nextDraw)
    paintPanel(p, r, QColor(255, 225, 190), QColor(240, 150, 70), true, 5);
  else
    paintPanel(p, r, QColor(235, 245, 255), QColor(170, 200, 235), false, 5);
  QRectF text = QRectF(r).adjusted(4, 1, -4, -1);
  // The next-draw mode looks like a button held down, so its words move by a pixel as on a pressed
  // command.
  if (nextDraw) text.translate(1, 1);
  const QString words = nextDraw ? QStringLiteral("次回の相性") : QStringLiteral("同一回の相性");
  paintFittedText(p, text, words, 14, true, nextDraw ? QColor(100, 30, 0) : kNavy);
  p.restore();
}

void paintBanner(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, QColor(20, 40, 100));
  g.setColorAt(0.6, QColor(50, 95, 170));
  g.setColorAt(1, QColor(110, 160, 220));
  p.fillRect(r, g);
  const double h = r.height();
  // A row of bars rising to the right, like a chart of draws.
  const int bars = 12;
  const double bw = h * 0.22, gap = h * 0.1;
  const double x0 = r.right() - bars * (bw + gap) - h * 0.2;
  for (int i = 0; i < bars; ++i) {
    // A sine wave whose swing grows to the right: bar 0 is 0.2 + 0.6 * 0.5 * 0.4 = 0.32 h high and
    // bar 11 about 0.77 h, which still fits above the 0.12 h left at the bottom. 0.6 * i comes
    // first and makes the division a floating-point one; i / bars on its own would be 0 for every
    // bar.
    const double bh = h * (0.2 + 0.6 * (0.5 + 0.5 * std::sin(i * 1.3)) * (0.4 + 0.6 * i / bars));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 30 + i * 5));
    p.drawRect(QRectF(x0 + i * (bw + gap), r.bottom() - h * 0.12 - bh, bw, bh));
  }
  // Some lottery balls, softly behind the name.
  const QRgb balls[] = {qRgb(230, 60, 60), qRgb(250, 190, 40), qRgb(60, 180, 90), qRgb(70, 140, 240)};
  for (int i = 0; i < 4; ++i) {
    // The centres run from 0.45 h to 1.71 h in steps of 0.42 h, alternately high and low. With a
    // radius of 0.2 h the last ball ends at 1.91 h, before the name's box at 2.2 h.
    const QPointF c(r.left() + h * (0.45 + i * 0.42), r.top() + h * (i % 2 ? 0.68 : 0.36));
    QRadialGradient b(c - QPointF(h * 0.06, h * 0.06), h * 0.22);
    b.setColorAt(0, QColor(255, 255, 255));
    b.setColorAt(1, QColor::fromRgb(balls[i]));
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    p.setBrush(b);
    p.drawEllipse(c, h * 0.2, h * 0.2);
  }
  QFont big = uiFont(9, true);
  big.setPixelSize(int(h * 0.62));
  big.setItalic(true);
  const double nameLeft = r.left() + h * 2.2;
  // The name is measured rather than given a fixed width, because the tagline's box begins where
  // it ends. The extra 12 pixels leave room for the slant and the outline.
  const double nameWidth = QFontMetricsF(big).horizontalAdvance(QStringLiteral("Lumarix")) + 12;
  paintOutlinedText(p, QRectF(nameLeft, r.top(), nameWidth, h), QStringLiteral("Lumarix"), big,
               QColor(255, 210, 60), QColor(120, 40, 0), Qt::AlignCenter, 3.5);
  // The width is what remains after the name, so the box ends 0.1 h before the right edge. The
  // banner must be wide enough for the name, or this width turns negative.
  const QRectF tag(nameLeft + nameWidth + h * 0.2, r.top() + h * 0.1,
                   r.right() - h * 0.3 - nameLeft - nameWidth, h * 0.8);
  const QString tagline = QStringLiteral("ロト・ナンバーズ データ解析");
  paintOutlinedText(p, tag, tagline, fittedFont(tagline, tag.size() - QSizeF(6, 0), int(h * 0.32), true),
               Qt::white, QColor(10, 30, 80), Qt::AlignCenter, 3);
  p.restore();
}

void paintScorePanel(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF outer = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(outer.topLeft(), outer.bottomRight());
  g.setColorAt(0, QColor(190, 215, 245));
  g.setColorAt(0.5, QColor(215, 200, 240));
  g.setColorAt(1, QColor(170, 195, 235));
  p.setPen(QPen(QColor(110, 120, 160), 1));
  p.setBrush(g);
  p.drawRoundedRect(outer, 10, 10);
  // The inner sheet leaves a 6-pixel frame on each side, so the panel has to be clearly larger
  // than 12 pixels both ways.
  const QRectF inner = outer.adjusted(6, 6, -6, -6);
  QLinearGradient in(inner.topLeft(), inner.bottomLeft());
  in.setColorAt(0, QColor(252, 253, 255));
  in.setColorAt(1, QColor(232, 238, 250));
  p.setPen(QPen(QColor(255, 255, 255, 200), 1));
  p.setBrush(in);
  p.drawRoundedRect(inner, 6, 6);
  p.restore();
}
