#pragma once

// Reading the mount tables that /proc keeps per process, for tests that
// look at what is mounted where. Including this enters no namespace (see
// private_mounts.h for that).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace mounttable {

// Whether `path` is a mount point in the mount table `table` (as
// /proc/<pid>/mountinfo writes it: the mount point is the fifth field, its
// blanks written as \040).
inline bool mountedIn(const QByteArray& table, const QString& path) {
  for (const QByteArray& line : table.split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() > 4 && QFile::decodeName(QByteArray(fields[4]).replace("\\040", " ")) == path) return true;
  }
  return false;
}

// The mount table in the file `mountinfo` (/proc/<pid>/mountinfo), or "".
inline QByteArray of(const QString& mountinfo) {
  QFile f(mountinfo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether `path` is a mount point in the mount table file `mountinfo`.
inline bool mountedIn(const QString& mountinfo, const QString& path) { return mountedIn(of(mountinfo), path); }

}  // namespace mounttable
