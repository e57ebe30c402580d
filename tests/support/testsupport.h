#pragma once

#include <QString>

namespace testsupport {
// Folder with the shipped draw CSV files.
QString drawsDir();
// Builds the full sample draw database into `path` (from the shipped CSV
// files); fails the calling test with QVERIFY on error.
bool buildSampleDatabase(const QString& path);
}  // namespace testsupport
