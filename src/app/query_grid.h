#pragma once

#include "base/database.h"
#include "platform/flexgrid.h"

// Runs `sql` on `db` and binds its result to `grid` while it is read (the
// grid's DataSource), with room for `reserveCols` columns in all (picture
// columns the grid adds behind the fields later). False, the grid as it was
// and the reason in db.lastError(), when the statement fails; `records` gets
// the count of records bound.
bool bindQuery(FlexGrid* grid, Database& db, const QString& sql, int reserveCols = 0,
               int* records = nullptr);
