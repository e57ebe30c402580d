#pragma once

// Where each picture lies in the ball sprite BALL (921 x 295 pixels): every
// painter of the program cuts its balls, tiles, marks, labels and buttons
// through these names, never through coordinates of its own. Cells are
// 20 x 20 pixels unless the name says otherwise; n is a LOTO number 1..43,
// d a digit 0..9, p a digit position 1..4 (1 the leftmost), c a DigitCode
// 1..40 (10 x position index + digit + 1).

struct SpriteCell {
  int x = 0, y = 0, w = 20, h = 20;
  bool operator==(const SpriteCell&) const = default;
};

namespace sprite {

inline constexpr int kWidth = 921;
inline constexpr int kHeight = 295;

// LOTO numbers.
constexpr SpriteCell ball(int n) { return {20 * (n - 1), 0}; }
constexpr SpriteCell highlightedBall(int n) { return {20 * (n - 1), 20}; }
constexpr SpriteCell greyBall(int n) { return {20 * (n - 1), 40}; }  // bonus numbers
constexpr SpriteCell key(int n) { return {20 * (n - 1), 180}; }      // keypad face
constexpr SpriteCell usedKey(int n) { return {20 * (n - 1), 200}; }
// A highlighted ball on a square of its colour (header of the chosen draw).
constexpr SpriteCell headerBall(int n) { return {20 * (n - 1), 220}; }
constexpr SpriteCell bar(int n) { return {20 * (n - 1), 240}; }
constexpr SpriteCell smallSquare(int n) { return {15 * (n - 1), 280, 15, 15}; }

// Numbers digits. numbers4 is true for Numbers4 (blue tile), false for
// Numbers3 (light orange tile).
constexpr SpriteCell digitTile(bool numbers4, int d) { return {(numbers4 ? 0 : 200) + 20 * d, 60}; }
constexpr SpriteCell highlightedDigitTile(bool numbers4, int d) {
  return {(numbers4 ? 400 : 600) + 20 * d, 60};
}
constexpr SpriteCell greyDigit(int d) { return {20 * d, 80}; }  // next-draw cell
// A digit with its small lowered position number in front (interval headers).
constexpr SpriteCell positionDigit(int p, int d) { return {200 * (p - 1) + 20 * d, 100}; }
constexpr SpriteCell digitCode(int c) { return {20 * (c - 1), 120}; }  // keypad face
constexpr SpriteCell highlightedDigitCode(int c) { return {20 * (c - 1), 140}; }
constexpr SpriteCell usedDigitCode(int c) { return {20 * (c - 1), 160}; }
// A bar in the colour of the position block that x (0..799) lies in.
constexpr SpriteCell positionBar(int x) { return {x, 260}; }

// Marks.
inline constexpr SpriteCell markLow{300, 80};   // L
inline constexpr SpriteCell markHigh{320, 80};  // H
inline constexpr SpriteCell markSame{340, 80};  // S
inline constexpr SpriteCell markEven{360, 80};  // E
inline constexpr SpriteCell markOdd{380, 80};   // O
inline constexpr SpriteCell circleMark{400, 80};
inline constexpr SpriteCell crossMark{420, 80};
// Round labels L, H, S, E, O (index 0..4), drawn but used by no painter.
constexpr SpriteCell roundLabel(int i) { return {200 + 20 * i, 80}; }
inline constexpr SpriteCell questionMark{800, 260};  // next draw not stored
inline constexpr SpriteCell smallLow{820, 260};      // a fall of exactly 1
inline constexpr SpriteCell smallHigh{840, 260};     // a rise of exactly 1

// Header labels.
inline constexpr SpriteCell labelDrawNumber{440, 80, 32, 20};  // 回数
inline constexpr SpriteCell labelWinning{471, 80, 56, 20};     // 当選番号
inline constexpr SpriteCell labelEvenOdd{527, 80, 56, 20};     // 偶数奇数
inline constexpr SpriteCell labelChange{583, 80, 56, 20};      // 前回差異
inline constexpr SpriteCell labelInterval{639, 80, 60, 20};    // 出現間隔
inline constexpr SpriteCell labelNext{700, 80, 32, 20};        // 次回
inline constexpr SpriteCell labelBonus{731, 80, 19, 20};       // ボ

// Row buttons, 40 x 20.
inline constexpr SpriteCell buttonAdoptUsed{800, 60, 40, 20};     // 採用, grey
inline constexpr SpriteCell buttonBuyAgain{840, 60, 40, 20};      // 再購入, green
inline constexpr SpriteCell buttonBuyAgainUsed{880, 60, 40, 20};  // 再購入, grey
inline constexpr SpriteCell buttonAdopt{800, 100, 40, 20};        // 採用, blue
inline constexpr SpriteCell buttonDelete{840, 100, 40, 20};       // 削除
inline constexpr SpriteCell buttonCheck{880, 100, 40, 20};        // 確認

}  // namespace sprite
