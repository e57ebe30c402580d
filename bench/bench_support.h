#pragma once

// What the window benchmarks share: the full sample database in a folder of
// its own (APPDATA points there) and closing the main window between runs.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/quorv_bas.h"
#include "base/sample_db.h"
#include "main_window/frm_main.h"

namespace benchsupport {

inline void prepareData() {
  static QTemporaryDir dir;
  static bool ready = false;
  if (ready) return;
  qputenv("APPDATA", dir.path().toUtf8());
  qputenv("LUMARIX_TEST", "1");  // message boxes answer without a dialog
  QDir().mkpath(dir.filePath("Quorvane/Lumarix/data"));
  QString error;
  if (!createSampleDatabase(QStringLiteral(LUMARIX_DRAWS_DIR),
                            dir.filePath("Quorvane/Lumarix/data/Tessaly.db"), &error))
    qFatal("cannot build the sample database: %s", qPrintable(error));
  setSettingsFilePath(dir.filePath("_Lumarix.ini"));
  windows::provide<frmMAIN>();
  ready = true;
}

inline void closeMain() {
  if (mainWindowLoaded()) mainWindow()->unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace benchsupport
