#pragma once

// A folder on a file system of its own, a few bytes large, for writes that
// fail for want of space (ENOSPC), as when the system's temporary folder
// fills up.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    if (::geteuid() != 0) {
      reason_ = QStringLiteral("a small file system for a full folder can be mounted only as root");
      return;
    }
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
