#include "base/profile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace profile {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimBlanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// The lines of the file without their line ends; lineEnd gets the file's
// line-end style and endsWithBreak whether the last line was terminated.
struct Lines {
  QStringList lines;
  QString lineEnd = QStringLiteral("\n");
  bool endsWithBreak = true;
};

Lines splitLines(const QByteArray& bytes) {
  Lines out;
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  if (text.contains(u"\r\n")) out.lineEnd = QStringLiteral("\r\n");
  if (text.isEmpty()) return out;
  out.endsWithBreak = text.endsWith(u'\n');
  out.lines = text.split(u'\n');
  if (out.endsWithBreak) out.lines.removeLast();
  for (QString& l : out.lines)
    if (l.endsWith(u'\r')) l.chop(1);
  return out;
}

// The name of a "[name]" line, or a null view when the line is no section.
QStringView sectionName(QStringView line) {
  QStringView t = trimBlanks(line);
  if (!t.startsWith(u'[')) return {};
  const qsizetype close = t.indexOf(u']');
  if (close < 0) return {};
  return trimBlanks(t.mid(1, close - 1));
}

// Splits a "key=value" line; false for lines without '=' and comment lines.
bool splitKey(QStringView line, QStringView* key, QStringView* value) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return false;
  QStringView k = trimBlanks(line.left(eq));
  if (k.startsWith(u';')) return false;
  *key = k;
  *value = trimBlanks(line.mid(eq + 1));
  return true;
}

bool sameName(QStringView a, QStringView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString cutToBytes(QStringView value, int maxBytes) {
  const qsizetype zero = value.indexOf(QChar(0));
  if (zero >= 0) value = value.left(zero);
  QByteArray utf8 = value.toUtf8();
  if (utf8.size() <= maxBytes) return value.toString();
  qsizetype n = maxBytes;
  // Step back over continuation bytes so that no character is split.
  while (n > 0 && (uchar(utf8[n]) & 0xC0) == 0x80) --n;
  return QString::fromUtf8(utf8.left(n));
}

bool storable(const QString& section, const QString& key, const QString& value) {
  auto hasBreak = [](const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); };
  const QString k = trimBlanks(key).toString();
  if (k.isEmpty() || k.contains(u'=') || k.startsWith(u';')) return false;
  if (hasBreak(section) || hasBreak(key) || hasBreak(value)) return false;
  if (section.contains(u']')) return false;
  return true;
}

}  // namespace

QString getString(const QString& file, const QString& section, const QString& key) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const Lines lines = splitLines(f.readAll());
  const QStringView wantSection = trimBlanks(section);
  const QStringView wantKey = trimBlanks(key);
  bool inSection = false;
  for (const QString& line : lines.lines) {
    const QStringView name = sectionName(line);
    if (!name.isNull()) {
      inSection = sameName(name, wantSection);
      continue;
    }
    if (!inSection) continue;
    QStringView k, v;
    if (splitKey(line, &k, &v) && sameName(k, wantKey)) return cutToBytes(v, kMaxValueBytes);
  }
  return QString();
}

bool writeString(const QString& file, const QString& section, const QString& key,
                 const QString& value) {
  if (!storable(section, key, value)) return false;
  const QString cleanSection = trimBlanks(section).toString();
  const QString cleanKey = trimBlanks(key).toString();
  const QString cleanValue = trimBlanks(value).toString();
  const QString newLine = cleanKey + u'=' + cleanValue;

  Lines lines;
  QFile in(file);
  if (in.exists()) {
    if (!in.open(QIODevice::ReadOnly)) return false;
    lines = splitLines(in.readAll());
    in.close();
  }

  // Find the first section of that name, the key in it, and the line after
  // its last non-blank line (where a new key goes).
  qsizetype sectionAt = -1, keyAt = -1, insertAt = -1;
  for (qsizetype i = 0; i < lines.lines.size(); ++i) {
    const QString& line = lines.lines[i];
    const QStringView name = sectionName(line);
    if (!name.isNull()) {
      if (sectionAt >= 0) break;
      if (sameName(name, cleanSection)) {
        sectionAt = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (sectionAt < 0) continue;
    if (!trimBlanks(line).isEmpty()) insertAt = i + 1;
    QStringView k, v;
    if (splitKey(line, &k, &v) && sameName(k, cleanKey)) {
      keyAt = i;
      break;
    }
  }

  qsizetype writtenAt;
  if (keyAt >= 0) {
    writtenAt = keyAt;
    lines.lines[keyAt] = newLine;
  } else if (sectionAt >= 0) {
    writtenAt = insertAt;
    lines.lines.insert(insertAt, newLine);
  } else {
    lines.lines << u'[' + cleanSection + u']' << newLine;
    writtenAt = lines.lines.size() - 1;
  }

  QString text = lines.lines.join(lines.lineEnd);
  // The line written always ends with a line break; an untouched last line
  // keeps its own.
  if (lines.endsWithBreak || writtenAt == lines.lines.size() - 1) text += lines.lineEnd;

  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text.toUtf8();
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace profile
