#pragma once

// Pictures of the main and start-up windows, drawn by our own code: button
// faces, the start-up picture, the window background and its decorations;
// and the strokes, fitted words and picture labels every window's faces share.

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QRect>
#include <QSizeF>
#include <QString>

class QPainter;

// The two strokes every face is made of: a rounded panel with a top-to-bottom
// gradient (reversed when `down`), and words with an outline, centred in
// `r` (from its left edge with Qt::AlignLeft).
void paintPanel(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, bool down,
                double radius = 6);
void paintOutlinedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& fill,
                       const QColor& outline, Qt::Alignment align = Qt::AlignCenter, double outlineWidth = 2.5);

// The largest font (in pixels, at most maxPx, never under 6) that sets `text`
// on one line inside `box`.
QFont fittedFont(const QString& text, const QSizeF& box, int maxPx, bool bold);
// Words in one colour and the fitted font, centred in `r` unless `align` says
// otherwise.
void paintFittedText(QPainter& p, const QRectF& r, const QString& text, int maxPx, bool bold,
                     const QColor& color, Qt::Alignment align = Qt::AlignCenter);
// A right-pointing arrow filling `r`: a shaft `shaft` of its height thick and
// a head `head` of its width long.
QPolygonF rightArrow(const QRectF& r, double shaft = 0.4, double head = 0.45);

// Small picture labels reading `words`: dark text on a transparent ground; a
// wide one (over 120 px, at least 20 high) reads as a title in bold navy.
void paintPictureLabel(QPainter& p, const QRect& r, const QString& words);

// Game button face: the game's logo; `down` draws the selected look on a
// yellow ground. game = game index 0..4.
void paintGameLogo(QPainter& p, const QRect& r, int game, bool down);
// The program's icon, drawn at the sizes a window frame and a task bar ask
// for: three lottery balls (red, yellow, blue) on a navy tile. Every window
// without an icon of its own shows it.
class QIcon;
QIcon programIcon();
void paintProgramIcon(QPainter& p, const QRect& r);
// An icon drawn by `paint` at each size a frame or a task bar asks for.
QIcon drawnIcon(void (*paint)(QPainter& p, const QRect& r));

// Where a game logo in `r` puts its row of balls and its name (the name as
// painted, outline included; empty where there is no room for it).
struct GameLogoLayout {
  QRectF balls;
  QRectF name;
};
GameLogoLayout gameLogoLayout(const QRect& r, int game);

// Command button faces.
enum class FaceFigure { None, Forecast, Figure, ExitSign };
void paintCommandFace(QPainter& p, const QRect& r, const QString& words, bool down,
                      FaceFigure figure = FaceFigure::None);

// Check button face: two stacked windows (keep on top); `down` when checked.
void paintStackedWindows(QPainter& p, const QRect& r, bool down);

// Small label-like faces: STR/BOX, BACK, CLEAR, keypad tab.
void paintSmallFace(QPainter& p, const QRect& r, const QString& words, bool down);
// A keypad's tab, its words written downwards.
void paintKeypadTab(QPainter& p, const QRect& r, const QString& words = QStringLiteral("検索キー"));

// Start-up picture: its size in twips, as the start-up window shows it.
inline constexpr int kSplashPictureWidth = 5595;
inline constexpr int kSplashPictureHeight = 3375;
// A figure whose speech bubble reads
// "データ準備中 しばらくお待ち下さい。", the product's name and the maker's logo.
void paintSplashPicture(QPainter& p, const QRect& r);

// Main window background, the frame around the count ("検索 … 件") and the
// maker's logo lying under the list area.
void paintMainBackground(QPainter& p, const QRect& r);
void paintCountFrame(QPainter& p, const QRect& r);
void paintMakerLogo(QPainter& p, const QRect& r);
