#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "base/draw_rows.h"
#include "waits.h"

namespace testsupport {
// The hidden draw-table grid as the main window keeps it: row 0 the field
// names, column 0 empty, column 1 the draw number, then the numbers; row 1
// is the newest draw.
class DrawGrid : public TextMatrix {
 public:
  QList<QStringList> cells;
  int rows() const override { return int(cells.size()); }
  QString textMatrix(int r, int c) const override {
    if (r < 0 || r >= cells.size() || c < 0 || c >= cells[r].size()) return {};
    return cells[r][c];
  }
};

// Folder with the shipped draw CSV files.
QString drawsDir();
// Builds the full sample draw database into `path` from the shipped CSV files.
bool buildSampleDatabase(const QString& path);
// Builds a small draw database: per game index, its rows (draw number first,
// then the numbers as stored). Games not given get an empty table.
bool makeDrawDatabase(const QString& path, const QMap<int, QList<QList<int>>>& rows);
// Rows for makeDrawDatabase: draw 1 of every game (LOTO7 1..7 with bonus 8
// 9, LOTO6 1..6 with 7, MiniLOTO 1..5 with 6, Numbers4 1 2 3 4, Numbers3
// 1 2 3), and for each game in `own` its rows there instead.
QMap<int, QList<QList<int>>> oneDrawOfEachGame(const QMap<int, QList<QList<int>>>& own = {});
// Every draw of every game in the draw database at `path`, one text per row
// ("LOTO6,1500,5,3,..."), for comparing files by their draws, not bytes.
QStringList drawsOf(const QString& path);
}  // namespace testsupport
