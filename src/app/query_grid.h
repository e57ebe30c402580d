#pragma once

#include "base/database.h"
#include "platform/flexgrid.h"

// A result read as texts, as the table a grid binds.
inline GridTable gridTable(TextResult&& result) {
  return {std::move(result.fields), std::move(result.values)};
}
