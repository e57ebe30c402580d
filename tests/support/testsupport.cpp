#include "testsupport.h"

#include "base/database.h"
#include "base/games.h"
#include "base/sample_db.h"

namespace testsupport {
QString drawsDir() { return QStringLiteral(LUMARIX_DRAWS_DIR); }

bool buildSampleDatabase(const QString& path) {
  QString error;
  return createSampleDatabase(drawsDir(), path, &error);
}

bool makeDrawDatabase(const QString& path, const QMap<int, QList<QList<int>>>& rows) {
  if (!createEmptyDrawDatabase(path, nullptr)) return false;
  Database db;
  if (!db.open(path)) return false;
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    const GameInfo& g = gameByIndex(it.key());
    for (const QList<int>& row : it.value()) {
      QStringList marks;
      QVariantList values;
      for (int v : row) {
        marks << QStringLiteral("?");
        values << v;
      }
      if (!db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(g.table, marks.join(',')), values))
        return false;
    }
  }
  return true;
}
}  // namespace testsupport
