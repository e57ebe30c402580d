#pragma once

#include <QString>
#include <QUrl>

// Download of one HTTP resource into a file, for the draw database update.
namespace download {

struct Result {
  bool ok = false;
  QString error;       // for the user (Japanese); "" when ok
  qint64 bytes = 0;    // body bytes received from the last server answer
  int httpStatus = 0;  // status of the last answer; 0 when none arrived
};

struct Options {
  int timeoutMs = 60000;              // for the whole call, redirects included
  qint64 maxBytes = 64 * 1024 * 1024; // largest body accepted
};

// Downloads url (http or https only) into targetPath. Blocks until the
// transfer has ended; the calling thread's events keep running meanwhile
// (windows repaint), except user input, which is held (InputHold) until the
// handler that called it has returned.
//
// The body goes, as it arrives, to a temporary file next to the target (the
// network layer holds no more than a small buffer of it, and a body past
// `maxBytes` is stopped at once, whether or not the answer names its
// length); that file replaces the target, in one rename, only when the
// whole body arrived with status 200. Any failure (connection, timeout,
// HTTP error, body too large, cut transfer, disk) leaves an existing target
// as it was and no temporary file behind. Redirects are followed, a few at most, only to the same scheme.
Result toFile(const QUrl& url, const QString& targetPath, const Options& opts = {});

}  // namespace download
