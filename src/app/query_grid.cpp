/*
 * Streams a statement's rows into a grid binding that is created only when the first row arrives.
 */
#include "app/query_grid.h"

#include <memory>

bool bindQuery(FlexGrid* grid, Database& db, const QString& sql, int reserveCols, int* records) {
  QStringList fields;
  std::unique_ptr<GridBinding> binding;
  int count = 0;
  const bool ok = db.queryText(sql, {}, &fields, [&](QString* values) {
    // Relies on the field names being filled in before the first row is delivered.
    if (!binding) binding = std::make_unique<GridBinding>(grid, fields, reserveCols);
    binding->add(values);
    ++count;
  });
  if (records) *records = ok ? count : 0;
  if (!ok) return false;
  if (!binding) binding = std::make_unique<GridBinding>(grid, fields, reserveCols);  // no records
  binding->finish();
  return true;
}
