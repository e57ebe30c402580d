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
  constexpr int columnCount() const { return 1 + ballCnt + bonusCount; }
  // True when v is a number (or digit) of the game.
  constexpr bool holds(int v) const { return v >= minNumber && v <= maxNumber; }
};

inline constexpr std::array<GameInfo, 5> kGames{{
    {.index = 0, .ballCnt = 7, .table = "LOTO7", .name = "LOTO7", .bonusCount = 2,
     .minNumber = 1, .maxNumber = 37, .isNumbers = false, .price = 300},
    {.index = 1, .ballCnt = 6, .table = "LOTO6", .name = "LOTO6", .bonusCount = 1,
     .minNumber = 1, .maxNumber = 43, .isNumbers = false, .price = 200},
    {.index = 2, .ballCnt = 5, .table = "MiniLOTO", .name = "MiniLOTO", .bonusCount = 1,
     .minNumber = 1, .maxNumber = 31, .isNumbers = false, .price = 200},
    {.index = 3, .ballCnt = 4, .table = "Numbers4", .name = "Numbers4", .bonusCount = 0,
     .minNumber = 0, .maxNumber = 9, .isNumbers = true, .price = 200},
    {.index = 4, .ballCnt = 3, .table = "Numbers3", .name = "Numbers3", .bonusCount = 0,
     .minNumber = 0, .maxNumber = 9, .isNumbers = true, .price = 200},
}};

inline constexpr int gameIndexOf(int ballCnt) { return 7 - ballCnt; }
inline const GameInfo& gameByIndex(int index) { return kGames.at(index); }
inline const GameInfo& gameByBallCnt(int ballCnt) { return kGames.at(7 - ballCnt); }

// A Numbers digit d at position p (0 = leftmost) written as one number.
inline constexpr int digitCode(int position, int digit) { return 10 * position + digit + 1; }
