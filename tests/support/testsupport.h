#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace testsupport {
// Folder with the shipped draw CSV files.
QString drawsDir();
// Builds the full sample draw database into `path` from the shipped CSV files.
bool buildSampleDatabase(const QString& path);
// Builds a small draw database: per game index, its rows (draw number first,
// then the numbers as stored). Games not given get an empty table.
bool makeDrawDatabase(const QString& path, const QMap<int, QList<QList<int>>>& rows);
}  // namespace testsupport
