#pragma once

#include <QImage>

#include "base/sprite_cells.h"
#include "platform/picture.h"

// The main window's sprite and its hidden scratch pictures, with the public
// painter PRINT_NUM. A plain object, so every window (and every test) can use
// it before the main window exists.
//
// Every painter uses the same pattern on the shared strip IC: paint the wanted
// sprite cells at x = 0, 20, 40 ..., hand IC.image() to the grid cell, clear
// IC. Nothing may paint into IC between those steps.
class BallPictures {
 public:
  BallPictures();  // BALL = ballSprite(); needs a QGuiApplication

  QImage BALL;  // the ball sprite, 921 x 295; never changes

  // Sizes in twips, back colours as stored (&H00BBGGRR&):
  PictureBox IC;     // 2520 x 300 (168 x 20), &H00C0FFFF&: one grid cell
  PictureBox DEL_P;  // 2520 x 300, &H00C0FFFF&: blank, never painted
  PictureBox YOSO;   // 6315 x 300 (421 x 20), &H00C0FFFF&: saved lists
  PictureBox mIC;    // 210 x 210 (14 x 14), &H00C0FFFF&: one small square
  PictureBox JIKAI;  // 480 x 300 (32 x 20), &H00E0E0E0&: label 次回
  PictureBox A;      // 480 x 300, header 回数
  PictureBox B;      // 840 x 300, header 当選番号
  PictureBox C;      // 270 x 300 (18 x 20), header ボ
  PictureBox D;      // 840 x 300, header 偶数奇数
  PictureBox E;      // 840 x 300, header 前回差異

  // Copies (BX, BY, cx, cy) of BALL to (PX, PY) of IC one to one, pixels.
  // Every failure (no picture, a rectangle outside the sprite) is ignored:
  // nothing is painted and nothing reported. Does not clear IC.
  void PRINT_NUM(double PX, double PY, int BX, int BY, int cx, int cy);

  // Paints the sprite cell (bx, by, cx, cy) one to one at (px, py) of `box`;
  // false when the cell is not wholly inside the sprite.
  bool paintCell(PictureBox& box, int px, int py, int bx, int by, int cx = 20, int cy = 20);
  bool paintCell(PictureBox& box, int px, int py, SpriteCell cell) {
    return paintCell(box, px, py, cell.x, cell.y, cell.w, cell.h);
  }
};
