#pragma once

#include <QList>
#include <QString>

// One printer of the system's list.
struct PrinterInfo {
  QString deviceName;  // the queue name
  QString driverName;  // printer-make-and-model
  QString port;        // device-uri
  bool isDefault = false;
};

// The system's printers, through CUPS (the server named by CUPS_SERVER or the
// client configuration). Without a reachable server there are no printers.
namespace printers {

// Every queue in the system's order (instances of a queue are left out).
QList<PrinterInfo> list();

// Device name of the user's default printer; "" when there is none.
QString defaultPrinter();

// Makes deviceName (matched exactly, case-sensitive) the user's default
// printer. False when no such printer exists or the setting cannot be saved;
// the old default then stays.
bool setDefaultPrinter(const QString& deviceName);

}  // namespace printers
