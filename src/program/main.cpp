#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

#include "app/faces.h"
#include "app/frm_splash.h"
#include "app/startup_read.h"
#include "app/quorv_bas.h"
#include "analysis/frm_analize.h"
#include "app/windows.h"
#include "draw_entry/frm_input.h"
#include "history/frm_histry.h"
#include "interval/frm_forecast.h"
#include "main_window/frm_main.h"
#include "markcard/frm_print.h"
#include "platform/qt_translations.h"
#include "platform/ui_font.h"

namespace {
const char kNoDisplay[] =
    "lumarix: there is no display to open the windows on (DISPLAY is not set or cannot be "
    "reached); start Lumarix in a desktop session or under xvfb-run\n";

// While the application connects to the display, Qt's complaints are held
// back: when the connection fails, Qt ends the process with a misleading
// text about plugins, and the one line above is said instead.
QStringList g_heldBack;
void whileConnecting(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtFatalMsg) {
    std::fputs(kNoDisplay, stderr);
    std::fflush(stderr);
    takeStartupRead(QString());  // the start-up thread ends before the process does
    ::_exit(1);
  }
  g_heldBack << msg;
}

bool displayNamed() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}  // namespace

int main(int argc, char** argv) {
  // The draw lists hold some hundred thousand cells, read at start-up in
  // big blocks: keep freed blocks in the process for the next read instead
  // of handing each back to the system and faulting fresh pages in.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  if (!displayNamed()) {
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  // The draw database is opened and read on a worker while the application
  // connects to the display; the main window's load takes what it read.
  startStartupRead();
  const QtMessageHandler normal = qInstallMessageHandler(whileConnecting);
  QApplication app(argc, argv);
  qInstallMessageHandler(normal);
  for (const QString& msg : g_heldBack) std::fprintf(stderr, "%s\n", qPrintable(msg));
  QApplication::setApplicationName(QStringLiteral("Lumarix"));
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));
  QApplication::setFont(uiFont(9));
  QApplication::setWindowIcon(programIcon());
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own texts (a text box's menu, the print preview and dialog) in
  // Japanese where the system has them; English otherwise.
  installQtTranslations();

  // Every window of the program, each loaded on its first use.
  windows::provide<frmMAIN>();
  windows::provide<frmANALIZE>();
  windows::provide<frmFORECAST>();
  windows::provideIntervalGame(&frmFORECAST::selectGame);
  windows::provide<frmPRINT>();
  windows::provide<frmHISTRY>();
  windows::provide<frmINPUT>();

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
    takeStartupRead(QString());  // a read the load did not take ends with its connection
    DB_CONN.close();
    return 1;
  }
  const int rc = app.exec();
  DB_CONN.close();
  return rc;
}
