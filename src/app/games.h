#pragma once

#include <array>

// The five games in game-index order. The game index is 7 - BALL_CNT.
struct GameInfo {
  int index;           // 0..4
  int ballCnt;         // numbers (or digits) per draw: 7, 6, 5, 4, 3
  const char* table;   // table name in the draw database
  const char* name;    // as written in the program
  int bonusCount;      // bonus numbers stored behind the main numbers
  int minNumber;       // smallest number (1) or digit (0)
  int maxNumber;       // largest number (37, 43, 31) or digit (9)
  bool isNumbers;      // digit game: Numbers4, Numbers3
  int price;           // yen per ticket
  int columnCount() const { return 1 + ballCnt + bonusCount; }
};

inline constexpr std::array<GameInfo, 5> kGames{{
    {0, 7, "LOTO7", "LOTO7", 2, 1, 37, false, 300},
    {1, 6, "LOTO6", "LOTO6", 1, 1, 43, false, 200},
    {2, 5, "MiniLOTO", "MiniLOTO", 1, 1, 31, false, 200},
    {3, 4, "Numbers4", "Numbers4", 0, 0, 9, true, 200},
    {4, 3, "Numbers3", "Numbers3", 0, 0, 9, true, 200},
}};

inline constexpr int gameIndexOf(int ballCnt) { return 7 - ballCnt; }
inline const GameInfo& gameByIndex(int index) { return kGames.at(index); }
inline const GameInfo& gameByBallCnt(int ballCnt) { return kGames.at(7 - ballCnt); }

// A Numbers digit d at position p (0 = leftmost) written as one number.
inline constexpr int digitCode(int position, int digit) { return 10 * position + digit + 1; }
