#pragma once

// Places and sizes of windows and controls are written in twips; the screen
// layout assumes 15 twips to one pixel.
namespace twips {
constexpr int kPerPixel = 15;
constexpr int toPx(int t) { return t / kPerPixel; }
constexpr int fromPx(int px) { return px * kPerPixel; }
}  // namespace twips
