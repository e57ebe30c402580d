#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "base/database.h"
#include "platform/flexgrid.h"

// The records of one game's table, read ahead and bound apart for the grids
// of the main window (one fixed row and column each): the hidden table and
// the game's list.
struct ReadAhead {
  bool ok = false;
  QString error;  // the connection's reason when the statement failed
  std::unique_ptr<GridBinding> table, list;
};

// The draw database opened and its five tables read (as the main window's
// load reads them) on a worker thread while the application starts. The
// worker opens a connection of its own and hands it over with the rows: the
// program's DB_CONN is never touched off the main thread.
struct StartupRead {
  QString path;
  Database connection;  // open when the file could be opened
  bool opened = false;
  QString openError;
  std::array<QString, 5> problems;  // drawdb::tableProblems
  std::array<ReadAhead, 5> tables;  // drawdb::allDrawsStatement of each game without a problem
};

// Starts the read.
void startStartupRead();
// Waits for the read started before and hands it over with its connection;
// nullptr when none was started or it read another file than `path`. Once
// it has returned, no start-up thread runs.
std::unique_ptr<StartupRead> takeStartupRead(const QString& path);
