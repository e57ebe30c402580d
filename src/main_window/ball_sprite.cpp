#include "main_window/ball_sprite.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace ballsprite {

QColor groupColor(int n) {
  static const std::array<QColor, 7> colors{{
      {252, 6, 4},      // red
      {254, 203, 46},   // orange
      {254, 253, 5},    // yellow
      {0, 203, 0},      // green
      {0, 203, 203},    // cyan
      {0, 0, 203},      // blue
      {254, 51, 252},   // magenta
  }};
  return colors[static_cast<size_t>(((n - 1) % 7 + 7) % 7)];
}

QColor positionColor(int p) {
  static const std::array<QColor, 4> colors{{
      {153, 204, 0},
      {204, 204, 1},
      {153, 153, 0},
      {153, 102, 0},
  }};
  return colors[static_cast<size_t>(qBound(1, p, 4) - 1)];
}

QColor markColor(int index) {
  static const std::array<QColor, 5> colors{{
      {0, 102, 255},   // L
      {255, 51, 51},   // H
      {0, 153, 51},    // S
      {255, 153, 0},   // E
      {153, 51, 204},  // O
  }};
  return colors[static_cast<size_t>(qBound(0, index, 4))];
}

}  // namespace ballsprite

namespace {

using namespace ballsprite;

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor(qRound(a.red() + (b.red() - a.red()) * t),
                qRound(a.green() + (b.green() - a.green()) * t),
                qRound(a.blue() + (b.blue() - a.blue()) * t));
}

struct TextStyle {
  QColor fill;
  QColor outline;      // invalid: no outline
  qreal outlineWidth;  // how far the outline reaches beyond the glyph
  qreal bold;          // extra stroke in the fill colour
};

const TextStyle kPlain{kWhite, kBlack, 0.9, 0.5};      // white, black outline
const TextStyle kHighlight{kYellow, kRed, 0.9, 0.5};  // yellow, red outline
// Thinner outlines for the two-digit numbers of balls and keys.
const TextStyle kPlainSmall{kWhite, kBlack, 0.6, 0.35};
const TextStyle kHighlightSmall{kYellow, kRed, 0.6, 0.35};

// Draws every cell of the sprite. Texts are glyph outlines fitted into the
// box they are given, so their size does not depend on the font's metrics
// and nothing reaches past the box (the sample points stay clean).
class SpritePainter {
 public:
  explicit SpritePainter(QImage& img) : p_(&img) {
    font_.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                       QStringLiteral("DejaVu Sans")});
    font_.setPixelSize(64);
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setStyleStrategy(QFont::ForceOutline);
    p_.setRenderHint(QPainter::Antialiasing, true);
  }

  void background(const QRect& r) {
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(kCream);
    tile.setPixelColor(0, 0, kCreamDot);
    tile.setPixelColor(2, 2, kCreamDot);
    p_.fillRect(r, QBrush(tile));
  }

  // A square tile with a one-pixel bevel; the inside is `c` exactly.
  void tile(int x, int y, int w, int h, const QColor& c) {
    p_.fillRect(x, y, w, h, c);
    const QColor light = mix(c, kWhite, 0.5);
    const QColor dark = mix(c, kBlack, 0.35);
    p_.fillRect(x, y, w, 1, light);
    p_.fillRect(x, y, 1, h, light);
    p_.fillRect(x, y + h - 1, w, 1, dark);
    p_.fillRect(x + w - 1, y, 1, h, dark);
  }

  // A bar: plain colour, shaded at its top and bottom edges only, so bars
  // set side by side run on without seams.
  void bar(int x, int y, const QColor& c) {
    p_.fillRect(x, y, 20, 20, c);
    p_.fillRect(x, y, 20, 1, mix(c, kWhite, 0.4));
    p_.fillRect(x, y + 19, 20, 1, mix(c, kBlack, 0.25));
  }

  // A round ball filling the 20 x 20 cell, with a darker rim.
  void ball(int x, int y, const QColor& c, double rimDarkness = 0.4) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(c);
    p_.drawEllipse(QRectF(x + 0.5, y + 0.5, 19, 19));
    p_.setBrush(Qt::NoBrush);
    p_.setPen(QPen(mix(c, kBlack, rimDarkness), 1.0));
    p_.drawEllipse(QRectF(x + 1, y + 1, 18, 18));
    p_.setPen(Qt::NoPen);
  }

  // A smaller ball set in a white ring, for a ball on a square of its own
  // colour.
  void ringedBall(int x, int y, const QColor& c) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(kWhite);
    p_.drawEllipse(QRectF(x + 1, y + 1, 18, 18));
    p_.setBrush(c);
    p_.drawEllipse(QRectF(x + 2, y + 2, 16, 16));
    p_.setBrush(Qt::NoBrush);
    p_.setPen(QPen(mix(c, kBlack, 0.4), 1.0));
    p_.drawEllipse(QRectF(x + 2.5, y + 2.5, 15, 15));
    p_.setPen(Qt::NoPen);
  }

  void text(const QRectF& box, const QString& s, const TextStyle& st) {
    const QPainterPath& glyphs = glyphPath(s);
    const QRectF b = glyphs.boundingRect();
    if (b.isEmpty()) return;
    // Keep a quarter pixel clear of the box edge for the rasteriser.
    const qreal m = (st.outline.isValid() ? st.outlineWidth : 0.0) + st.bold / 2 + 0.25;
    const QRectF avail = box.adjusted(m, m, -m, -m);
    const qreal sy = avail.height() / b.height();
    const qreal sx = qMin(sy, avail.width() / b.width());
    QTransform t;
    t.translate(avail.center().x(), avail.center().y());
    t.scale(sx, sy);
    t.translate(-b.center().x(), -b.center().y());
    const QPainterPath path = t.map(glyphs);
    p_.setBrush(Qt::NoBrush);
    if (st.outline.isValid())
      p_.strokePath(path, QPen(st.outline, 2 * st.outlineWidth + st.bold, Qt::SolidLine,
                               Qt::RoundCap, Qt::RoundJoin));
    p_.fillPath(path, st.fill);
    if (st.bold > 0)
      p_.strokePath(path, QPen(st.fill, st.bold, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }

  void ring(const QRectF& r, const QColor& c, qreal width) {
    p_.setBrush(Qt::NoBrush);
    p_.setPen(QPen(c, width));
    p_.drawEllipse(r);
    p_.setPen(Qt::NoPen);
  }

  void cross(int x, int y, const QColor& c) {
    p_.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
    p_.drawLine(QPointF(x + 5.5, y + 5.5), QPointF(x + 14.5, y + 14.5));
    p_.drawLine(QPointF(x + 14.5, y + 5.5), QPointF(x + 5.5, y + 14.5));
    p_.setPen(Qt::NoPen);
  }

  void roundTile(int x, int y, const QColor& c) { ball(x, y, c, 0.3); }

 private:
  const QPainterPath& glyphPath(const QString& s) {
    auto it = glyphs_.find(s);
    if (it == glyphs_.end()) {
      QPainterPath path;
      path.addText(0, 0, font_, s);
      it = glyphs_.insert(s, path);
    }
    return *it;
  }

  QPainter p_;
  QFont font_;
  QHash<QString, QPainterPath> glyphs_;
};

// Boxes for the texts, relative to the cell; each keeps the cell's sample
// point clear.
const QRectF kBallText(5, 4, 10, 12);     // number on a ball
const QRectF kTileText(4, 3, 12, 14);     // digit or letter on a tile
const QRectF kKeyText(3, 4, 14, 12);      // number on a square key
const QRectF kLargeText(4, 2, 12, 16);    // large DigitCode digit

QRectF at(const QRectF& box, int x, int y) { return box.translated(x, y); }

void drawLotoRows(SpritePainter& sp) {
  for (int n = 1; n <= 43; ++n) {
    const int x = 20 * (n - 1);
    const QColor c = groupColor(n);
    const QString s = QString::number(n);
    sp.ball(x, 0, c);
    sp.text(at(kBallText, x, 0), s, kPlainSmall);
    sp.ball(x, 20, c);
    sp.text(at(kBallText, x, 20), s, kHighlightSmall);
    sp.ball(x, 40, kBallGrey);
    sp.text(at(kBallText, x, 40), s, kPlainSmall);
    sp.tile(x, 180, 20, 20, c);
    sp.text(at(kKeyText, x, 180), s, kPlainSmall);
    sp.tile(x, 200, 20, 20, kDarkGrey);
    sp.text(at(kKeyText, x, 200), s, {kWhite, QColor(), 0, 0.5});
    sp.tile(x, 220, 20, 20, c);
    sp.ringedBall(x, 220, c);
    sp.text(at(kBallText, x, 220), s, kHighlightSmall);
    sp.bar(x, 240, c);
    const int sx = 15 * (n - 1);
    sp.tile(sx, 280, 15, 15, c);
    sp.text(QRectF(sx + 3, 283, 9, 9), s, {kWhite, QColor(), 0, 0.4});
  }
}

void drawNumbersRows(SpritePainter& sp) {
  for (int d = 0; d <= 9; ++d) {
    const QString s = QString::number(d);
    const int x = 20 * d;
    sp.tile(x, 60, 20, 20, kNumbers4Tile);
    sp.text(at(kTileText, x, 60), s, kPlain);
    sp.tile(200 + x, 60, 20, 20, kNumbers3Tile);
    sp.text(at(kTileText, 200 + x, 60), s, kPlain);
    sp.tile(400 + x, 60, 20, 20, kNumbers4Tile);
    sp.text(at(kTileText, 400 + x, 60), s, kHighlight);
    sp.tile(600 + x, 60, 20, 20, kNumbers3Tile);
    sp.text(at(kTileText, 600 + x, 60), s, kHighlight);
    sp.tile(x, 80, 20, 20, kGreyTile);
    sp.text(at(kTileText, x, 80), s, kPlain);
  }
  for (int c = 1; c <= 40; ++c) {
    const int p = (c - 1) / 10 + 1;
    const QString digit = QString::number((c - 1) % 10);
    const int x = 20 * (c - 1);
    const QColor pc = positionColor(p);
    // Row 100: small lowered position number in front of the digit.
    sp.tile(x, 100, 20, 20, pc);
    sp.text(QRectF(x + 2, 110, 5, 7), QString::number(p), {kBlack, QColor(), 0, 0.3});
    sp.text(QRectF(x + 7, 102, 11, 15), digit, kPlain);
    sp.tile(x, 120, 20, 20, pc);
    sp.text(at(kLargeText, x, 120), digit, kPlain);
    sp.tile(x, 140, 20, 20, pc);
    sp.text(at(kLargeText, x, 140), digit, {kRed, kWhite, 0.9, 0.5});
    sp.tile(x, 160, 20, 20, kDarkGrey);
    sp.text(at(kLargeText, x, 160), digit, kPlain);
    sp.bar(x, 260, pc);
  }
}

void drawButton(SpritePainter& sp, int x, int y, const QColor& c, const QString& caption) {
  sp.tile(x, y, 40, 20, c);
  sp.text(QRectF(x + 3, y + 3, 34, 14), caption, {kWhite, mix(c, kBlack, 0.55), 0.8, 0.3});
}

void drawLabel(SpritePainter& sp, int x, int w, const QString& caption) {
  sp.tile(x, 80, w, 20, kLabelBack);
  sp.text(QRectF(x + 3, 83, w - 6, 14), caption, {kBlack, QColor(), 0, 0.3});
}

void drawMarksAndLabels(SpritePainter& sp) {
  const QString letters[5] = {QStringLiteral("L"), QStringLiteral("H"), QStringLiteral("S"),
                              QStringLiteral("E"), QStringLiteral("O")};
  for (int i = 0; i < 5; ++i) {
    const QColor c = markColor(i);
    const TextStyle st{kWhite, mix(c, kBlack, 0.5), 0.8, 0.4};
    const int rx = 200 + 20 * i;
    sp.roundTile(rx, 80, c);
    sp.text(QRectF(rx + 5.5, 85, 9, 10), letters[i], st);
    const int mx = 300 + 20 * i;
    sp.tile(mx, 80, 20, 20, c);
    sp.text(at(kTileText, mx, 80), letters[i], st);
  }
  sp.tile(400, 80, 20, 20, kMarkWhite);
  sp.ring(QRectF(404, 84, 12, 12), kRed, 2.2);
  sp.tile(420, 80, 20, 20, kMarkWhite);
  sp.cross(420, 80, QColor(0, 0, 255));

  // Header labels, drawn left to right: where two share a column the later
  // one keeps it.
  drawLabel(sp, 440, 32, QStringLiteral("回数"));
  drawLabel(sp, 471, 56, QStringLiteral("当選番号"));
  drawLabel(sp, 527, 56, QStringLiteral("偶数奇数"));
  drawLabel(sp, 583, 56, QStringLiteral("前回差異"));
  drawLabel(sp, 639, 60, QStringLiteral("出現間隔"));
  drawLabel(sp, 700, 32, QStringLiteral("次回"));
  drawLabel(sp, 731, 19, QStringLiteral("ボ"));

  drawButton(sp, 800, 60, kButtonGrey, QStringLiteral("採用"));
  drawButton(sp, 840, 60, kButtonGreen, QStringLiteral("再購入"));
  drawButton(sp, 880, 60, kButtonGrey, QStringLiteral("再購入"));
  drawButton(sp, 800, 100, kButtonBlue, QStringLiteral("採用"));
  drawButton(sp, 840, 100, kButtonDelete, QStringLiteral("削除"));
  drawButton(sp, 880, 100, kButtonCheck, QStringLiteral("確認"));

  sp.roundTile(800, 260, kLightBlue);
  sp.text(QRectF(805, 263, 10, 14), QStringLiteral("?"), {kWhite, QColor(0, 51, 153), 0.9, 0.5});
  sp.tile(820, 260, 20, 20, kLightBlue);
  sp.text(QRectF(826, 266, 8, 9), QStringLiteral("L"), {QColor(0, 51, 153), QColor(), 0, 0.4});
  sp.tile(840, 260, 20, 20, kMagenta);
  sp.text(QRectF(846, 266, 8, 9), QStringLiteral("H"), {kWhite, QColor(), 0, 0.4});
}

}  // namespace

QImage drawBallSprite() {
  QImage img(kSize, QImage::Format_RGB32);
  {
    SpritePainter sp(img);
    sp.background(img.rect());
    drawLotoRows(sp);
    drawNumbersRows(sp);
    drawMarksAndLabels(sp);
  }
  return img;
}

const QImage& ballSprite() {
  static const QImage sprite = drawBallSprite();
  return sprite;
}
