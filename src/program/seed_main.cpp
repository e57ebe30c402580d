// lumarix-seed CSV_DIR DB_PATH: builds the sample draw database.
#include <QCoreApplication>
#include <cstdio>

#include "base/sample_db.h"

// Passes both paths to createSampleDatabase and reports through the exit status: 0 when built, 1
// when building failed, 2 for a wrong argument count.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The program name counts as args[0], so two paths give a size of 3.
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: lumarix-seed CSV_DIR DB_PATH\n");
    return 2;
  }
  QString error;
  if (!createSampleDatabase(args[1], args[2], &error)) {
    std::fprintf(stderr, "lumarix-seed: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
