// Binding of records to the grid: setDataSource with a whole table, and
// GridBinding, which takes a table in record by record while it is read (on
// another thread, say) and hands the rows to the grid at once.

#include <algorithm>

#include "platform/flexgrid.h"
#include "platform/flexgrid_impl.h"

// Runs the whole table through a GridBinding made for this grid. A table without fields counts as
// zero records, so the grid is left with just its fixed rows.
void FlexGrid::setDataSource(GridTable table) {
  GridBinding binding(this, table.fields);
  const int nf = int(table.fields.size());
  // Record i starts at i * nf, so with 3 fields record 2 starts at values[6]. add() moves the
  // texts out, which is fine because the table was passed by value.
  for (int i = 0; i < table.records(); ++i) binding.add(table.values.data() + size_t(i) * size_t(nf));
  binding.finish();
}

void FlexGrid::takeBoundRows(std::vector<FlexRow>&& rows, int cols) {
  // The fixed columns in front of the fields keep what they held.
  const int fc = impl_->fixedCols;
  std::vector<FlexRow>& old = model_->rowsForWrite();
  // Must run before takeRows replaces the old rows. Rows beyond the old count keep empty fixed
  // cells.
  for (size_t r = 0; r < rows.size() && r < old.size(); ++r)
    for (int c = 0; c < fc && c < int(old[r].cells.size()) && c < int(rows[r].cells.size()); ++c)
      rows[r].cells[size_t(c)] = std::move(old[r].cells[size_t(c)]);
  // Read while the old rows are still in place, since report() compares it with the new top row.
  const int oldTop = impl_->layout().effTop;
  model_->takeRows(std::move(rows), cols);
  impl_->numbersChanged(-1);
  // The noted picture rows belong to the replaced rows, so the next releaseFarRows() scans afresh.
  impl_->pictureRowsExact = false;
  // Sizes the settings by the model's column count, so it has to follow takeRows.
  impl_->resizeColumnSettings();
  impl_->storedTop = impl_->rowBase();
  // Also invalidates the layout, so report() works from the new rows.
  impl_->scheduleSync();
  impl_->report(oldTop);
}

// ---------------------------------------------------------------- GridBinding

GridBinding::GridBinding(FlexGrid* grid, const QStringList& fields, int reserveCols)
    : GridBinding(grid->fixedRows(), grid->fixedCols(), fields, reserveCols) {
  grid_ = grid;
}

GridBinding::GridBinding(int fixedRows, int fixedCols, const QStringList& fields, int reserveCols)
    : fixedRows_(fixedRows),
      fields_(int(fields.size())),
      firstField_(fixedCols),
      cols_(int(fields.size()) + fixedCols),
      capacity_(std::max(cols_, reserveCols)) {
  const int fr = fixedRows;
  rows_.resize(size_t(fr));
  for (FlexRow& row : rows_) newCells(row);
  // With several fixed rows the last one gets the names; with none they are dropped.
  if (fr > 0)
    for (int f = 0; f < fields_; ++f) rows_[size_t(fr - 1)].cells[size_t(firstField_ + f)].text = fields[f];
}

GridBinding::~GridBinding() = default;

void GridBinding::newCells(FlexRow& row) const {
  // Reserving first lets columns be added up to capacity_ without moving the cells: 5 fields, 1
  // fixed column and reserveCols 10 give 6 cells with room for 10.
  row.cells.reserve(size_t(capacity_));
  row.cells.resize(size_t(cols_));
}

// `values` must point to at least fields_ strings.
void GridBinding::add(QString* values) {
  FlexRow& row = rows_.emplace_back();
  newCells(row);
  for (int f = 0; f < fields_; ++f) row.cells[size_t(firstField_ + f)].text = std::move(values[f]);
}


void GridBinding::copyRecords(FlexGrid* to, const FlexGrid* from, int reserveCols) {
  const FlexGridModel& src = *from->model_;
  const int first = from->fixedCols(), fr = from->fixedRows();
  const int fields = std::max(0, src.gridCols() - first);
  QStringList names;
  for (int f = 0; f < fields; ++f) names << (fr > 0 ? src.text(fr - 1, first + f) : QString());
  GridBinding b(to, names, reserveCols);
  b.rows_.reserve(b.rows_.size() + size_t(std::max(0, src.gridRows() - fr)));
  for (int r = fr; r < src.gridRows(); ++r) {
    FlexRow& row = b.rows_.emplace_back();
    b.newCells(row);
    const std::vector<FlexCell>& cells = src.row(r).cells;
    for (int f = 0; f < fields; ++f) row.cells[size_t(b.firstField_ + f)].text = cells[size_t(first + f)].text;
  }
  b.finish();
}

void GridBinding::finish() {
  // A binding without a grid stays unfinished here, so finishOn() can still hand it over.
  if (!grid_ || done_) return;
  done_ = true;
  grid_->takeBoundRows(std::move(rows_), cols_);
  grid_ = nullptr;
}

bool GridBinding::finishOn(FlexGrid* grid) {
  // The texts already sit behind firstField_ columns and fixedRows_ rows, so another shape would
  // misplace them.
  if (done_ || (grid_ && grid_ != grid) || grid->fixedRows() != fixedRows_ || grid->fixedCols() != firstField_)
    return false;
  grid_ = grid;
  finish();
  return true;
}

std::unique_ptr<GridBinding> GridBinding::copy(int reserveCols) const {
  // Built without names; the counts are set afterwards, and the loop copies the header texts along
  // with the records.
  auto b = std::make_unique<GridBinding>(fixedRows_, firstField_, QStringList(), reserveCols);
  b->fields_ = fields_;
  b->cols_ = cols_;
  b->capacity_ = std::max(cols_, reserveCols);
  b->rows_.resize(rows_.size());
  for (size_t r = 0; r < rows_.size(); ++r) {
    FlexRow& row = b->rows_[r];
    b->newCells(row);
    for (int c = 0; c < cols_; ++c) row.cells[size_t(c)].text = rows_[r].cells[size_t(c)].text;
  }
  return b;
}
