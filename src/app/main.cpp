#include <QApplication>
#include <QPointer>

#include "app/frm_splash.h"
#include "app/quorv_bas.h"
#include "app/windows.h"
#include "main_window/frm_main.h"
#include "platform/ui_font.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumarix"));
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));
  QApplication::setFont(uiFont(9));
  QApplication::setQuitOnLastWindowClosed(false);

  // Every window of the program, each loaded on its first use.
  windows::provide<frmMAIN>();

  // The start-up window's load shows it and loads the main window; when the
  // draw database cannot be opened the main window has said so and we end.
  bool started = false;
  MainWindowHooks hooks{[&started] {
                          frmMAIN* w = windows::load<frmMAIN>();
                          return started = w && w->started();
                        },
                        [] { windows::show(Window::Main); }};
  QPointer<frmSplash> splash = new frmSplash(hooks);
  splash->load();
  if (!started) {
    if (splash) splash->unload();
    DB_CONN.close();
    return 1;
  }
  const int rc = app.exec();
  DB_CONN.close();
  return rc;
}
