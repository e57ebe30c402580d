#pragma once

// Pictures of the appearance-interval window (出現間隔リスト), drawn by our own
// code: the window background, the tool bar's picture buttons, the plate of
// graph view controls and the controls lying on it, and two small labels.
// Each painter fills the rectangle it is given; the sizes below are the ones
// the window gives them.

#include <QRect>

class QPainter;

// Window background: a soft blue-grey pattern.
void paintIntervalBackground(QPainter& p, const QRect& r);

// The four square picture buttons of the tool bar, 35x33 px, `down` pressed.
enum class IntervalTool { Reset, RankingSort, ColourMap, BarGraph };
// Reset: a circular arrow; RankingSort: bars sorted ascending with an arrow;
// ColourMap: a small grid of blue/pink/green cells; BarGraph: horizontal bars.
void paintIntervalTool(QPainter& p, const QRect& r, IntervalTool tool, bool down);

// The plate under the graph view controls, 181x33 px: a rounded panel a
// little darker than the window.
void paintViewPlate(QPainter& p, const QRect& r);

// The five small view controls lying on the plate.
enum class ViewControl { OneFrame, Enlarge, DoubleWidth, VerticalLine, HorizontalLine };
// OneFrame 20x20: a single framed rectangle; Enlarge 20x20: a magnifier with
// "+"; DoubleWidth 20x20: a double-headed horizontal arrow; VerticalLine
// 31x22: a red vertical line with the caption 縦; HorizontalLine 44x22: a red
// horizontal line with the caption 横.
void paintViewControl(QPainter& p, const QRect& r, ViewControl c);

// Label reading 出現回数範囲 with an arrow pointing right, 107x20 px, on a
// transparent ground.
void paintCountRangeLabel(QPainter& p, const QRect& r);

// Small square mark, 18x17 px: a bright square with a border.
void paintSmallSquare(QPainter& p, const QRect& r);
