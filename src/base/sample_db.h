#pragma once

#include <QString>

// Builds a draw database at dbPath from the draw CSV files in csvDir
// (loto7.csv, loto6.csv, miniloto.csv, numbers4.csv, numbers3.csv: a header
// line, then draw,date,numbers...). Refuses to overwrite an existing file.
// The file appears only when it is complete.
bool createSampleDatabase(const QString& csvDir, const QString& dbPath, QString* error);

// Creates a new, empty draw database file with the five game tables.
// Refuses to overwrite an existing file.
bool createEmptyDrawDatabase(const QString& dbPath, QString* error);
