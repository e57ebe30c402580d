#pragma once

#include <QString>

// Builds a draw database at dbPath from the draw CSV files in csvDir
// (loto7.csv, loto6.csv, miniloto.csv, numbers4.csv, numbers3.csv). Each file
// starts with its header line (draw,date,n1..,b1.. or draw,date,d1..; any
// letter case), then one draw,date,numbers... line per draw, at least one.
// Lines end in LF, CRLF or CR; blank lines and a UTF-8 byte order mark are
// allowed. On failure the error names the file and line.
// Refuses to overwrite an existing file. The database is built under a fresh
// name beside dbPath and appears under dbPath only when it is complete; no
// other file is touched.
bool createSampleDatabase(const QString& csvDir, const QString& dbPath, QString* error);

// Creates a new, empty draw database file with the five game tables.
// Refuses to overwrite an existing file.
bool createEmptyDrawDatabase(const QString& dbPath, QString* error);
