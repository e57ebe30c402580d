#include "app/query_grid.h"

#include <cmath>

#include "base/numbers.h"

namespace {
QString valueText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return numbers::numberText(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
      return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return numbers::numberText(qint64(d));
      return QString::number(d, 'g', 15);
    }
    case QMetaType::QByteArray:
      return QString::fromUtf8(v.toByteArray());
    default:
      return v.toString();
  }
}
}  // namespace

GridTable gridTable(const QueryResult& result) {
  GridTable t;
  t.fields = result.fields;
  t.records.reserve(result.rows.size());
  for (const std::vector<QVariant>& row : result.rows) {
    std::vector<QString> texts;
    texts.reserve(row.size());
    for (const QVariant& v : row) texts.push_back(valueText(v));
    t.records.push_back(std::move(texts));
  }
  return t;
}

