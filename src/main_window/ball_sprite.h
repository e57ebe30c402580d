#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

// The ball sprite: one 921 x 295 picture of 20 x 20 cells (rows at
// y = 0, 20, ... 260, and one band of 15 x 15 small squares at y = 280) from
// which every grid picture of the program is cut. Every painter, this one
// included, addresses the cells through their names in base/sprite_cells.h;
// the map:
//
//   y    x                     cell
//   0    20(n-1)               ball n, group colour, n white outlined black
//   20   20(n-1)               ball n highlighted: n yellow on a dark red plate
//   40   20(n-1)               ball n grey (bonus)
//   60   20d / 200+20d         Numbers4 digit on the blue tile / Numbers3
//                              digit on the light orange tile
//   60   400+20d / 600+20d     the same, highlighted (yellow outlined dark red,
//                              in a red frame)
//   60   800 / 840 / 880       buttons 採用 grey, 再購入 green, 再購入 grey (40 x 20)
//   80   20d                   digit on the grey tile
//   80   200..280              round labels L H S E O
//   80   300..380              marks L H S E O
//   80   400 / 420             circle mark / cross mark
//   80   440, 471, 527, 583,   labels 回数 (32), 当選番号 (56), 偶数奇数 (56),
//        639, 700, 731         前回差異 (56), 出現間隔 (60), 次回 (32), ボ (19)
//   100  200(p-1)+20d          digit d with a small lowered p, position colour
//   100  800 / 840 / 880       buttons 採用 blue, 削除, 確認 (40 x 20)
//   120  20(c-1)               DigitCode c: large digit on its position colour
//   140  20(c-1)               the same digit in red (highlighted)
//   160  20(c-1)               the same digit on the dark grey tile (used)
//   180  20(n-1)               key n: square in the group colour
//   200  20(n-1)               key n used: dark grey square
//   220  20(n-1)               highlighted ball n (as row 20) on a square of its
//                              colour
//   240  20(n-1)               plain bar in the group colour
//   260  0..799                plain bar in the position colour
//   260  800 / 820 / 840       question mark on a light blue ball, small L on
//                              light blue, small H on magenta
//   280  15(n-1)               15 x 15 small square n in the group colour
//
// Everything else is a light cream pattern.
//
// Sample points: every cell has one pixel, relative to its top-left corner,
// that is guaranteed to hold the cell's main colour exactly (no glyph, edge
// or shading touches it):
//   - round cells (balls of rows 0, 20, 40; round labels of row 80; the
//     question mark ball (800, 260)): kBallSample (4, 10), left inside the
//     ball, beside the number;
//   - every square cell (tiles, keys, marks, bars, buttons, labels, the
//     squares behind the balls of row 220, the small squares of row 280):
//     kTileSample (2, 2), the inner top-left corner. For the circle and cross
//     marks this is their white tile; for labels their light grey.
// The highlighted balls of row 220 are the group colour at both points.
namespace ballsprite {

inline constexpr QPoint kBallSample{4, 10};
inline constexpr QPoint kTileSample{2, 2};

// Colour of a LOTO number n (1..43): seven groups, (n - 1) mod 7.
QColor groupColor(int n);
// Colour of a Numbers digit position p (1 = leftmost .. 4).
QColor positionColor(int p);

// The other fixed colours of the sprite.
inline const QColor kCream{255, 251, 230};      // background
inline const QColor kCreamDot{244, 235, 204};   // its pattern dots
inline const QColor kBallGrey{160, 160, 160};   // bonus balls (row 40)
inline const QColor kNumbers4Tile{51, 102, 204};  // blue tile (row 60)
inline const QColor kNumbers3Tile{255, 180, 100};  // light orange tile (row 60)
inline const QColor kGreyTile{192, 192, 192};   // next-draw digits (row 80)
inline const QColor kDarkGrey{96, 96, 96};      // used keys (rows 160, 200)
inline const QColor kLabelBack{224, 224, 224};  // header labels (row 80)
inline const QColor kMarkWhite{255, 255, 255};  // circle and cross marks
inline const QColor kLightBlue{153, 204, 255};  // question mark, small L
inline const QColor kMagenta{255, 0, 255};      // small H
inline const QColor kButtonGrey{176, 176, 176};
inline const QColor kButtonGreen{0, 153, 51};
inline const QColor kButtonBlue{0, 102, 204};
inline const QColor kButtonDelete{204, 51, 51};
inline const QColor kButtonCheck{0, 153, 153};
// Marks L, H, S, E, O (row 80, x = 300..380; the round labels at 200..280
// use the same colours).
QColor markColor(int index);

}  // namespace ballsprite

// Draws the sprite afresh. Needs a QGuiApplication (fonts).
QImage drawBallSprite();
// The one sprite of the run, drawn on first use.
const QImage& ballSprite();
