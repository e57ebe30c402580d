/*
 * Turns the texts of the entry window's boxes into a checked draw, and stores or deletes draws in
 * a game's table. A box index is ten times the game plus the column's place, a numbering that
 * boxesOf(), gameOfBox() and boxName() share. checkDraw() hands the first text to
 * checkDrawNumber() and the others to checkNumber(), and its result is what storeDraw() takes.
 * storeDraw() itself looks only at the count of values, so ranges and repeats have to be checked
 * before it is called.
 */
#include "base/draw_entry.h"

#include <QRegularExpression>
#include <climits>

#include "base/draw_database.h"
#include "base/games.h"

namespace drawentry {
namespace {

QString gameName(int game) { return QString::fromLatin1(gameByIndex(game).name); }

QString tooLarge(int game, qint64 largest) {
  return QStringLiteral("%1の回数が大きすぎます。%2以下の数字を入力して下さい。").arg(gameName(game)).arg(largest);
}

// The whole number a box text spells ("05" is 5, " 12 " is 12); false for
// anything else. A number too long for 64 bits comes back as LLONG_MAX.
bool wholeNumber(const QString& text, qint64* value) {
  // Only digits with blanks around them match, so "-5", "+5" and "3.5" are refused.
  static const QRegularExpression kWhole(QStringLiteral("^\\s*([0-9]+)\\s*$"));
  const QRegularExpressionMatch m = kWhole.match(text);
  if (!m.hasMatch()) return false;
  bool ok = false;
  // The pattern has already ensured digits, so the conversion can fail only by overflow. LLONG_MAX
  // then lets the range checks report a number too large rather than text that is no number.
  const qint64 v = m.captured(1).toLongLong(&ok);
  *value = ok ? v : LLONG_MAX;
  return true;
}

}  // namespace

// A replaced file is asked about first because its remedy is a restart, which the general sentence
// would not tell. Call this straight after the failure, since it reads the connection's last
// error.
QString writeFailure(const Database& db) {
  if (drawdb::wasReplaced(db))
    return QStringLiteral("当選番号データベースのファイルは、Lumarixが開いた後に別のファイルで置き換えられました。"
                          "Lumarixを終了して起動し直して下さい。");
  return QStringLiteral("当選番号データベースに書き込めません%1。")
      .arg(Database::inParentheses(drawdb::readFailure(db)));
}

NumberCheck checkNumber(int game, const std::vector<int>& earlier, qint64 v, int* same) {
  const GameInfo& g = gameByIndex(game);
  // Clamped before the cast to int, which could otherwise wrap a huge value into the range:
  // 4294967301 would turn into 5.
  if (!g.holds(int(std::clamp<qint64>(v, INT_MIN, INT_MAX)))) return NumberCheck::OutOfRange;
  // The digits of a Numbers draw may repeat, so only the other games are searched. `same` is a
  // place in `earlier`, not a box index.
  if (!g.isNumbers)
    for (size_t j = 0; j < earlier.size(); ++j)
      if (earlier[j] == v) {
        if (same) *same = int(j);
        return NumberCheck::Repeated;
      }
  return NumberCheck::Fits;
}

// Game 4 has four columns and gets 40 to 43. An unknown game gets an empty list, which checkDraw()
// reports as missing data.
std::vector<int> boxesOf(int game) {
  std::vector<int> boxes;
  if (game < 0 || game > 4) return boxes;
  for (int k = 0; k < gameByIndex(game).columnCount(); ++k) boxes.push_back(10 * game + k);
  return boxes;
}

std::vector<int> allBoxes() {
  std::vector<int> all;
  for (int g = 0; g < 5; ++g)
    for (int b : boxesOf(g)) all.push_back(b);
  return all;
}

// The tens give the game and the units the column, so the gaps between games are no boxes: 43
// belongs to game 4, while 44 gives -1. The bound of 49 keeps the game index within 0 to 4.
int gameOfBox(int box) {
  if (box < 0 || box > 49) return -1;
  const int g = box / 10;
  return box % 10 < gameByIndex(g).columnCount() ? g : -1;
}

bool isDrawNumberBox(int box) { return gameOfBox(box) >= 0 && box % 10 == 0; }

QString boxName(int box) {
  const int g = gameOfBox(box);
  if (g < 0) return {};
  const GameInfo& game = gameByIndex(g);
  const int k = box % 10;
  if (k == 0) return QStringLiteral("回数");
  if (game.isNumbers) return QStringLiteral("%1番目の数字").arg(k);
  if (k <= game.ballCnt) return QStringLiteral("本数字%1").arg(k);
  if (game.bonusCount == 1) return QStringLiteral("ボーナス数字");
  // Bonus numbers count from 1 again after the main numbers: with ballCnt 7, place 8 is bonus 1
  // and place 9 is bonus 2.
  return QStringLiteral("ボーナス数字%1").arg(k - game.ballCnt);
}

CheckedDraw checkDraw(int game, const QStringList& texts) {
  CheckedDraw out;
  const std::vector<int> boxes = boxesOf(game);
  if (boxes.empty() || texts.size() < qsizetype(boxes.size())) {
    out.error = QStringLiteral("データが不足しています。");
    return out;
  }
  // All boxes are searched for an empty one before any text is parsed, so missing data is reported
  // ahead of a wrong number in an earlier box.
  for (size_t i = 0; i < boxes.size(); ++i)
    if (texts[qsizetype(i)].isEmpty()) {
      out.error = QStringLiteral("データが不足しています。");
      return out;
    }
  const GameInfo& g = gameByIndex(game);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const QString& t = texts[qsizetype(i)];
    const QString where = QStringLiteral("%1の%2").arg(gameName(game), boxName(boxes[i]));
    qint64 v = 0;
    if (!wholeNumber(t, &v)) {
      out.error = QStringLiteral("%1「%2」は数字ではありません。").arg(where, t);
      return out;
    }
    // The draw number goes to its own field and not into `values`, so it is never compared with
    // the drawn numbers and values[j] belongs to boxes[j + 1].
    if (i == 0) {
      if (!checkDrawNumber(game, t, &out.drawNumber, &out.error)) return out;
      continue;
    }
    int same = -1;
    switch (checkNumber(game, out.values, v, &same)) {
      case NumberCheck::OutOfRange:
        out.error = QStringLiteral("%1は%2から%3までの数字を入力して下さい。").arg(where).arg(g.minNumber).arg(g.maxNumber);
        return out;
      case NumberCheck::Repeated:
        // The + 1 steps over the draw-number box: a repeat of values[0] names boxes[1], the first
        // main number.
        out.error = QStringLiteral("%1（%2）は%3と同じ数字です。").arg(where).arg(v).arg(boxName(boxes[size_t(same) + 1]));
        return out;
      case NumberCheck::Fits:
        break;
    }
    out.values.push_back(int(v));
  }
  out.ok = true;
  return out;
}

// `*drawNumber` is written only when every check has passed. Zero, "000" included, falls to the
// lower bound, and a number too long for 64 bits arrives as LLONG_MAX and falls to the upper one.
bool checkDrawNumber(int game, const QString& text, qint64* drawNumber, QString* error, qint64 largest) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (text.isEmpty()) return fail(QStringLiteral("データが不足しています。"));
  const QString where = QStringLiteral("%1の%2").arg(gameName(game), boxName(10 * game));
  qint64 v = 0;
  if (!wholeNumber(text, &v)) return fail(QStringLiteral("%1「%2」は数字ではありません。").arg(where, text));
  if (v < 1) return fail(QStringLiteral("%1は1以上の数字を入力して下さい。").arg(where));
  if (v > largest) return fail(tooLarge(game, largest));
  *drawNumber = v;
  return true;
}

bool storeDraw(Database& db, int game, qint64 drawNumber, const std::vector<int>& values, QString* error) {
  const GameInfo& g = gameByIndex(game);
  const QString t = QString::fromLatin1(g.table);
  // The INSERT below names no columns, so it needs exactly one value per column, the draw number
  // included.
  if (int(values.size()) + 1 != g.columnCount()) {
    if (error) *error = QStringLiteral("データが不足しています。");
    return false;
  }
  QVariantList params{drawNumber};
  QStringList marks{QStringLiteral("?")};
  for (int v : values) {
    params << v;
    marks << QStringLiteral("?");
  }
  Transaction tx(db);
  // The || chain stops at the first failure, so nothing is deleted without an open transaction.
  // The DELETE clears the old row first, which lets the same call add a new draw or replace a
  // stored one.
  if (!tx.begun() || !db.exec(QStringLiteral(" DELETE from %1 WHERE %1.回数 =?").arg(t), {drawNumber}) ||
      !db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(t, marks.join(',')), params)) {
    if (error) *error = writeFailure(db);
    return false;  // rolled back
  }
  if (!tx.commit()) {
    if (error)
      *error = QStringLiteral("当選番号データベースに書き込めません%1。").arg(Database::inParentheses(tx.error()));
    return false;
  }
  return true;
}

bool deleteDraw(Database& db, int game, qint64 drawNumber, bool* deleted, QString* error) {
  const QString t = QString::fromLatin1(gameByIndex(game).table);
  QueryResult r;
  // RETURNING yields a row for each one deleted, so an empty result means the draw was not stored,
  // with no separate lookup.
  if (db.query(QStringLiteral(" DELETE from %1 WHERE %1.回数 =? RETURNING 回数").arg(t), {drawNumber}, &r)) {
    if (deleted) *deleted = !r.rows.empty();
    return true;
  }
  if (error) *error = writeFailure(db);
  return false;
}

}  // namespace drawentry
