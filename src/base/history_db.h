#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "base/database.h"

// The history database "Tessaly_h.db" beside the draw database: the tickets
// of saved purchase lists (HISTRY, one ticket a row) and the saved
// chosen-number lists (HISTRY2, one list a row). Both tables have the
// columns 回数 (the draw the row was saved for), 予想番号 (the ticket or list
// as "n,n,n"), 種類 (the game's BALL_CNT), 日付 (the moment of saving) and a
// fifth integer that nothing reads. Rows are told apart by 回数 and 予想番号:
// a save replaces the row with the same pair.
namespace history {

struct SavedRow {
  int draw = 0;
  QString text;
  int game = 0;
  QString date;
};

// Opens the history database (drawdb::historyDatabasePath()) on `db`,
// creating the file and the tables HISTRY and HISTRY2 when missing, with the
// busy timeout our Database sets. False with the reason in *error.
bool open(Database& db, QString* error);
// The same on another file (tests, tools).
bool openFile(Database& db, const QString& path, QString* error);

// The stored form of a moment: "yyyy-MM-dd HH:mm:ss". readDate also reads
// the older local forms ("2024/05/12 13:45:07", "2024/5/12", ...) and gives
// an invalid QDateTime for a text that is no date; shownDate gives
// "M月 d日" (the month's name as the Japanese locale writes it, a blank, the
// day, 日), or the stored text itself when it is no date.
QString dateText(const QDateTime& t);
QDateTime readDate(const QString& stored);
QString shownDate(const QString& stored);


// Saves every ticket text (empty ones skipped) for `draw` of `game` in one
// transaction: per ticket, the HISTRY row with that 回数 and 予想番号 is
// replaced by (draw, text, game, dateText(now), 0). On any failure nothing
// is kept and the answer is false with the reason.
bool saveTickets(Database& db, int draw, int game, const QStringList& tickets, const QDateTime& now,
                 QString* error);
// Saves one chosen-number list into HISTRY2 the same way; the row it
// replaces must be of the same game too.
bool saveChosen(Database& db, int draw, int game, const QString& list, const QDateTime& now, QString* error);

// HISTRY rows of `game`, highest draw first (rows of one draw as stored).
bool listTickets(Database& db, int game, std::vector<SavedRow>* rows, QString* error);
// HISTRY2 rows of `game`, the greatest 日付 first, then the highest draw.
bool listChosen(Database& db, int game, std::vector<SavedRow>* rows, QString* error);

// Deletes the HISTRY rows of that draw and text (of any game: the entry
// counts keep the games apart).
bool deleteTicket(Database& db, int draw, const QString& text, QString* error);
// Deletes the HISTRY2 rows of that game, draw and text.
bool deleteChosen(Database& db, int game, int draw, const QString& text, QString* error);

}  // namespace history
