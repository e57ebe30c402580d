/*
 * Sets up the scratch pictures at their fixed sizes and back colours, and copies cells of the one
 * sprite into them; both painters end in PictureBox::paintPicture with BALL as the source.
 */
#include "main_window/ball_pictures.h"

#include <cmath>

#include "main_window/ball_sprite.h"

namespace {
const QColor kLightYellow = colors::fromBGR(0x00C0FFFF);
const QColor kLightGrey = colors::fromBGR(0x00E0E0E0);
}  // namespace

BallPictures::BallPictures()
    : BALL(ballSprite()),
      IC(2520, 300, kLightYellow),
      DEL_P(2520, 300, kLightYellow),
      YOSO(6315, 300, kLightYellow),
      mIC(210, 210, kLightYellow),
      JIKAI(480, 300, kLightGrey),
      A(480, 300, kLightGrey),
      B(840, 300, kLightGrey),
      C(270, 300, kLightGrey),
      D(840, 300, kLightGrey),
      E(840, 300, kLightGrey) {}

void BallPictures::PRINT_NUM(double PX, double PY, int BX, int BY, int cx, int cy) {
  // The place arrives as single-precision numbers.
  const float fx = static_cast<float>(PX);
  const float fy = static_cast<float>(PY);
  // Tested before rounding, so the results fit an int. NaN needs the isfinite test, since it would
  // pass both comparisons.
  if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e6f || std::fabs(fy) > 1e6f)
    return;
  IC.paintPicture(BALL, static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)), BX,
                  BY, cx, cy);
}

bool BallPictures::paintCell(PictureBox& box, int px, int py, int bx, int by, int cx, int cy) {
  return box.paintPicture(BALL, px, py, bx, by, cx, cy);
}
