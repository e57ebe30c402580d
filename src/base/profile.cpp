#include "base/profile.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace profile {
namespace {

// One line of the file as stored: its bytes without the line end, and the
// line end itself ("\n" or "\r\n"; nothing, or a lone "\r", on an
// unterminated last line).
struct Line {
  QByteArray text;
  QByteArray end;
};

constexpr QByteArrayView kBom = "\xEF\xBB\xBF";

QList<Line> splitLines(const QByteArray& bytes) {
  QList<Line> lines;
  qsizetype from = 0;
  while (from < bytes.size()) {
    const qsizetype nl = bytes.indexOf('\n', from);
    const qsizetype stop = nl < 0 ? bytes.size() : nl;
    // A carriage return just before the break (or at the very end) belongs
    // to the line end.
    const qsizetype textEnd = stop > from && bytes[stop - 1] == '\r' ? stop - 1 : stop;
    const qsizetype next = nl < 0 ? bytes.size() : nl + 1;
    lines.append({bytes.mid(from, textEnd - from), bytes.mid(textEnd, next - textEnd)});
    from = next;
  }
  return lines;
}

// The line end for lines this program writes: CRLF when the file's lines end
// in CRLF at least as often as in LF, LF otherwise (and for a new file).
QByteArray lineEndOf(const QList<Line>& lines) {
  qsizetype crlf = 0, lf = 0;
  for (const Line& l : lines) {
    if (l.end == "\r\n") ++crlf;
    else if (l.end == "\n") ++lf;
  }
  return crlf > 0 && crlf >= lf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

bool isValidUtf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString ignored = decoder.decode(bytes);
  return !decoder.hasError();
}

// Older settings files were written in the Japanese code page. Its first
// bytes 0x81-0x9F and 0xE0-0xFC start a two-byte character whose second
// byte may be an ASCII letter or '[', '\\', ']'; only walking the text one
// character at a time finds the real '=' and ']'.
bool isShiftJisLead(uchar c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isShiftJisTrail(uchar c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Where the character starting at i ends. Text that is not UTF-8 is taken
// for Shift_JIS; in UTF-8 no ASCII byte is ever part of a longer character,
// so stepping byte by byte is enough there.
qsizetype nextChar(QByteArrayView s, qsizetype i, bool shiftJis) {
  if (shiftJis && isShiftJisLead(uchar(s[i])) && i + 1 < s.size() && isShiftJisTrail(uchar(s[i + 1])))
    return i + 2;
  return i + 1;
}

qsizetype indexOfChar(QByteArrayView s, char c, bool shiftJis) {
  for (qsizetype i = 0; i < s.size(); i = nextChar(s, i, shiftJis))
    if (s[i] == c) return i;
  return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimBlanks(QByteArrayView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.sliced(b, e - b);
}

QStringView trimBlanks(QStringView s) {
  auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  qsizetype b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

QString fromShiftJis(QByteArrayView bytes) {
  QStringDecoder decoder("Shift_JIS");
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

QString decode(QByteArrayView bytes) {
  return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : fromShiftJis(bytes);
}

// A line ready for matching: its text without a leading byte-order mark, and
// whether it is to be read as Shift_JIS.
struct Parsed {
  QByteArrayView text;
  bool shiftJis = false;
};

Parsed parse(const QList<Line>& lines, qsizetype i) {
  QByteArrayView text = lines[i].text;
  if (i == 0 && text.startsWith(kBom)) text = text.sliced(kBom.size());
  return {text, !isValidUtf8(text)};
}

// The name of a "[name]" line; nothing when the line is no section.
std::optional<QString> sectionName(const Parsed& line) {
  const QByteArrayView t = trimBlanks(line.text);
  if (!t.startsWith('[')) return std::nullopt;
  const qsizetype close = indexOfChar(t, ']', line.shiftJis);
  if (close < 0) return std::nullopt;
  return decode(trimBlanks(t.sliced(1, close - 1)));
}

// Splits a "key=value" line; false for lines without '=' and comment lines.
bool splitKey(const Parsed& line, QString* key, QByteArrayView* value) {
  const qsizetype eq = indexOfChar(line.text, '=', line.shiftJis);
  if (eq < 0) return false;
  const QByteArrayView k = trimBlanks(line.text.first(eq));
  if (k.startsWith(';')) return false;
  *key = decode(k);
  *value = trimBlanks(line.text.sliced(eq + 1));
  return true;
}

bool isBlankLine(const Parsed& line) { return trimBlanks(line.text).isEmpty(); }

bool sameName(QStringView a, QStringView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The stored value as text: cut at its first zero character and to at most
// maxBytes bytes as stored, never splitting a character. UTF-8 when it is
// valid UTF-8, Shift_JIS otherwise.
QString valueText(QByteArrayView value, int maxBytes) {
  if (isValidUtf8(value)) {
    QString text = QString::fromUtf8(value);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0) text.truncate(zero);
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes) return text;
    qsizetype n = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (n > 0 && (uchar(utf8[n]) & 0xC0) == 0x80) --n;
    return QString::fromUtf8(utf8.left(n));
  }
  qsizetype n = 0;
  while (n < value.size() && value[n] != '\0') {
    const qsizetype next = nextChar(value, n, true);
    if (next > maxBytes) break;
    n = next;
  }
  return fromShiftJis(value.first(n));
}

bool storable(const QString& section, const QString& key, const QString& value) {
  auto hasBreak = [](const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); };
  const QString k = trimBlanks(key).toString();
  if (k.isEmpty() || k.contains(u'=') || k.startsWith(u';')) return false;
  if (hasBreak(section) || hasBreak(key) || hasBreak(value)) return false;
  if (section.contains(u']')) return false;
  return true;
}

// ---------------------------------------------------------------- the files as last read
//
// A settings file is read once and kept with the values it holds; it is read
// again only when its modification time or size on disk changed since (when
// another program wrote it). Writing keeps the kept copy current.

// Where the value of every key lies in the file: the first line of that key in
// any section of that name, in file order.
struct Index {
  QHash<QString, std::pair<qsizetype, qsizetype>> values;  // name -> offset, length in bytes
};

QString indexName(QStringView section, QStringView key) {
  return section.toString().toCaseFolded() + QChar(0) + key.toString().toCaseFolded();
}

struct Stamp {
  qint64 modified = 0;
  qint64 size = -1;
  bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const QString& file) {
  const QFileInfo info(file);
  if (!info.exists() || !info.isFile()) return std::nullopt;
  return Stamp{info.lastModified().toMSecsSinceEpoch(), info.size()};
}

struct Kept {
  Stamp stamp;
  QByteArray bytes;
  Index index;
};

QMutex& keptLock() {
  static QMutex m;
  return m;
}

QHash<QString, Kept>& keptFiles() {
  static QHash<QString, Kept> files;
  return files;
}

Index indexOf(const QByteArray& bytes) {
  Index index;
  const QList<Line> lines = splitLines(bytes);
  qsizetype offset = 0;
  QString section;
  bool inSection = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    const Parsed line = parse(lines, i);
    if (const std::optional<QString> name = sectionName(line)) {
      section = *name;
      inSection = true;
    } else if (inSection) {
      QString k;
      QByteArrayView v;
      if (splitKey(line, &k, &v)) {
        const QString name = indexName(trimBlanks(QStringView(section)), trimBlanks(QStringView(k)));
        if (!index.values.contains(name))
          index.values.insert(name, {offset + (v.data() - l.text.constData()), v.size()});
      }
    }
    offset += l.text.size() + l.end.size();
  }
  return index;
}

// File times advance in steps of a clock tick: a file changed again within
// the tick of its last change keeps its time. A file changed in the last two
// seconds is therefore read again next time; one that has been quiet longer
// gets a new time with any change.
constexpr qint64 kSettledMs = 2000;

void keep(const QString& file, Stamp stamp, const QByteArray& bytes) {
  QHash<QString, Kept>& files = keptFiles();
  if (!files.contains(file) && files.size() >= 8) files.clear();  // a program uses one or two
  if (QDateTime::currentMSecsSinceEpoch() - stamp.modified < kSettledMs) stamp = Stamp{};
  files.insert(file, Kept{stamp, bytes, indexOf(bytes)});
}

// The file as kept, read again when it changed on disk; nullptr when it
// cannot be read. Call with the lock held.
const Kept* current(const QString& file) {
  QHash<QString, Kept>& files = keptFiles();
  const std::optional<Stamp> stamp = stampOf(file);
  if (!stamp) {
    files.remove(file);
    return nullptr;
  }
  auto it = files.find(file);
  if (it != files.end() && it->stamp == *stamp) return &*it;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    files.remove(file);
    return nullptr;
  }
  const QByteArray bytes = f.readAll();
  f.close();
  // Changed while it was read: keep it under a stamp that reads it again.
  const std::optional<Stamp> after = stampOf(file);
  keep(file, after && *after == *stamp && bytes.size() == stamp->size ? *stamp : Stamp{}, bytes);
  return &keptFiles()[file];
}

}  // namespace

QString getString(const QString& file, const QString& section, const QString& key) {
  const QMutexLocker lock(&keptLock());
  const Kept* kept = current(file);
  if (!kept) return QString();
  const auto it = kept->index.values.constFind(indexName(trimBlanks(QStringView(section)),
                                                         trimBlanks(QStringView(key))));
  if (it == kept->index.values.cend()) return QString();
  return valueText(QByteArrayView(kept->bytes).sliced(it->first, it->second), kMaxValueBytes);
}

bool writeString(const QString& file, const QString& section, const QString& key,
                 const QString& value) {
  if (!storable(section, key, value)) return false;
  const QString cleanSection = trimBlanks(section).toString();
  const QString cleanKey = trimBlanks(key).toString();
  const QString cleanValue = trimBlanks(value).toString();

  const QMutexLocker lock(&keptLock());
  QList<Line> lines;
  if (QFileInfo::exists(file)) {
    const Kept* kept = current(file);
    if (!kept) return false;
    lines = splitLines(kept->bytes);
  }
  const QByteArray lineEnd = lineEndOf(lines);
  const Line newLine{(cleanKey + u'=' + cleanValue).toUtf8(), lineEnd};

  // Find the first section of that name, the key in it, and the line after
  // its last non-blank line (where a new key goes).
  qsizetype sectionAt = -1, keyAt = -1, insertAt = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const Parsed line = parse(lines, i);
    if (const std::optional<QString> name = sectionName(line)) {
      if (sectionAt >= 0) break;
      if (sameName(*name, cleanSection)) {
        sectionAt = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (sectionAt < 0) continue;
    if (!isBlankLine(line)) insertAt = i + 1;
    QString k;
    QByteArrayView v;
    if (splitKey(line, &k, &v) && sameName(k, cleanKey)) {
      keyAt = i;
      break;
    }
  }

  if (keyAt >= 0) {
    // The line as it would be written already: the file stays as it is.
    if (lines[keyAt].text == newLine.text) return true;
    lines[keyAt] = newLine;
  } else if (sectionAt >= 0) {
    lines.insert(insertAt, newLine);
  } else {
    lines.append({(u'[' + cleanSection + u']').toUtf8(), lineEnd});
    lines.append(newLine);
  }

  // Only the old last line can lack a line break; when lines now follow it,
  // it gets one. A file holding nothing but a byte-order mark keeps the mark
  // in front of the first written line.
  QByteArray bytes;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    bytes += l.text;
    const bool followed = i + 1 < lines.size();
    if (!followed || l.end.endsWith('\n')) bytes += l.end;
    else if (!(i == 0 && QByteArrayView(l.text) == kBom)) bytes += lineEnd;
  }

  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) {
    keptFiles().remove(file);
    return false;
  }
  const std::optional<Stamp> stamp = stampOf(file);
  if (stamp && stamp->size == bytes.size())
    keep(file, *stamp, bytes);
  else
    keptFiles().remove(file);
  return true;
}

}  // namespace profile
