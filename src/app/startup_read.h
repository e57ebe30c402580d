#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "platform/flexgrid.h"

// The records of one game's table, read ahead and bound apart for the grids
// of the main window (one fixed row and column each): the hidden table and
// the game's list.
struct ReadAhead {
  bool ok = false;
  QString error;  // the connection's reason when the statement failed
  std::unique_ptr<GridBinding> table, list;
};

// The draw database opened on DB_CONN and its five tables read (as the main
// window's load reads them) on a worker thread while the application starts.
struct StartupRead {
  QString path;
  bool opened = false;
  QString openError;
  std::array<QString, 5> problems;  // drawdb::tableProblems
  std::array<ReadAhead, 5> tables;  // drawdb::allDrawsStatement of each game without a problem
};

// Starts the read; DB_CONN belongs to the worker until takeStartupRead().
void startStartupRead();
// Waits for the read started before and hands it over with DB_CONN; nullptr
// when none was started or it read another file than `path`.
std::unique_ptr<StartupRead> takeStartupRead(const QString& path);
