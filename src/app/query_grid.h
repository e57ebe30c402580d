#pragma once

#include "base/database.h"
#include "platform/flexgrid.h"

// A query result as the texts a grid binds: integers in decimal, other
// numbers as short as they read, texts as they are, NULL as "".
GridTable gridTable(const QueryResult& result);

