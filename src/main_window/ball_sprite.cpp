#include "main_window/ball_sprite.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "base/sprite_cells.h"
#include "platform/picture.h"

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

// A highlighted number is yellow: on a highlighted digit tile in a dark red
// outline inside a red frame, on a highlighted ball on a dark red plate
// (see highlightPlate), so that it reads on the light colours (yellow,
// orange, cyan) as well as on the dark ones and stands out from its plain
// neighbours at a glance.
const QColor kDarkRed(150, 0, 0);
const QColor kRingRed(230, 0, 0);
// Where the plate of a highlighted ball lies in its cell: clear of the
// ball's sample point (4, 10).
const QRectF kPlate(5, 3.5, 10, 13);
const TextStyle kPlain{kWhite, kBlack, 0.9, 0.5};         // white, black outline
const TextStyle kHighlight{kYellow, kDarkRed, 1.0, 0.5};  // yellow, red outline
// Thinner outlines for the two-digit numbers of balls and keys.
const TextStyle kPlainSmall{kWhite, kBlack, 0.6, 0.35};
const TextStyle kHighlightSmall{kYellow, QColor(), 0, 0.7};  // on the plate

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

  // The plate of a highlighted ball's number: a dark red rounded plate
  // across the middle of the ball, so that the yellow number reads on every
  // colour, yellow and orange balls included, and the ball stands out from
  // its plain neighbours; the ball's colour stays round it.
  void highlightPlate(int x, int y) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(kDarkRed);
    p_.drawRoundedRect(kPlate.translated(x, y), 3, 3);
  }

  // The mark of a highlighted square tile: a red frame two pixels wide
  // along its edge.
  void highlightFrame(int x, int y, int w, int h) {
    p_.fillRect(x, y, w, 2, kRingRed);
    p_.fillRect(x, y + h - 2, w, 2, kRingRed);
    p_.fillRect(x, y, 2, h, kRingRed);
    p_.fillRect(x + w - 2, y, 2, h, kRingRed);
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
const QRectF kPlateText(5.5, 5, 9, 10);   // number on a highlighted ball's plate

QRectF at(const QRectF& box, SpriteCell cell) { return box.translated(cell.x, cell.y); }

void drawLotoRows(SpritePainter& sp) {
  for (int n = 1; n <= 43; ++n) {
    const QColor c = groupColor(n);
    const QString s = QString::number(n);
    const SpriteCell b = sprite::ball(n), hb = sprite::highlightedBall(n), g = sprite::greyBall(n);
    sp.ball(b.x, b.y, c);
    sp.text(at(kBallText, b), s, kPlainSmall);
    sp.ball(hb.x, hb.y, c);
    sp.highlightPlate(hb.x, hb.y);
    sp.text(at(kPlateText, hb), s, kHighlightSmall);
    sp.ball(g.x, g.y, kBallGrey);
    sp.text(at(kBallText, g), s, kPlainSmall);
    const SpriteCell k = sprite::key(n), u = sprite::usedKey(n), h = sprite::headerBall(n);
    sp.tile(k.x, k.y, k.w, k.h, c);
    sp.text(at(kKeyText, k), s, kPlainSmall);
    sp.tile(u.x, u.y, u.w, u.h, kDarkGrey);
    sp.text(at(kKeyText, u), s, {kWhite, QColor(), 0, 0.5});
    sp.tile(h.x, h.y, h.w, h.h, c);
    sp.ringedBall(h.x, h.y, c);
    sp.highlightPlate(h.x, h.y);
    sp.text(at(kPlateText, h), s, kHighlightSmall);
    const SpriteCell bar = sprite::bar(n);
    sp.bar(bar.x, bar.y, c);
    const SpriteCell q = sprite::smallSquare(n);
    sp.tile(q.x, q.y, q.w, q.h, c);
    sp.text(QRectF(q.x + 3, q.y + 3, 9, 9), s, {kWhite, QColor(), 0, 0.4});
  }
}

void drawNumbersRows(SpritePainter& sp) {
  for (int d = 0; d <= 9; ++d) {
    const QString s = QString::number(d);
    for (bool numbers4 : {true, false}) {
      const QColor tile = numbers4 ? kNumbers4Tile : kNumbers3Tile;
      const SpriteCell plain = sprite::digitTile(numbers4, d);
      sp.tile(plain.x, plain.y, plain.w, plain.h, tile);
      sp.text(at(kTileText, plain), s, kPlain);
      const SpriteCell high = sprite::highlightedDigitTile(numbers4, d);
      sp.tile(high.x, high.y, high.w, high.h, tile);
      sp.highlightFrame(high.x, high.y, high.w, high.h);
      sp.text(at(kTileText, high), s, kHighlight);
    }
    const SpriteCell grey = sprite::greyDigit(d);
    sp.tile(grey.x, grey.y, grey.w, grey.h, kGreyTile);
    sp.text(at(kTileText, grey), s, kPlain);
  }
  for (int c = 1; c <= 40; ++c) {
    const int p = (c - 1) / 10 + 1;
    const int d = (c - 1) % 10;
    const QString digit = QString::number(d);
    const QColor pc = positionColor(p);
    // Row 100: small lowered position number in front of the digit.
    const SpriteCell pd = sprite::positionDigit(p, d);
    sp.tile(pd.x, pd.y, pd.w, pd.h, pc);
    sp.text(QRectF(pd.x + 2, pd.y + 10, 5, 7), QString::number(p), {kBlack, QColor(), 0, 0.3});
    sp.text(QRectF(pd.x + 7, pd.y + 2, 11, 15), digit, kPlain);
    const SpriteCell code = sprite::digitCode(c), red = sprite::highlightedDigitCode(c),
                     used = sprite::usedDigitCode(c);
    sp.tile(code.x, code.y, code.w, code.h, pc);
    sp.text(at(kLargeText, code), digit, kPlain);
    sp.tile(red.x, red.y, red.w, red.h, pc);
    sp.text(at(kLargeText, red), digit, {kRed, kWhite, 0.9, 0.5});
    sp.tile(used.x, used.y, used.w, used.h, kDarkGrey);
    sp.text(at(kLargeText, used), digit, kPlain);
    const SpriteCell bar = sprite::positionBar(code.x);
    sp.bar(bar.x, bar.y, pc);
  }
}

void drawButton(SpritePainter& sp, SpriteCell b, const QColor& c, const QString& caption) {
  sp.tile(b.x, b.y, b.w, b.h, c);
  sp.text(QRectF(b.x + 3, b.y + 3, b.w - 6, b.h - 6), caption, {kWhite, mix(c, kBlack, 0.55), 0.8, 0.3});
}

void drawLabel(SpritePainter& sp, SpriteCell l, const QString& caption) {
  sp.tile(l.x, l.y, l.w, l.h, kLabelBack);
  sp.text(QRectF(l.x + 3, l.y + 3, l.w - 6, l.h - 6), caption, {kBlack, QColor(), 0, 0.3});
}

void drawMarksAndLabels(SpritePainter& sp) {
  const QString letters[5] = {QStringLiteral("L"), QStringLiteral("H"), QStringLiteral("S"),
                              QStringLiteral("E"), QStringLiteral("O")};
  const SpriteCell marks[5] = {sprite::markLow, sprite::markHigh, sprite::markSame, sprite::markEven,
                               sprite::markOdd};
  for (int i = 0; i < 5; ++i) {
    const QColor c = markColor(i);
    const TextStyle st{kWhite, mix(c, kBlack, 0.5), 0.8, 0.4};
    const SpriteCell r = sprite::roundLabel(i);
    sp.roundTile(r.x, r.y, c);
    sp.text(QRectF(r.x + 5.5, r.y + 5, 9, 10), letters[i], st);
    const SpriteCell m = marks[i];
    sp.tile(m.x, m.y, m.w, m.h, c);
    sp.text(at(kTileText, m), letters[i], st);
  }
  const SpriteCell circle = sprite::circleMark, cross = sprite::crossMark;
  sp.tile(circle.x, circle.y, circle.w, circle.h, kMarkWhite);
  sp.ring(QRectF(circle.x + 4, circle.y + 4, 12, 12), kRed, 2.2);
  sp.tile(cross.x, cross.y, cross.w, cross.h, kMarkWhite);
  sp.cross(cross.x, cross.y, QColor(0, 0, 255));

  // Header labels, drawn left to right: where two share a column the later
  // one keeps it.
  drawLabel(sp, sprite::labelDrawNumber, QStringLiteral("回数"));
  drawLabel(sp, sprite::labelWinning, QStringLiteral("当選番号"));
  drawLabel(sp, sprite::labelEvenOdd, QStringLiteral("偶数奇数"));
  drawLabel(sp, sprite::labelChange, QStringLiteral("前回差異"));
  drawLabel(sp, sprite::labelInterval, QStringLiteral("出現間隔"));
  drawLabel(sp, sprite::labelNext, QStringLiteral("次回"));
  drawLabel(sp, sprite::labelBonus, QStringLiteral("ボ"));

  drawButton(sp, sprite::buttonAdoptUsed, kButtonGrey, QStringLiteral("採用"));
  drawButton(sp, sprite::buttonBuyAgain, kButtonGreen, QStringLiteral("再購入"));
  drawButton(sp, sprite::buttonBuyAgainUsed, kButtonGrey, QStringLiteral("再購入"));
  drawButton(sp, sprite::buttonAdopt, kButtonBlue, QStringLiteral("採用"));
  drawButton(sp, sprite::buttonDelete, kButtonDelete, QStringLiteral("削除"));
  drawButton(sp, sprite::buttonCheck, kButtonCheck, QStringLiteral("確認"));

  const SpriteCell q = sprite::questionMark, lo = sprite::smallLow, hi = sprite::smallHigh;
  sp.roundTile(q.x, q.y, kLightBlue);
  sp.text(QRectF(q.x + 5, q.y + 3, 10, 14), QStringLiteral("?"), {kWhite, QColor(0, 51, 153), 0.9, 0.5});
  sp.tile(lo.x, lo.y, lo.w, lo.h, kLightBlue);
  sp.text(QRectF(lo.x + 6, lo.y + 6, 8, 9), QStringLiteral("L"), {QColor(0, 51, 153), QColor(), 0, 0.4});
  sp.tile(hi.x, hi.y, hi.w, hi.h, kMagenta);
  sp.text(QRectF(hi.x + 6, hi.y + 6, 8, 9), QStringLiteral("H"), {kWhite, QColor(), 0, 0.4});
}

}  // namespace

QImage drawBallSprite() {
  QImage img(QSize(sprite::kWidth, sprite::kHeight), QImage::Format_RGB32);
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
  // The sprite as drawBallSprite drew it when the program was built; drawn
  // afresh only when the shipped pixels are missing.
  static const QImage sprite = [] {
    const QImage shipped = shippedImage(QStringLiteral(":/main_window/ball_sprite.rgb32"),
                                        QSize(sprite::kWidth, sprite::kHeight));
    return shipped.isNull() ? drawBallSprite() : shipped;
  }();
  return sprite;
}
