#include "base/update_folder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace drawupdate {
namespace {

constexpr char kLockName[] = "lock";
constexpr char kPrefix[] = "lumarix-update-";
// How deep the removal goes into folders inside an attempt's folder (the
// download makes none; a deeper tree is left alone).
constexpr int kDepth = 4;
// How old a folder without a lock file must be to be taken for a dead one.
constexpr time_t kLocklessAge = 60 * 60;

// Whether `name` is the name of an attempt's folder: the prefix and six
// letters or digits, as mkdtemp() makes them.
bool attemptName(const char* name) {
  const size_t prefix = sizeof(kPrefix) - 1;
  if (std::strlen(name) != prefix + 6 || std::strncmp(name, kPrefix, prefix) != 0) return false;
  for (const char* c = name + prefix; *c; ++c) {
    const bool alnum = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
    if (!alnum) return false;
  }
  return true;
}

// The names in the folder open as `dirFd`, without "." and "..".
std::vector<std::string> namesIn(int dirFd) {
  std::vector<std::string> names;
  const int fd = ::dup(dirFd);
  if (fd < 0) return names;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return names;
  }
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

// Removes what the folder open as `dirFd` holds, but `keep`; never follows
// a link.
void removeContents(int dirFd, const char* keep, int depth) {
  for (const std::string& name : namesIn(dirFd)) {
    if (keep && name == keep) continue;
    if (::unlinkat(dirFd, name.c_str(), 0) == 0 || depth == 0) continue;
    const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    removeContents(sub, nullptr, depth - 1);
    ::close(sub);
    ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
  }
}

// Takes the write lock on the whole file without waiting. The lock belongs
// to this open file description: another one, in this process or another,
// cannot take it while this one is open.
bool takeLock(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Whether the lock file open as `lockFd` is still the one named "lock" in
// the folder open as `dirFd` (a clean-up may have removed both meanwhile).
bool stillInPlace(int dirFd, int lockFd) {
  struct stat named {
  }, held{};
  return ::fstatat(dirFd, kLockName, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(lockFd, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

QString unusable(const QString& parent, int error) {
  return QStringLiteral("一時フォルダー（%1）を使えないため、更新しませんでした（%2）。")
      .arg(parent, reasonOfSystemError(error));
}

}  // namespace

QString reasonOfSystemError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("空きがありません");
    case EACCES:
    case EPERM: return QStringLiteral("書き込みの権限がありません");
    case EROFS: return QStringLiteral("読み取り専用の場所です");
    case ENOTDIR: return QStringLiteral("フォルダーではありません");
    case ENOENT: return QStringLiteral("見つかりません");
    case EISDIR: return QStringLiteral("同じ名前のフォルダーがあります");
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります");
    case ENAMETOOLONG: return QStringLiteral("名前が長すぎます");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case EIO: return QStringLiteral("読み書きに失敗しました");
    default: return QStringLiteral("エラー番号 %1").arg(error);
  }
}

QString AttemptFolder::make(const QString& parent) {
  // A clean-up that finds this folder before its lock is taken takes the
  // lock itself and removes the folder; then another is made.
  for (int attempt = 0; attempt < 8; ++attempt) {
    QByteArray name = QFile::encodeName(parent + QLatin1Char('/') + QLatin1String(kPrefix) + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(name.data())) return unusable(parent, errno);
    const int dirFd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int lockFd = dirFd < 0 ? -1 : ::openat(dirFd, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd < 0) {
      const int error = errno;
      if (dirFd >= 0) ::close(dirFd);
      ::rmdir(name.constData());
      return unusable(parent, error);
    }
    const bool locked = takeLock(lockFd);
    // A file system without such locks: no clean-up can take the lock
    // either, so the folder is safe without it.
    const bool unlockable = !locked && errno != EAGAIN && errno != EACCES;
    if ((locked && stillInPlace(dirFd, lockFd)) || unlockable) {
      path_ = QFile::decodeName(name);
      dirFd_ = dirFd;
      lockFd_ = lockFd;
      return {};
    }
    ::close(lockFd);
    ::close(dirFd);
  }
  return unusable(parent, EBUSY);
}

AttemptFolder::~AttemptFolder() {
  if (dirFd_ >= 0) {
    // The lock is held until everything else is gone.
    removeContents(dirFd_, kLockName, kDepth);
    ::unlinkat(dirFd_, kLockName, 0);
    ::close(dirFd_);
    ::rmdir(QFile::encodeName(path_).constData());
  }
  if (lockFd_ >= 0) ::close(lockFd_);
}

int removeDeadAttempts(const QString& parent) {
  const int parentFd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return 0;
  int removed = 0;
  for (const std::string& name : namesIn(parentFd)) {
    if (!attemptName(name.c_str())) continue;
    const int dirFd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) continue;
    struct stat folder {
    }, lock{};
    const bool ownFolder = ::fstat(dirFd, &folder) == 0 && folder.st_uid == ::geteuid();
    const int lockFd = ownFolder ? ::openat(dirFd, kLockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC) : -1;
    const bool noLockFile = ownFolder && lockFd < 0 && errno == ENOENT;
    // A lock that can be taken is no longer held: its attempt has ended. A
    // folder of this user without a lock file that has not changed for an
    // hour is one whose attempt ended before it took its lock (or one of an
    // earlier version, which took none): no attempt runs that long.
    const bool lockless = noLockFile && folder.st_mtime < ::time(nullptr) - kLocklessAge;
    if (lockless || (lockFd >= 0 && ::fstat(lockFd, &lock) == 0 && S_ISREG(lock.st_mode) && takeLock(lockFd))) {
      removeContents(dirFd, kLockName, kDepth);
      ::unlinkat(dirFd, kLockName, 0);
      if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
    }
    if (lockFd >= 0) ::close(lockFd);
    ::close(dirFd);
  }
  ::close(parentFd);
  return removed;
}

}  // namespace drawupdate
