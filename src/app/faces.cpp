/*
 * Draws the program's pictures in code with QPainter: icons, game logos, button faces, labels and
 * the splash picture. The larger faces are put together from a few helpers for gradient panels,
 * outlined words and fitted text. Those helpers leave their pen, brush or font set on the painter,
 * so the faces wrap their work in save and restore and set their own colours after each helper.
 * Logo measures come from one function that serves both the painting and the layout query, so the
 * two agree. Only the program icon is kept between calls.
 */
#include "app/faces.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QPixmap>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "platform/ui_font.h"

namespace {
const QColor kInk(30, 32, 40);    // dark text on light grounds
const QColor kNavy(20, 50, 120);  // words on command panels

// Each game's logo, game index order.
struct GameLogo {
  QRgb color;
  // Read as Latin-1 when the name is laid out, so other characters do not belong here.
  const char* words;
  int balls;         // the row of small balls above the name
  double pointSize;  // of the name
};
constexpr GameLogo kGameLogos[5] = {
    {.color = qRgb(200, 30, 60), .words = "LOTO7", .balls = 7, .pointSize = 17},
    {.color = qRgb(20, 90, 200), .words = "LOTO6", .balls = 6, .pointSize = 17},
    {.color = qRgb(230, 120, 0), .words = "MINI LOTO", .balls = 5, .pointSize = 13},
    {.color = qRgb(0, 140, 90), .words = "NUMBERS4", .balls = 4, .pointSize = 13},
    {.color = qRgb(120, 60, 170), .words = "NUMBERS3", .balls = 4, .pointSize = 13},
};

}  // namespace

// Swapping the two gradient colours gives the pressed look. Pen and brush stay changed on return.
void paintPanel(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, bool down,
                double radius) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, down ? bottom : top);
  g.setColorAt(1, down ? top : bottom);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(g);
  // A pen of width 1 is centred on its path, so the half-pixel inset keeps the whole border inside
  // r.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The words become a path that is stroked first and filled over it. The fill covers the inner half
// of the stroke, so a width of 3 shows 1.5 around the letters. Text too wide for r is neither
// shrunk nor clipped.
void paintOutlinedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& fill,
                       const QColor& outline, Qt::Alignment align, double outlineWidth) {
  QPainterPath path;
  const QFontMetricsF fm(f);
  const double w = fm.horizontalAdvance(text);
  double x = r.left() + (r.width() - w) / 2;
  // Only AlignLeft is heeded; any other alignment centres the text, and vertically it is centred
  // in each case.
  if (align & Qt::AlignLeft) x = r.left();
  // This is the baseline that centres ascent plus descent. With height 40, ascent 12 and descent 4
  // it lies 24 below the top, so the text spans 12 to 28, around the middle at 20.
  const double y = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
  path.addText(QPointF(x, y), f, text);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
}

// Starts at the smaller of maxPx and the box height and goes down a pixel at a time until the
// words fit the width. At 6 pixels it stops, fitting or not, so a long text can still run over a
// narrow box.
QFont fittedFont(const QString& text, const QSizeF& box, int maxPx, bool bold) {
  QFont f = uiFont(9, bold);
  int px = std::max(6, std::min(maxPx, int(box.height())));
  for (; px > 6; --px) {
    f.setPixelSize(px);
    if (QFontMetricsF(f).horizontalAdvance(text) <= box.width()) break;
  }
  // Needed for the case px = 6, where the loop ends or never starts without having set that size.
  f.setPixelSize(px);
  return f;
}

void paintFittedText(QPainter& p, const QRectF& r, const QString& text, int maxPx, bool bold,
                     const QColor& color, Qt::Alignment align) {
  p.setFont(fittedFont(text, r.size(), maxPx, bold));
  p.setPen(color);
  p.drawText(r, align | Qt::TextSingleLine, text);
}

QPolygonF rightArrow(const QRectF& r, double shaft, double head) {
  const double cy = r.center().y(), hx = r.right() - r.width() * head;
  const double sh = r.height() * shaft / 2;
  return QPolygonF({QPointF(r.left(), cy - sh), QPointF(hx, cy - sh), QPointF(hx, r.top()),
                    QPointF(r.right(), cy), QPointF(hx, r.bottom()), QPointF(hx, cy + sh),
                    QPointF(r.left(), cy + sh)});
}

void paintPictureLabel(QPainter& p, const QRect& r, const QString& words) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Size alone decides the style: 130 by 20 is a title, in navy and up to 18 pixels, while 120 by
  // 20 is an ordinary label, bold because it is at least 17 high.
  const bool title = r.height() >= 20 && r.width() > 120;
  paintFittedText(p, QRectF(r).adjusted(1, 0, -1, 0), words, title ? 18 : 14, title || r.height() >= 17,
                  title ? kNavy : kInk);
  p.restore();
}

void paintProgramIcon(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  // All measures, the vertical ones too, are shares of the width, so r should be square. The lower
  // limits on the pen widths keep the lines visible at 16 pixels.
  const double s = box.width();
  QLinearGradient ground(box.topLeft(), box.bottomLeft());
  ground.setColorAt(0, QColor(40, 70, 150));
  ground.setColorAt(1, QColor(15, 30, 80));
  p.setPen(QPen(QColor(10, 20, 50), std::max(1.0, s / 32)));
  p.setBrush(ground);
  p.drawRoundedRect(box, s * 0.18, s * 0.18);
  // Three balls: two below, one on top between them.
  const double d = s * 0.44;
  // The lower centres are 0.42 s apart and a ball is 0.44 s wide, so they overlap slightly. The
  // upper ball comes last and lies over both.
  const QPointF centres[3] = {{box.left() + s * 0.29, box.top() + s * 0.66},
                              {box.left() + s * 0.71, box.top() + s * 0.66},
                              {box.left() + s * 0.50, box.top() + s * 0.33}};
  const QColor colours[3] = {QColor(252, 6, 4), QColor(0, 60, 220), QColor(254, 220, 5)};
  for (int i = 0; i < 3; ++i) {
    // The light centre is shifted up and left, which makes the disc look like a ball lit from
    // there.
    QRadialGradient g(centres[i] - QPointF(d * 0.15, d * 0.15), d * 0.6);
    g.setColorAt(0, colours[i].lighter(160));
    g.setColorAt(1, colours[i]);
    p.setPen(QPen(QColor(0, 0, 0, 120), std::max(0.8, s / 48)));
    p.setBrush(g);
    p.drawEllipse(centres[i], d / 2, d / 2);
  }
  p.restore();
}

// Paints each size afresh instead of scaling one picture, so that the painter can adapt its line
// widths to the size.
QIcon drawnIcon(void (*paint)(QPainter& p, const QRect& r)) {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QPixmap pm(size, size);
    // A new pixmap has undefined contents, so the ground outside the rounded corners must be made
    // transparent first.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, pm.rect());
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

QIcon programIcon() {
  // Drawn at the first call and shared afterwards. That call needs a running QGuiApplication, as
  // pixmaps cannot be made before it.
  static const QIcon icon = drawnIcon(paintProgramIcon);
  return icon;
}

namespace {
// A game logo laid out in `r`: its row of balls and its name as painted.
struct LogoGeometry {
  double ballTop = 0, ballSize = 0, ballsLeft = 0;
  QPainterPath name;  // empty where the logo has no room for it
  double outline = 0;
};

// Places balls and name without painting. In a logo of 110 by 50 with seven balls the height
// allows 11 for a ball and the width 102 / 7.7 = 13.2, so 11 is taken; the balls start 6 below the
// top and the name's room 18 below it.
LogoGeometry logoGeometry(const QRect& r, const GameLogo& logo) {
  LogoGeometry g;
  // A row of small balls above the name, as wide as the logo allows.
  g.ballSize = std::max(0.0, std::min(r.height() * 0.22, (r.width() - 8) / (logo.balls * 1.1)));
  g.ballTop = r.top() + std::clamp(r.height() * 0.12, 2.0, 6.0);
  // A ball and its gap take 1.1 ball sizes, so half the row is 0.55 for each ball.
  g.ballsLeft = r.center().x() - logo.balls * g.ballSize * 0.55;
  // The name in the room under the balls: in its own size, or smaller where
  // the logo is small, its letters (outline included) never reaching up
  // into the balls or out of the logo.
  g.outline = r.height() < 30 ? 1.5 : 2.5;
  const double nameTop = g.ballTop + g.ballSize + 1;
  // The room is inset by half the outline, because the pen later reaches that far beyond the
  // letters.
  const QRectF room = QRectF(r.left() + 4, nameTop, r.width() - 8, r.bottom() - 1 - nameTop)
                          .adjusted(g.outline / 2, g.outline / 2, -g.outline / 2, -g.outline / 2);
  QFont f = uiFont(logo.pointSize, true);
  f.setItalic(true);
  QPainterPath path;
  path.addText(0, 0, f, QString::fromLatin1(logo.words));
  const QRectF b = path.boundingRect();
  // The name stays empty here, while the ball measures are already valid.
  if (b.isEmpty() || room.width() <= 0 || room.height() <= 0) return g;
  // The cap at 1 means a name is shrunk but never enlarged. A name of 120 by 20 in a room of 90 by
  // 25 gets 0.75.
  const double scale = std::min({1.0, room.width() / b.width(), room.height() / b.height()});
  QTransform t;
  // Qt applies these steps to the path in reverse: its centre goes to the origin, is scaled there
  // and then moves to the centre of the room. Another order would shift the name off centre.
  t.translate(room.center().x(), room.center().y());
  t.scale(scale, scale);
  t.translate(-b.center().x(), -b.center().y());
  g.name = t.map(path);
  return g;
}
}  // namespace

GameLogoLayout gameLogoLayout(const QRect& r, int game) {
  // The remainder maps an index past the table back into it, 6 to entry 1. A negative game would
  // stay negative, so it must not be passed.
  const GameLogo& logo = kGameLogos[game % 5];
  const LogoGeometry g = logoGeometry(r, logo);
  GameLogoLayout out;
  // The width includes the gap after the last ball.
  out.balls = QRectF(g.ballsLeft, g.ballTop, logo.balls * g.ballSize * 1.1, g.ballSize);
  // A name without room leaves out.name as the default empty rectangle. Otherwise half the outline
  // is added on each side, giving the area really painted.
  if (!g.name.isEmpty())
    out.name = g.name.boundingRect().adjusted(-g.outline / 2, -g.outline / 2, g.outline / 2, g.outline / 2);
  return out;
}

void paintGameLogo(QPainter& p, const QRect& r, int game, bool down) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const GameLogo& logo = kGameLogos[game % 5];
  const QColor base = QColor::fromRgb(logo.color);
  // The pressed state has colours of its own, so paintPanel is given down = false in both cases
  // and swaps nothing.
  if (down)
    paintPanel(p, r, QColor(255, 250, 150), QColor(250, 215, 40), false);
  else
    paintPanel(p, r, QColor(250, 250, 250), QColor(210, 210, 215), false);
  const LogoGeometry g = logoGeometry(r, logo);
  const double d = g.ballSize;
  for (int i = 0; i < logo.balls; ++i) {
    QRadialGradient grad(QPointF(g.ballsLeft + i * d * 1.1 + d * 0.35, g.ballTop + d * 0.35), d * 0.6);
    grad.setColorAt(0, base.lighter(170));
    grad.setColorAt(1, base);
    p.setPen(Qt::NoPen);
    p.setBrush(grad);
    p.drawEllipse(QRectF(g.ballsLeft + i * d * 1.1, g.ballTop, d, d));
  }
  // Outline first and fill second, as in paintOutlinedText. That helper is no use here, since it
  // lays the text out itself and the name is already a scaled path.
  p.setPen(QPen(Qt::white, g.outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(g.name);
  p.setPen(Qt::NoPen);
  p.setBrush(base);
  p.drawPath(g.name);
  p.restore();
}

void paintCommandFace(QPainter& p, const QRect& r, const QString& words, bool down, FaceFigure figure) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  paintPanel(p, r, QColor(235, 245, 255), QColor(170, 200, 235), down);
  QRectF textRect = QRectF(r).adjusted(4, 2, -4, -2);
  // A figure needs a face more than 50 high; on a lower one the words get the whole face.
  if (figure != FaceFigure::None && r.height() > 50) {
    // For a face of 100 by 80 the figure is min(36, 40) = 36 wide. It starts 6 below the top, and
    // the words get the room from 44 down.
    const double s = std::min(r.height() * 0.45, r.width() * 0.4);
    const QRectF fig(r.center().x() - s / 2, r.top() + 6, s, s);
    switch (figure) {
      case FaceFigure::Forecast: {  // a crystal ball
        QRadialGradient g(fig.center() - QPointF(s / 6, s / 6), s / 1.5);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(80, 120, 220));
        p.setPen(QPen(QColor(40, 60, 120), 1.5));
        p.setBrush(g);
        // The insets leave 0.8 s both ways, a circle. The stand drawn next starts at 0.78 s and so
        // overlaps the bottom of the ball.
        p.drawEllipse(fig.adjusted(s * 0.1, 0, -s * 0.1, -s * 0.2));
        p.setBrush(QColor(150, 100, 50));
        p.drawRect(QRectF(fig.left() + s * 0.25, fig.bottom() - s * 0.22, s * 0.5, s * 0.2));
        break;
      }
      case FaceFigure::Figure: {  // a small person writing
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(255, 220, 180));
        p.drawEllipse(QRectF(fig.center().x() - s * 0.15, fig.top(), s * 0.3, s * 0.3));
        p.setBrush(QColor(60, 130, 200));
        p.drawRoundedRect(QRectF(fig.center().x() - s * 0.22, fig.top() + s * 0.32, s * 0.44, s * 0.55), 4, 4);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(fig.center().x() + s * 0.1, fig.top() + s * 0.5, s * 0.35, s * 0.4));
        break;
      }
      case FaceFigure::ExitSign: {  // a door with an arrow
        p.setPen(QPen(QColor(30, 120, 40), 2));
        p.setBrush(QColor(60, 180, 80));
        // The door ends at 0.7 s while the arrow runs on to the right edge, so it leads out of the
        // door.
        p.drawRect(fig.adjusted(s * 0.2, 0, -s * 0.3, 0));
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(QPointF(fig.left() + s * 0.35, fig.center().y()), QPointF(fig.right(), fig.center().y()));
        p.drawLine(QPointF(fig.right() - s * 0.15, fig.center().y() - s * 0.12), QPointF(fig.right(), fig.center().y()));
        p.drawLine(QPointF(fig.right() - s * 0.15, fig.center().y() + s * 0.12), QPointF(fig.right(), fig.center().y()));
        break;
      }
      case FaceFigure::None:
        break;
    }
    textRect.setTop(fig.bottom() + 2);
  }
  const double pt = r.height() < 30 ? 9 : 13;
  paintOutlinedText(p, textRect, words, uiFont(pt, true), QColor(20, 50, 120), Qt::white);
  p.restore();
}

void paintStackedWindows(QPainter& p, const QRect& r, bool down) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  paintPanel(p, r, QColor(240, 240, 240), QColor(200, 200, 200), down);
  const QRectF a = QRectF(r).adjusted(r.width() * 0.15, r.height() * 0.15, -r.width() * 0.35, -r.height() * 0.35);
  // On a 100 by 100 face the first window spans 15 to 65 and the second 35 to 85, which leaves
  // equal margins. The second is drawn later and covers part of the first.
  const QRectF b = a.translated(r.width() * 0.2, r.height() * 0.2);
  for (const QRectF& w : {a, b}) {
    p.setPen(QPen(QColor(40, 40, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(w);
    p.setBrush(down ? QColor(230, 60, 60) : QColor(60, 90, 200));
    p.drawRect(QRectF(w.left(), w.top(), w.width(), w.height() * 0.25));
  }
  p.restore();
}

void paintSmallFace(QPainter& p, const QRect& r, const QString& words, bool down) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The two states differ in colour, not in gradient direction, hence the fixed false.
  paintPanel(p, r, down ? QColor(255, 230, 120) : QColor(250, 250, 250), down ? QColor(230, 170, 30) : QColor(200, 205, 215), false);
  p.setPen(QColor(30, 30, 30));
  p.setFont(uiFont(8, true));
  p.drawText(r, Qt::AlignCenter, words);
  p.restore();
}

void paintKeypadTab(QPainter& p, const QRect& r, const QString& words) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  paintPanel(p, r, QColor(255, 200, 120), QColor(230, 140, 40), false);
  p.setPen(QColor(60, 30, 0));
  p.setFont(uiFont(9, true));
  QString vertical;
  // A line break after each character stacks the words downwards. The loop goes by UTF-16 units,
  // so characters made of a surrogate pair would be torn apart.
  for (const QChar c : words) vertical += QString(c) + '\n';
  // Without trimming, the last line break would add an empty line and push the text above the
  // middle.
  p.drawText(r, Qt::AlignCenter, vertical.trimmed());
  p.restore();
}

void paintSplashPicture(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(120, 190, 255));
  sky.setColorAt(1, QColor(230, 245, 255));
  p.fillRect(r, sky);
  // The figure: a round fellow holding a lottery ball.
  const double s = r.height() * 0.5;
  const QPointF c(r.left() + r.width() * 0.22, r.top() + r.height() * 0.58);
  p.setPen(QPen(QColor(60, 40, 20), 2));
  p.setBrush(QColor(255, 210, 160));
  p.drawEllipse(c, s * 0.32, s * 0.32);  // head
  p.setBrush(QColor(250, 90, 60));
  p.drawRoundedRect(QRectF(c.x() - s * 0.3, c.y() + s * 0.3, s * 0.6, s * 0.55), 10, 10);  // body
  p.setBrush(Qt::black);
  p.drawEllipse(c + QPointF(-s * 0.11, -s * 0.05), 3, 4);
  p.drawEllipse(c + QPointF(s * 0.11, -s * 0.05), 3, 4);
  p.setBrush(Qt::NoBrush);
  // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. From 200 over
  // 140 degrees is the lower part of the ellipse, a smile.
  p.drawArc(QRectF(c.x() - s * 0.12, c.y() + s * 0.02, s * 0.24, s * 0.14), 200 * 16, 140 * 16);
  QRadialGradient ball(c + QPointF(s * 0.45, s * 0.5), s * 0.16);
  ball.setColorAt(0, QColor(255, 255, 200));
  ball.setColorAt(1, QColor(254, 203, 46));
  p.setBrush(ball);
  p.drawEllipse(c + QPointF(s * 0.45, s * 0.5), s * 0.14, s * 0.14);
  // Speech bubble.
  const QRectF bubble(r.left() + r.width() * 0.42, r.top() + r.height() * 0.08, r.width() * 0.54, r.height() * 0.36);
  QPainterPath path;
  path.addRoundedRect(bubble, 18, 18);
  QPolygonF tail;
  // Both ends of the tail lie inside the bubble, 8 and 2 above its lower edge, so the two shapes
  // overlap without a gap.
  tail << QPointF(bubble.left() + 20, bubble.bottom() - 8) << QPointF(c.x() + s * 0.35, c.y() - s * 0.25)
       << QPointF(bubble.left() + 45, bubble.bottom() - 2);
  path.addPolygon(tail);
  // Winding fill keeps the overlap filled, and simplified() below merges both shapes into one
  // outline, so no line crosses the bubble where the tail joins.
  path.setFillRule(Qt::WindingFill);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(Qt::white);
  p.drawPath(path.simplified());
  p.setPen(QColor(40, 40, 40));
  p.setFont(uiFont(12, true));
  p.drawText(bubble, Qt::AlignCenter, QStringLiteral("データ準備中\nしばらくお待ち下さい。"));
  // Product name and maker.
  QFont big = uiFont(26, true);
  big.setItalic(true);
  paintOutlinedText(p, QRectF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.5, r.width() * 0.55, r.height() * 0.22),
               QStringLiteral("Lumarix"), big, QColor(230, 60, 40), Qt::white);
  paintMakerLogo(p, QRect(int(r.left() + r.width() * 0.55), int(r.top() + r.height() * 0.76),
                          int(r.width() * 0.32), int(r.height() * 0.16)));
  p.restore();
}

// fillRect with a gradient leaves pen and brush alone, so no save and restore is needed.
void paintMainBackground(QPainter& p, const QRect& r) {
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, QColor(40, 70, 130));
  g.setColorAt(1, QColor(90, 130, 190));
  p.fillRect(r, g);
}

void paintCountFrame(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(255, 255, 255, 200), 1));
  p.setBrush(QColor(20, 40, 90, 160));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  p.setPen(Qt::white);
  p.setFont(uiFont(10, true));
  // The two words keep to the left and right ends with a margin of 5, which leaves the middle
  // free.
  p.drawText(r.adjusted(5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("検索"));
  p.drawText(r.adjusted(0, 0, -5, 0), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("件"));
  p.restore();
}

void paintMakerLogo(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The emblem is a circle as wide as r is high, and the words start at 1.1 times that width. The
  // partly transparent colours let the ground show through.
  const double s = r.height();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(QRectF(r.left(), r.top(), s, s));
  p.setBrush(QColor(255, 200, 60, 160));
  p.drawEllipse(QRectF(r.left() + s * 0.25, r.top() + s * 0.25, s * 0.5, s * 0.5));
  QFont f = uiFont(std::max(8.0, s * 0.32), true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 255, 170));
  p.drawText(QRectF(r.left() + s * 1.1, r.top(), r.width() - s * 1.1, s), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("Quorvane"));
  p.restore();
}
