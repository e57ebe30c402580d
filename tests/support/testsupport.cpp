#include "testsupport.h"

#include "app/sample_db.h"

namespace testsupport {
QString drawsDir() { return QStringLiteral(LUMARIX_DRAWS_DIR); }

bool buildSampleDatabase(const QString& path) {
  QString error;
  return createSampleDatabase(drawsDir(), path, &error);
}
}  // namespace testsupport
