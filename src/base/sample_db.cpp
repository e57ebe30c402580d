#include "base/sample_db.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include "base/database.h"
#include "base/draw_database.h"
#include "base/games.h"

namespace {
const char* const kCsvNames[5] = {"loto7.csv", "loto6.csv", "miniloto.csv", "numbers4.csv",
                                  "numbers3.csv"};

// A text from a file as quoted in a message: long garbage is cut short.
QString shown(QStringView text) {
  constexpr qsizetype kMax = 20;
  if (text.size() <= kMax) return text.toString();
  const qsizetype keep = text[kMax - 1].isHighSurrogate() ? kMax - 1 : kMax;
  return text.left(keep).toString() + QChar(0x2026);
}

// The header line a game's file starts with: draw, date, then n1..nK and
// b1..bB for the LOTO games, d1..dK for the Numbers games.
QStringList headerNames(const GameInfo& g) {
  QStringList names{QStringLiteral("draw"), QStringLiteral("date")};
  const QChar main = g.isNumbers ? QChar('d') : QChar('n');
  for (int k = 1; k <= g.ballCnt; ++k) names << main + QString::number(k);
  for (int k = 1; k <= g.bonusCount; ++k) names << QStringLiteral("b%1").arg(k);
  return names;
}

bool isHeader(const QString& line, const QStringList& names) {
  const QStringList fields = line.split(',');
  if (fields.size() != names.size()) return false;
  for (qsizetype i = 0; i < fields.size(); ++i)
    if (fields[i].trimmed().compare(names[i], Qt::CaseInsensitive) != 0) return false;
  return true;
}

// The lines of a text whose lines end in LF, CRLF or a lone CR; a line end
// after the last line adds no line.
QStringList splitLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  QStringList lines = text.split(QChar('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool loadGame(Database& db, const QString& csvPath, int gameIndex, QString* error) {
  const GameInfo& g = gameByIndex(gameIndex);
  QFile f(csvPath);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1").arg(csvPath);
    return false;
  }
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    *error = QStringLiteral("cannot read %1").arg(csvPath);
    return false;
  }
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // UTF-8 byte order mark
  if (text.trimmed().isEmpty()) {
    *error = QStringLiteral("%1 is empty").arg(csvPath);
    return false;
  }
  const QStringList lines = splitLines(text);

  const QStringList names = headerNames(g);
  if (!isHeader(lines.first(), names)) {
    *error = QStringLiteral("%1 line 1: expected the header \"%2\", found \"%3\"")
                 .arg(csvPath, names.join(','), shown(lines.first().trimmed()));
    return false;
  }

  QStringList marks;
  for (int i = 0; i < g.columnCount(); ++i) marks << QStringLiteral("?");
  const QString insert =
      QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(QString::fromLatin1(g.table), marks.join(','));
  QHash<int, int> lineOfDraw;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString lineNo = QString::number(i + 1);
    const QString line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(',');
    // draw, date, then the numbers
    if (parts.size() != g.columnCount() + 1) {
      *error = QStringLiteral("%1 line %2: expected %3 fields, found %4")
                   .arg(csvPath, lineNo, QString::number(g.columnCount() + 1),
                        QString::number(parts.size()));
      return false;
    }
    QVariantList values;
    for (int k = 0; k < parts.size(); ++k) {
      if (k == 1) continue;  // the date is not stored
      const QString value = parts[k].trimmed();
      bool ok = false;
      const int v = value.toInt(&ok);
      const bool inRange = k == 0 ? v >= 1 : g.holds(v);
      if (!ok || !inRange) {
        *error = QStringLiteral("%1 line %2: bad value \"%3\"").arg(csvPath, lineNo, shown(value));
        return false;
      }
      values << v;
    }
    const int draw = values.first().toInt();
    if (const auto seen = lineOfDraw.constFind(draw); seen != lineOfDraw.cend()) {
      *error = QStringLiteral("%1 line %2: draw %3 is already on line %4")
                   .arg(csvPath, lineNo, QString::number(draw), QString::number(*seen));
      return false;
    }
    lineOfDraw.insert(draw, int(i + 1));
    if (!db.exec(insert, values)) {
      *error = QStringLiteral("%1 line %2: %3").arg(csvPath, lineNo, db.lastError());
      return false;
    }
  }
  if (lineOfDraw.isEmpty()) {
    *error = QStringLiteral("%1 has no draws").arg(csvPath);
    return false;
  }
  return true;
}

// SQLite keeps its journal beside the database under these suffixes.
const char* const kJournalSuffixes[2] = {"-journal", "-wal"};

// Creates a new, empty file in the folder of `target` under a name that no
// file (nor journal) had, and returns the name; empty when none could be made.
// Only this file is ours to remove again.
QString createFreshFile(const QString& target) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const QString name = QStringLiteral("%1.%2.part")
                             .arg(target)
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    bool taken = false;
    for (const char* suffix : kJournalSuffixes)
      taken = taken || QFileInfo::exists(name + QLatin1String(suffix));
    if (taken) continue;
    QFile f(name);
    // NewOnly: the system creates the file for us alone or fails.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return name;
    if (!QFileInfo::exists(name)) return {};  // the folder takes no new file
  }
  return {};
}

void removeFresh(const QString& name) {
  QFile::remove(name);
  // Journals of a fresh name can only be SQLite's for this run.
  for (const char* suffix : kJournalSuffixes) QFile::remove(name + QLatin1String(suffix));
}

// Creates the file (which must not exist yet) and runs `fill` on it inside
// one transaction; the file exists afterwards only when everything worked.
// The database is built under a fresh name beside it and renamed at the end.
template <class Fill>
bool buildDatabase(const QString& dbPath, QString* error, Fill fill) {
  QString dummy;
  if (!error) error = &dummy;
  error->clear();
  if (QFileInfo::exists(dbPath)) {
    *error = QStringLiteral("%1 already exists").arg(dbPath);
    return false;
  }
  const QString tmp = createFreshFile(dbPath);
  if (tmp.isEmpty()) {
    *error = QStringLiteral("cannot create a file beside %1").arg(dbPath);
    return false;
  }
  bool ok = true;
  {
    Database db;
    ok = db.open(tmp) && db.execScript(QStringLiteral("BEGIN;"));
    for (int gi = 0; ok && gi < 5; ++gi) ok = db.execScript(drawdb::createTableStatement(gi));
    if (ok) ok = fill(db, error);
    if (ok) ok = db.execScript(QStringLiteral("COMMIT;"));
    if (!ok && error->isEmpty()) *error = db.lastError();
  }
  // rename never replaces an existing file: a target that appeared meanwhile
  // stays as it is.
  if (ok && !QFile::rename(tmp, dbPath)) {
    ok = false;
    *error = QFileInfo::exists(dbPath) ? QStringLiteral("%1 already exists").arg(dbPath)
                                       : QStringLiteral("cannot create %1").arg(dbPath);
  }
  if (!ok) removeFresh(tmp);
  return ok;
}
}  // namespace

bool createSampleDatabase(const QString& csvDir, const QString& dbPath, QString* error) {
  return buildDatabase(dbPath, error, [&](Database& db, QString* loadError) {
    for (int gi = 0; gi < 5; ++gi)
      if (!loadGame(db, csvDir + '/' + QString::fromLatin1(kCsvNames[gi]), gi, loadError)) return false;
    return true;
  });
}

bool createEmptyDrawDatabase(const QString& dbPath, QString* error) {
  return buildDatabase(dbPath, error, [](Database&, QString*) { return true; });
}
