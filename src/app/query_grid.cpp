#include "app/query_grid.h"

#include <memory>

void bindReadAhead(FlexGrid* grid, ReadAhead&& read, int reserveCols, int* records) {
  GridBinding binding(grid, read.fields, reserveCols);
  const size_t n = size_t(read.fields.size());
  const size_t count = n ? read.texts.size() / n : 0;
  for (size_t r = 0; r < count; ++r) binding.add(read.texts.data() + r * n);
  binding.finish();
  read.texts.clear();
  if (records) *records = int(count);
}

bool bindQuery(FlexGrid* grid, Database& db, const QString& sql, int reserveCols, int* records) {
  QStringList fields;
  std::unique_ptr<GridBinding> binding;
  int count = 0;
  const bool ok = db.queryText(sql, {}, &fields, [&](QString* values) {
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
