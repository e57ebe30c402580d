#pragma once

// The entry window's arithmetic without the window: which of its boxes
// belong to which game, the draw-number lists, the check of a draw before it
// is stored, and storing and deleting one draw of a game's table.

#include <QString>
#include <QStringList>
#include <vector>

#include "base/database.h"

namespace drawentry {

// The boxes of game `game` (index 0..4), as indices of the window's box
// array: the draw-number box first, then the main numbers (the digits from
// the leftmost) and the bonus numbers, in the order of the table's columns.
std::vector<int> boxesOf(int game);
// Every box index of the window, ascending (0..43 with gaps).
std::vector<int> allBoxes();
// The game whose box `box` is (-1 for an index that is no box).
int gameOfBox(int box);
bool isDrawNumberBox(int box);
// What the user calls box `box` in messages: "回数", "本数字3", "ボーナス数字",
// "2桁目" ...
QString boxName(int box);

// The largest draw number that is stored, by hand or by the update: one
// below the largest a table holds as an integer, so that every stored draw
// has a next draw that the entry window can offer.
constexpr qint64 kMaxDrawNumber = 2147483646;
// The largest draw number a table holds as an integer: what a delete reads,
// so that a draw stored beyond kMaxDrawNumber earlier can still be deleted.
constexpr qint64 kMaxTableDrawNumber = 2147483647;

// Whether `v` may stand as the next number of a draw of `game` whose
// numbers before it (main numbers, then bonus numbers) are `earlier`: within
// the game's range and, for the LOTO games, none of `earlier` (`same` gets
// the place of the one it repeats).
enum class NumberCheck { Fits, OutOfRange, Repeated };
NumberCheck checkNumber(int game, const std::vector<int>& earlier, qint64 v, int* same = nullptr);

// A draw checked for storing: the draw number and the values of the boxes
// after it, in box order.
struct CheckedDraw {
  bool ok = false;
  QString error;  // for the user when !ok
  qint64 drawNumber = 0;
  std::vector<int> values;
};
// Checks the texts of a game's boxes (in boxesOf() order) before anything is
// written: no box empty ("データが不足しています。"), each a whole number
// (blanks around it and leading zeros allowed), the draw number from 1 up to
// kMaxDrawNumber, every number in the game's
// range, and the LOTO numbers of one draw, bonus numbers included, all
// different. The message names the box.
CheckedDraw checkDraw(int game, const QStringList& texts);

// The draw number in a game's draw-number box, read as a store and a
// delete read it: a whole number (blanks around it and leading zeros
// allowed) from 1 up to `largest` (kMaxDrawNumber for a store,
// kMaxTableDrawNumber for a delete); false with the reason for the user,
// which names the game and the box ("データが不足しています。" for an empty
// box) and, for a number too large, the largest allowed.
bool checkDrawNumber(int game, const QString& text, qint64* drawNumber, QString* error,
                     qint64 largest = kMaxDrawNumber);

// Why a write to the draw database failed, as a sentence for the user: the
// reason in Japanese, or that the file was replaced (renamed over) since
// the connection opened it.
QString writeFailure(const Database& db);

// Replaces the stored draw with that number by `values` (delete, then
// insert, in one transaction): false, with the stored draw as it was and the
// reason in `error`, when either fails.
bool storeDraw(Database& db, int game, qint64 drawNumber, const std::vector<int>& values, QString* error);
// Deletes the stored draw with that number; deleting a draw that is not
// stored succeeds with `deleted` false. A write refused because the file
// was replaced since the connection opened it says so.
bool deleteDraw(Database& db, int game, qint64 drawNumber, bool* deleted, QString* error);

}  // namespace drawentry
