#pragma once

// Mounts a test makes are its own. A process that includes this header
// enters a mount namespace of its own before main(), while it has one
// thread (so every thread it starts is in it too), with every mount in it
// private: nothing it mounts is seen outside the process, and all of it
// goes with the process however the process ends (a signal, Ctrl+C or
// CTest's time-out included). Temporary folders, sockets and child
// processes work there as anywhere.
//
// ReadOnlyFolder mounts a folder read-only over itself there; SmallFolder
// (small_folder.h) a small full file system.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace privatemounts {

// The mount namespace that /proc names in `nsLink` ("mnt:[4026531841]"),
// or "".
inline QString mountNamespace(const QString& nsLink) {
  char name[64];
  const ssize_t n = ::readlink(QFile::encodeName(nsLink).constData(), name, sizeof name);
  return n > 0 ? QString::fromLatin1(name, n) : QString();
}

struct Entered {
  QString outside;   // the namespace the process started in
  int outsideTable;  // that namespace's /proc mount table, opened there; -1 when none
  QString reason;    // why the process has no namespace of its own, or ""
};

// Takes the process into a mount namespace of its own whose mounts are all
// private (nothing mounted in it reaches the namespace it came from). The
// mount table of the namespace it leaves stays open, so that a test can
// look at what is mounted out there.
inline Entered enter() {
  Entered e;
  e.outside = mountNamespace(QStringLiteral("/proc/self/ns/mnt"));
  e.outsideTable = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  const auto refused = [](const char* what) {
    return QStringLiteral("%1 was refused: %2")
        .arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
  };
  if (::geteuid() != 0)
    e.reason = QStringLiteral("only the superuser can mount a file system for a test");
  else if (::unshare(CLONE_NEWNS) != 0)
    e.reason = refused("a mount namespace of the test's own");
  else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    e.reason = refused("making the mounts of the test's own namespace private");
  return e;
}

// Entered as the process starts, before main() and any thread.
inline const Entered entered = enter();

// Why a mount now would not be the process's alone: "" when every thread
// of the process is in its own namespace.
inline QString notPrivateReason() {
  if (!entered.reason.isEmpty()) return entered.reason;
  const QString own = mountNamespace(QStringLiteral("/proc/self/ns/mnt"));
  if (own.isEmpty() || own == entered.outside)
    return QStringLiteral("the test process has no mount namespace of its own");
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (mountNamespace(tasks.filePath(task + QStringLiteral("/ns/mnt"))) != own)
      return QStringLiteral("a thread of the test process is outside its mount namespace");
  return {};
}

// What is mounted now in the namespace the process started in (the
// machine's own, for a test that CTest or a shell started), or "" where
// that cannot be read; mount_table.h reads it.
inline QByteArray outsideTable() {
  QByteArray table;
  if (entered.outsideTable < 0 || ::lseek(entered.outsideTable, 0, SEEK_SET) != 0) return table;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(entered.outsideTable, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    table.append(buffer, n);
  }
  return table;
}

}  // namespace privatemounts

// `folder` mounted read-only over itself, in the test process's own mount
// namespace, until the object goes: what is open there stays open, but
// nothing is written there any more. Only root may mount; where it cannot,
// skipReason() says why, for QSKIP.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& folder) : where_(QFile::encodeName(folder)) {
    reason_ = privatemounts::notPrivateReason();
    if (!reason_.isEmpty()) return;
    if (::mount(where_.constData(), where_.constData(), nullptr, MS_BIND, nullptr) != 0) {
      reason_ = refused();
      return;
    }
    mounted_ = true;
    if (::mount(nullptr, where_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      reason_ = refused();
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(where_.constData(), MNT_DETACH);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // "" once the folder is read-only.
  QString skipReason() const { return reason_; }

 private:
  static QString refused() {
    return QStringLiteral("mounting a folder read-only was refused: %1")
        .arg(QString::fromLocal8Bit(std::strerror(errno)));
  }
  QByteArray where_;
  QString reason_;
  bool mounted_ = false;
};
