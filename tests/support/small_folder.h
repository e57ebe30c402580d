#pragma once

// A folder on a file system of its own, a few bytes large, for writes that
// fail for want of space (ENOSPC), as when the system's temporary folder
// fills up.
//
// The file system is mounted in the mount namespace of the test process's
// own (private_mounts.h), so that nobody outside the process sees it and
// it goes with the process however the process ends: no run leaves a
// mount behind.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "private_mounts.h"

// A tmpfs of `bytes` bytes mounted on a fresh temporary folder, unmounted
// again when the object goes. Only root may mount one, and not everywhere
// (a container may refuse it): without it, skipReason() says why, for
// QSKIP, and there is no folder (a test that skips leaves nothing behind,
// also when it is killed then).
class SmallFolder {
 public:
  explicit SmallFolder(qint64 bytes) {
    reason_ = privatemounts::notPrivateReason();
    if (!reason_.isEmpty()) return;
    dir_.emplace();
    if (!dir_->isValid()) {
      reason_ = QStringLiteral("no temporary folder to mount a small file system on");
      dir_.reset();
      return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("lumarix-test", QFile::encodeName(dir_->path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                options.constData()) != 0) {
      reason_ = QStringLiteral("mounting a small file system for a full folder was refused: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
      dir_.reset();
      return;
    }
    mounted_ = true;
  }
  ~SmallFolder() {
    if (mounted_) ::umount2(QFile::encodeName(dir_->path()).constData(), MNT_DETACH);
  }
  SmallFolder(const SmallFolder&) = delete;
  SmallFolder& operator=(const SmallFolder&) = delete;

  // "" once the folder is mounted.
  QString skipReason() const { return reason_; }
  // The folder, or "" when it could not be mounted.
  QString path() const { return dir_ ? dir_->path() : QString(); }
  QString filePath(const QString& name) const { return dir_ ? dir_->filePath(name) : QString(); }

 private:
  std::optional<QTemporaryDir> dir_;  // removed once the file system is gone from it
  QString reason_;
  bool mounted_ = false;
};
