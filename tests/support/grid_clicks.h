#pragma once

// Clicks on a grid's cells as a user makes them: the mouse pressed and
// released (or double-clicked) on the middle of the cell in the grid's
// viewport, so that the grid names the cell and raises its own events.

#include <QCoreApplication>
#include <QTest>

#include "platform/flexgrid.h"
#include "platform/flexgrid_model.h"

namespace testsupport {
// The middle of scrolling cell (r, c) of `g` in its viewport, the row
// scrolled into view first; false when the grid shows no such cell (a fixed
// cell, a hidden row or column).
inline bool cellCentre(FlexGrid* g, int r, int c, QPoint* at) {
  if (!g->rowIsVisible(r)) g->setTopRow(r);
  QCoreApplication::processEvents();  // the grid publishes its rows to the view
  const int vr = g->flexModel()->viewRowOfGrid(r), vc = g->flexModel()->viewColOfGrid(c);
  if (vr < 0 || vc < 0) return false;
  const QRect cell = g->visualRect(g->model()->index(vr, vc));
  if (!cell.isValid() || !g->viewport()->rect().contains(cell.center())) return false;
  *at = cell.center();
  return true;
}

// A left click on cell (r, c); false when the grid shows no such cell.
inline bool clickCell(FlexGrid* g, int r, int c) {
  QPoint at;
  if (!cellCentre(g, r, c, &at)) return false;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
  return true;
}

// A left double click on cell (r, c); false when the grid shows no such cell.
inline bool doubleClickCell(FlexGrid* g, int r, int c) {
  QPoint at;
  if (!cellCentre(g, r, c, &at)) return false;
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
  return true;
}
}  // namespace testsupport
