#include "base/profile.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
// again only when it changed on disk since (another program wrote it): its
// modification time or size, or the file itself (device, inode and change
// time, so that a file replaced by another of the same size and time is
// noticed). Writing keeps the kept copy current.

// Where the value of every key lies in the file: the first line of that key in
// any section of that name, in file order.
struct Index {
  QHash<QString, std::pair<qsizetype, qsizetype>> values;  // name -> offset, length in bytes
};

QString indexName(QStringView section, QStringView key) {
  return section.toString().toCaseFolded() + QChar(0) + key.toString().toCaseFolded();
}

struct Stamp {
  qint64 device = 0;
  qint64 inode = 0;
  qint64 size = -1;
  qint64 modifiedNs = 0;  // modification time
  qint64 changedNs = 0;   // change time: any write, rename or touch moves it
  bool operator==(const Stamp&) const = default;
};

qint64 nanoseconds(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The stamp of a regular file; nothing for anything else.
std::optional<Stamp> stampOf(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return Stamp{qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim),
               nanoseconds(st.st_ctim)};
}

std::optional<Stamp> stampOf(const QString& file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return std::nullopt;
  return stampOf(st);
}

std::optional<Stamp> stampOf(const QFile& open) {
  struct stat st {};
  if (::fstat(open.handle(), &st) != 0) return std::nullopt;
  return stampOf(st);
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
// the tick of its last change keeps its times. A file changed in the last two
// seconds is therefore read again next time; one that has been quiet longer
// gets new times with any change.
constexpr qint64 kSettledMs = 2000;

qint64 (*g_clock)() = nullptr;
qint64 nowMs() { return g_clock ? g_clock() : QDateTime::currentMSecsSinceEpoch(); }

void keep(const QString& file, Stamp stamp, const QByteArray& bytes) {
  QHash<QString, Kept>& files = keptFiles();
  if (!files.contains(file) && files.size() >= 8) files.clear();  // a program uses one or two
  const qint64 lastChangeMs = std::max(stamp.modifiedNs, stamp.changedNs) / 1000000;
  if (nowMs() - lastChangeMs < kSettledMs) stamp = Stamp{};
  files.insert(file, Kept{stamp, bytes, indexOf(bytes)});
}

// The file as kept, read again when it changed on disk (always when `fresh`);
// nullptr when it cannot be read. Call with keptLock() held.
const Kept* current(const QString& file, bool fresh = false) {
  QHash<QString, Kept>& files = keptFiles();
  const std::optional<Stamp> stamp = stampOf(file);
  if (!stamp) {
    files.remove(file);
    return nullptr;
  }
  auto it = files.find(file);
  if (!fresh && it != files.end() && it->stamp == *stamp) return &*it;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    files.remove(file);
    return nullptr;
  }
  // The stamp of the file opened, which may have replaced the one just
  // looked at; changed while it was read: kept under a stamp that reads it
  // again.
  const std::optional<Stamp> before = stampOf(f);
  const QByteArray bytes = f.readAll();
  const std::optional<Stamp> after = stampOf(f);
  f.close();
  if (!before) {
    files.remove(file);
    return nullptr;
  }
  keep(file, after && *after == *before && bytes.size() == before->size ? *before : Stamp{}, bytes);
  return &keptFiles()[file];
}

// ---------------------------------------------------------------- writing, one program at a time
//
// Two programs (or two windows of one) that write the file at the same
// moment would each read it, change their key and replace it, and the later
// replacement would drop the other's key. A write therefore holds an
// exclusive lock on "<file>.lock" beside the file from reading it to
// replacing it. The locks are the system's (open-file-description locks on
// bytes of that file): they are released when their holder closes the file
// or ends in any way, so a killed program leaves no stuck lock behind.
// Readers need no lock: a write replaces the file in one step, so they see
// either the old file or the new one.
//
// Byte 0 is the file itself. Byte 1 is the turn to take it next: a write
// takes its turn first and gives it back once it holds the file, so a
// program that writes again at once queues behind one that waits already
// instead of taking the file back before the other wakes up.

// How long a write waits for other programs' writes to end.
constexpr int kLockWaitMs = 5000;

class WriteLock {
 public:
  explicit WriteLock(const QString& file) {
    fd_ = ::open(QFile::encodeName(file + QStringLiteral(".lock")).constData(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    const QDeadlineTimer deadline(kLockWaitMs);
    if (!take(kTurn, deadline) || !take(kFile, deadline)) return;
    give(kTurn);
    locked_ = true;
  }
  ~WriteLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the locks
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  bool locked() const { return locked_; }

 private:
  static constexpr off_t kFile = 0;
  static constexpr off_t kTurn = 1;

  bool set(off_t byte, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
  }
  bool take(off_t byte, const QDeadlineTimer& deadline) {
    for (;;) {
      if (set(byte, F_WRLCK)) return true;
      if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
      if (deadline.hasExpired()) return false;
      QThread::usleep(500);
    }
  }
  void give(off_t byte) { set(byte, F_UNLCK); }

  int fd_ = -1;
  bool locked_ = false;
};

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

  // Another program's write in progress is waited for; then the file is read
  // as it is now, never as kept, since another program may have replaced it
  // with the same size and time.
  const WriteLock writing(file);
  if (!writing.locked()) return false;
  const QMutexLocker lock(&keptLock());
  QList<Line> lines;
  if (QFileInfo::exists(file)) {
    const Kept* kept = current(file, /*fresh=*/true);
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

void setClockForTesting(qint64 (*now)()) { g_clock = now; }

}  // namespace profile
