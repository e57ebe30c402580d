/*
 * Lists the CUPS print queues and reads or changes which one is the default. Each call fetches a
 * fresh list through Dests, which reaches libcups by the function table that cups() fills once. If
 * loading fails, the table stays empty, the list has no entries and setting a default returns
 * false.
 */
#include "platform/printers.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QLibrary>

namespace printers {
namespace {

// libcups is loaded when the printers are first asked for, not with the
// program: it brings TLS, Kerberos and service discovery along, which the
// program's start has no use for. Without it there are no printers.
struct CupsCalls {
  decltype(&cupsGetDests2) getDests = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsGetOption) getOption = nullptr;
  decltype(&cupsSetDests2) setDests = nullptr;
  bool ok() const { return getDests && freeDests && getOption && setDests; }
};

const CupsCalls& cups() {
  static const CupsCalls calls = [] {
    CupsCalls c;
    // QLibrary's destructor does not unload the library, so the resolved pointers outlive lib.
    QLibrary lib(QStringLiteral("cups"), 2);
    if (!lib.load()) return c;
    c.getDests = reinterpret_cast<decltype(c.getDests)>(lib.resolve("cupsGetDests2"));
    c.freeDests = reinterpret_cast<decltype(c.freeDests)>(lib.resolve("cupsFreeDests"));
    c.getOption = reinterpret_cast<decltype(c.getOption)>(lib.resolve("cupsGetOption"));
    c.setDests = reinterpret_cast<decltype(c.setDests)>(lib.resolve("cupsSetDests2"));
    // One missing symbol empties the whole table, so a single ok() covers all four pointers.
    return c.ok() ? c : CupsCalls{};
  }();
  return calls;
}

// The destinations of cupsGetDests2, freed when it goes out of scope.
class Dests {
 public:
  Dests() {
    if (cups().ok()) count_ = cups().getDests(CUPS_HTTP_DEFAULT, &dests_);
  }
  ~Dests() {
    if (dests_) cups().freeDests(count_, dests_);
  }
  // A copy would free the same array twice.
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;

  int count() const { return dests_ ? count_ : 0; }
  cups_dest_t& operator[](int i) { return dests_[i]; }
  cups_dest_t* data() { return dests_; }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

QString option(const cups_dest_t& d, const char* name) {
  // An absent option gives a null pointer, which fromUtf8 turns into a null QString.
  return QString::fromUtf8(cups().getOption(name, d.num_options, d.options));
}

}  // namespace

QList<PrinterInfo> list() {
  QList<PrinterInfo> out;
  Dests dests;
  for (int i = 0; i < dests.count(); ++i) {
    const cups_dest_t& d = dests[i];
    if (d.instance) continue;
    PrinterInfo p;
    p.deviceName = QString::fromUtf8(d.name);
    p.driverName = option(d, "printer-make-and-model");
    p.port = option(d, "device-uri");
    p.isDefault = d.is_default != 0;
    out << p;
  }
  return out;
}

QString defaultPrinter() {
  for (const PrinterInfo& p : list())
    if (p.isDefault) return p.deviceName;
  return QString();
}

bool setDefaultPrinter(const QString& deviceName) {
  if (deviceName.isEmpty()) return false;
  const QByteArray name = deviceName.toUtf8();
  Dests dests;
  int found = -1;
  for (int i = 0; i < dests.count() && found < 0; ++i)
    if (!dests[i].instance && name == dests[i].name) found = i;
  if (found < 0) return false;
  // Instances are cleared too, leaving one default: with four entries and found = 2, the flags
  // become 0, 0, 1, 0.
  for (int i = 0; i < dests.count(); ++i) dests[i].is_default = (i == found);
  // A found entry proves the table loaded, so setDests is not null here.
  return cups().setDests(CUPS_HTTP_DEFAULT, dests.count(), dests.data()) == 0;
}

}  // namespace printers
