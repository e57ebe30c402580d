// Mounts a small folder as a test does, says where on its standard output
// ("mounted <path>", or "skip <why>" where it cannot), and holds it until
// it is killed: tst_small_folder kills it there and looks at what is left.
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "small_folder.h"

int main() {
  // Killed as a test run is: a terminal's Ctrl+C and a plain kill end it
  // even where the one who started it ignores them.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  const SmallFolder folder(64 * 1024);
  if (!folder.skipReason().isEmpty())
    std::printf("skip %s\n", folder.skipReason().toLocal8Bit().constData());
  else
    std::printf("mounted %s\n", QFile::encodeName(folder.path()).constData());
  std::fflush(stdout);
  if (!folder.skipReason().isEmpty()) return 0;
  for (;;) ::pause();
}
