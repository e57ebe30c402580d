#pragma once

// For tests that print on the private CUPS server of the "cups" test
// fixture (tests/cups/cups-test-server) and change the default printer.

#include <QString>
#include <QtTest>

#include "platform/printers.h"

namespace testsupport {

inline bool privateCupsRunning() { return !qEnvironmentVariableIsEmpty("LUMARIX_CUPS_DIR"); }

// Why a test that needs the private server cannot run: the reason the
// server could not start (cups-test-server passes it in
// LUMARIX_CUPS_UNAVAILABLE, e.g. for a user who is not root), else that the
// test was started outside ctest.
inline QString privateCupsSkipReason() {
  const QString why = qEnvironmentVariable("LUMARIX_CUPS_UNAVAILABLE");
  return why.isEmpty() ? QStringLiteral("needs the private CUPS server: run through ctest (fixture \"cups\")")
                       : QStringLiteral("needs the private CUPS server, which did not start: ") + why;
}

// The default printer as the test found it, put back when the test is done
// with it; LPDEST and PRINTER, which would override the default, unset.
class DefaultPrinterKept {
 public:
  DefaultPrinterKept() {
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    original_ = printers::defaultPrinter();
  }
  ~DefaultPrinterKept() {
    if (!original_.isEmpty()) printers::setDefaultPrinter(original_);
  }
  DefaultPrinterKept(const DefaultPrinterKept&) = delete;
  DefaultPrinterKept& operator=(const DefaultPrinterKept&) = delete;

 private:
  QString original_;
};

}  // namespace testsupport

// Skips the test function (initTestCase: the whole test) without the server.
#define SKIP_WITHOUT_PRIVATE_CUPS()                                                                  \
  do {                                                                                               \
    if (!testsupport::privateCupsRunning()) QSKIP(qPrintable(testsupport::privateCupsSkipReason())); \
  } while (false)
