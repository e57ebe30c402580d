#include "base/numbers.h"

#include <QByteArray>
#include <vector>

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
  return ok ? v : 0;
}

QString numberText(qint64 v) {
  constexpr qint64 kShared = 10000;
  if (v < 0 || v >= kShared) return QString::number(v);
  static std::vector<QString> shared(kShared);
  QString& t = shared[size_t(v)];
  if (t.isNull()) t = QString::number(v);
  return t;
}

}  // namespace numbers
