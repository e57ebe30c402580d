// Mounts a folder as a test does, says where on its standard output
// ("mounted <path>", or "skip <why>" where it cannot), and holds on until
// it is killed, also after a skip: tst_small_folder kills it there and
// looks at what is left.
//
//   small_folder_holder small       a small full folder (SmallFolder)
//   small_folder_holder read-only   a temporary folder made read-only (ReadOnlyFolder)
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>

#include "private_mounts.h"
#include "small_folder.h"

namespace {
// The folder is made only where it can be mounted, as SmallFolder does.
struct ReadOnlyTemporaryFolder {
  std::optional<QTemporaryDir> dir;
  std::optional<ReadOnlyFolder> readOnly;
  QString reason;
  ReadOnlyTemporaryFolder() {
    reason = privatemounts::notPrivateReason();
    if (!reason.isEmpty()) return;
    dir.emplace();
    if (!dir->isValid()) {
      reason = QStringLiteral("no temporary folder to make read-only");
      dir.reset();
      return;
    }
    readOnly.emplace(dir->path());
    reason = readOnly->skipReason();
    if (!reason.isEmpty()) {
      readOnly.reset();
      dir.reset();
    }
  }
};
}  // namespace

int main(int argc, char** argv) {
  // Killed as a test run is: a terminal's Ctrl+C and a plain kill end it
  // even where the one who started it ignores them.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  const bool readOnly = argc > 1 && std::strcmp(argv[1], "read-only") == 0;
  std::unique_ptr<SmallFolder> small;
  std::unique_ptr<ReadOnlyTemporaryFolder> folder;
  QString reason, path;
  if (readOnly) {
    folder = std::make_unique<ReadOnlyTemporaryFolder>();
    reason = folder->reason;
    if (folder->dir) path = folder->dir->path();
  } else {
    small = std::make_unique<SmallFolder>(64 * 1024);
    reason = small->skipReason();
    path = small->path();
  }
  if (!reason.isEmpty())
    std::printf("skip %s\n", reason.toLocal8Bit().constData());
  else
    std::printf("mounted %s\n", QFile::encodeName(path).constData());
  std::fflush(stdout);
  for (;;) ::pause();
}
