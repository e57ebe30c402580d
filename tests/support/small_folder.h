#pragma once

// A folder on a file system of its own, a few bytes large, for writes that
// fail for want of space (ENOSPC), as when the system's temporary folder
// fills up.
//
// The file system is mounted in a mount namespace of the test process's
// own, with every mount in it private: nobody outside the process sees it,
// and it goes with the process however the process ends (a signal, Ctrl+C
// or CTest's time-out included), so that no run leaves a mount behind. A
// process that includes this header enters that namespace before main(),
// while it has one thread, so that every thread it starts is in it too;
// temporary folders, sockets and child processes work there as anywhere.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace smallfolder {

// The mount namespace that /proc names in `nsLink` ("mnt:[4026531841]"),
// or "".
inline QString mountNamespace(const QString& nsLink) {
  char name[64];
  const ssize_t n = ::readlink(QFile::encodeName(nsLink).constData(), name, sizeof name);
  return n > 0 ? QString::fromLatin1(name, n) : QString();
}

struct PrivateMounts {
  QString outside;  // the namespace the process started in
  QString reason;   // why the process has no namespace of its own, or ""
};

// Takes the process into a mount namespace of its own whose mounts are all
// private (nothing mounted in it reaches the namespace it came from).
inline PrivateMounts enterPrivateMounts() {
  PrivateMounts p;
  p.outside = mountNamespace(QStringLiteral("/proc/self/ns/mnt"));
  const auto refused = [](const char* what) {
    return QStringLiteral("%1 was refused: %2")
        .arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
  };
  if (::geteuid() != 0)
    p.reason = QStringLiteral("a small file system for a full folder can be mounted only as root");
  else if (::unshare(CLONE_NEWNS) != 0)
    p.reason = refused("a mount namespace of the test's own");
  else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    p.reason = refused("making the mounts of the test's own namespace private");
  return p;
}

// Entered as the process starts, before main() and any thread.
inline const PrivateMounts privateMounts = enterPrivateMounts();

// Why a mount now would not be the process's alone: "" when every thread
// of the process is in its own namespace.
inline QString notPrivateReason() {
  if (!privateMounts.reason.isEmpty()) return privateMounts.reason;
  const QString own = mountNamespace(QStringLiteral("/proc/self/ns/mnt"));
  if (own.isEmpty() || own == privateMounts.outside)
    return QStringLiteral("the test process has no mount namespace of its own");
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (mountNamespace(tasks.filePath(task + QStringLiteral("/ns/mnt"))) != own)
      return QStringLiteral("a thread of the test process is outside its mount namespace");
  return {};
}

}  // namespace smallfolder

// A tmpfs of `bytes` bytes mounted on a fresh temporary folder, unmounted
// again when the object goes. Only root may mount one, and not everywhere
// (a container may refuse it): without it, skipReason() says why, for
// QSKIP.
class SmallFolder {
 public:
  explicit SmallFolder(qint64 bytes) {
    if (!dir_.isValid()) {
      reason_ = QStringLiteral("no temporary folder to mount a small file system on");
      return;
    }
    reason_ = smallfolder::notPrivateReason();
    if (!reason_.isEmpty()) return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("lumarix-test", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                options.constData()) != 0) {
      reason_ = QStringLiteral("mounting a small file system for a full folder was refused: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
      return;
    }
    mounted_ = true;
  }
  ~SmallFolder() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  SmallFolder(const SmallFolder&) = delete;
  SmallFolder& operator=(const SmallFolder&) = delete;

  // "" once the folder is mounted.
  QString skipReason() const { return reason_; }
  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;  // removed once the file system is gone from it
  QString reason_;
  bool mounted_ = false;
};
