/*
 * Reads the number at the start of a text and writes whole numbers as text, plain or grouped.
 * Small plain numbers come from a constant table built at compile time, so nothing here changes at
 * run time.
 */
#include "base/numbers.h"

#include <QByteArray>

namespace numbers {

double leadingNumber(QStringView s) {
  QByteArray num;
  qsizetype i = 0;
  const qsizetype n = s.size();
  auto digit = [&](qsizetype k) { return k < n && s[k].unicode() >= '0' && s[k].unicode() <= '9'; };
  while (i < n && (s[i] == u' ' || s[i] == u'\t')) ++i;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) num += char(s[i++].unicode());
  bool digits = false;
  while (digit(i)) {
    num += char(s[i++].unicode());
    digits = true;
  }
  if (i < n && s[i] == u'.') {
    num += '.';
    ++i;
    while (digit(i)) {
      num += char(s[i++].unicode());
      digits = true;
    }
  }
  // A lone sign or point is no number.
  if (!digits) return 0;
  if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
    qsizetype j = i + 1;
    QByteArray exp = "e";
    if (j < n && (s[j] == u'+' || s[j] == u'-')) exp += char(s[j++].unicode());
    bool expDigits = false;
    while (digit(j)) {
      exp += char(s[j++].unicode());
      expDigits = true;
    }
    if (expDigits) num += exp;
  }
  bool ok = false;
  const double v = num.toDouble(&ok);
  // A value too large for a double, such as "1e999", also ends as 0.
  return ok ? v : 0;
}

namespace {
// The decimal texts of 0 .. 9999, laid down when the program is built: a
// QString over them owns no memory and is copied without counting.
constexpr int kShared = 10000;
struct Decimals {
  char16_t text[kShared][4] = {};
  qint8 length[kShared] = {};
};
constexpr Decimals makeDecimals() {
  Decimals d;
  for (int v = 0; v < kShared; ++v) {
    char16_t buf[4] = {};
    int n = 0;
    int rest = v;
    do {
      buf[n++] = char16_t(u'0' + rest % 10);
      rest /= 10;
    } while (rest > 0);
    // The digits were collected last first, so they are turned round here.
    for (int i = 0; i < n; ++i) d.text[v][i] = buf[n - 1 - i];
    d.length[v] = qint8(n);
  }
  return d;
}
constexpr Decimals kDecimals = makeDecimals();
}  // namespace

QString numberText(qint64 v) {
  if (v < 0 || v >= kShared) return QString::number(v);
  // Refers to the table without copying; the table lives as long as the program, and four-digit
  // texts have no terminator.
  return QString::fromRawData(reinterpret_cast<const QChar*>(kDecimals.text[v]), kDecimals.length[v]);
}

QString groupedCount(qint64 n) {
  if (n == 0) return QString();
  QString digits = QString::number(n < 0 ? -n : n);
  // Works from the right so earlier positions stay valid: 1234567 becomes 1234,567, then
  // 1,234,567.
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
  return n < 0 ? QLatin1Char('-') + digits : digits;
}

}  // namespace numbers
