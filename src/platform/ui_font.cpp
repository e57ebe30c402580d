/*
 * Builds a font by family name, with sans serif as fallback.
 */
#include "platform/ui_font.h"

QFont uiFont(double pointSize, bool bold) {
  QFont f(QStringLiteral("IPAPGothic"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  return f;
}
