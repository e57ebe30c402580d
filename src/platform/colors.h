#pragma once

#include <QColor>

namespace colors {
// A colour in its stored form &H00BBGGRR& (red in the low byte).
inline QColor fromBGR(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
}  // namespace colors
