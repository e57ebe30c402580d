#pragma once

// Pictures of the analysis window (データ解析), drawn by our own code: the
// window background, button faces, the banner and the panel behind the score
// tables. Each painter fills the rectangle it is given. The window's small
// picture labels are the shared ones of app/faces.h.

#include <QRect>
#include <QString>

class QPainter;

// The window's own icon: a bar chart under a magnifying glass on a light
// tile, at the sizes a window frame asks for.
class QIcon;
QIcon analysisIcon();
void paintAnalysisIcon(QPainter& p, const QRect& r);

// Window background: a light-grey pattern.
void paintAnalysisBackground(QPainter& p, const QRect& r);

// Command buttons: words on a panel, optionally with a figure.
enum class AnalysisFigure { None, CloseDoor, Crystal, MagicWand };
// CloseDoor: an arrow going into a door, beside the words (閉じる).
// Crystal: a crystal ball above the words (魔法の水晶).
// MagicWand: a magic hat and wand above the words (魔法の杖).
// None: the words alone (出現間隔, 確定, ロト相性表 …).
void paintAnalysisCommand(QPainter& p, const QRect& r, const QString& words, bool down,
                          AnalysisFigure figure = AnalysisFigure::None);

// Graphical option buttons (down = selected): table kind 高/低, 偶/奇, 数字,
// forecast method 縦, 横, 反転.
void paintAnalysisOption(QPainter& p, const QRect& r, const QString& words, bool down);

// Row lock box and the invert button: a red pushpin; `on` puts it on a blue disc.
void paintPushpin(QPainter& p, const QRect& r, bool on);

// Small arrow marker pointing right, reading one character (今 or 次).
void paintMarker(QPainter& p, const QRect& r, const QString& word);

// Label picture reading 候補数字 with an arrow pointing right, on the
// button-face colour.
void paintCandidateLabel(QPainter& p, const QRect& r);

// Affinity mode check button: 同一回の相性, or 次回の相性 with a down look when
// `nextDraw`.
void paintAffinityMode(QPainter& p, const QRect& r, bool nextDraw);

// Banner with the product's name and the window's tagline.
void paintBanner(QPainter& p, const QRect& r);

// Panel behind the two small score tables: a soft gradient frame.
void paintScorePanel(QPainter& p, const QRect& r);
