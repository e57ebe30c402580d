#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// Download of one HTTP resource into a file, for the draw database update.
namespace download {

struct Result {
  bool ok = false;
  QString error;       // for the user (Japanese); "" when ok
  qint64 bytes = 0;    // body bytes (unpacked) of the last server answer taken so far
  int httpStatus = 0;  // status of the last answer; 0 when none arrived
  bool cancelled = false;  // the user stopped it (中止)
  bool noSpace = false;    // the file could not be written for want of space in its folder
};

// What the network layer may hold of a body before it has been written to
// the file: beyond this it stops reading from the server until what it holds
// is taken, so that an endless answer costs this much memory, not its size,
// and a body is stopped no more than this far past the cap.
inline constexpr qint64 kReadBuffer = 256 * 1024;

struct Options {
  int timeoutMs = 60000;               // for the whole call, redirects included
  qint64 maxBytes = 64 * 1024 * 1024;  // largest body accepted, counted as received and as unpacked
  // The window the download is made for: while it runs, a box over it shows
  // how much has arrived and lets the user stop it (DownloadBox). No box
  // without one, or without a widget application.
  QWidget* owner = nullptr;
};

// Downloads url (http or https only) into targetPath. Blocks until the
// transfer has ended; the calling thread's events keep running meanwhile
// (windows repaint), except user input outside the download's box, which is
// dropped (BusyGuard) and never comes later.
//
// The body goes, as it arrives, to a temporary file next to the target (the
// network layer holds no more than a small buffer of it). An answer packed
// with gzip or deflate is unpacked as it arrives, and `maxBytes` counts both
// the bytes received and the bytes they unpack to: a body is stopped as
// soon as either passes it, whether or not the answer names its length,
// however small it is packed and however little it unpacks to. The file
// replaces the target, in one rename, only when the whole body arrived with
// status 200. Any failure (connection, timeout, HTTP error, body too large,
// cut transfer, broken or unknown packing, disk) and 中止 leave an existing
// target as it was and no temporary file behind. When the time runs out,
// the message tells a server that never answered from one whose answer had
// begun but did not end in time. Redirects are followed, a few at most,
// only to the same scheme.
Result toFile(const QUrl& url, const QString& targetPath, const Options& opts = {});

}  // namespace download
