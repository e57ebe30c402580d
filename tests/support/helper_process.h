#pragma once

// A process that a test starts (a holder of a lock or a mount, another
// writer, a tool) ends when the test ends, however the test ends: a
// SIGKILL or CTest's time-out gives the test no chance to stop it, so the
// kernel does (PR_SET_PDEATHSIG). Otherwise a helper that waits for its
// test would wait for ever, holding its lock, its mount or its folder.
//
// The kernel sends the signal when the thread that started the helper
// ends: start helpers from the test's main thread.

#include <QProcess>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {

// In a child process right after fork() (and again after it changes its
// user, which clears the setting), with the pid of the process that forked
// it, taken before the fork: the child is killed when that process ends.
// A parent that ended before this ends the child at once. Only calls that
// are safe between fork() and exec().
inline void endWithParent(pid_t parent) {
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
}

// `process`, started afterwards, ends when this process ends. The setting
// outlives exec(), so it holds for the program the process runs.
inline void endWithTest(QProcess& process) {
  const pid_t test = ::getpid();
  process.setChildProcessModifier([test] { endWithParent(test); });
}

}  // namespace testsupport
