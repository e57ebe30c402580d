#include <QApplication>

#include "app/frm_splash.h"
#include "app/quorv_bas.h"
#include "main_window/faces.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumarix"));
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));
  QApplication::setFont(uiFont(9));
  QApplication::setQuitOnLastWindowClosed(false);

  FormSlot<frmSplash> splash;
  // The start-up window's load shows it and loads the main window; when the
  // draw database cannot be opened the main window has said so and we end.
  if (!splash->mainStarted()) {
    splash->unload();
    DB_CONN.close();
    return 1;
  }
  const int rc = app.exec();
  DB_CONN.close();
  return rc;
}
