#pragma once

// The folder an update attempt downloads into: "lumarix-update-XXXXXX"
// under the system's temporary folder, private to its user. While the
// attempt runs it holds a lock (an open-file-description lock, which the
// system drops when its holder ends in any way) on the file "lock" inside,
// so that the next attempt can tell the folder of a killed attempt from the
// folder of one still running (in this program or another) and removes
// only the first.

#include <QString>

namespace drawupdate {

class AttemptFolder {
 public:
  AttemptFolder() = default;
  // Removes the folder with everything in it.
  ~AttemptFolder();
  AttemptFolder(const AttemptFolder&) = delete;
  AttemptFolder& operator=(const AttemptFolder&) = delete;

  // Makes the folder under `parent` and takes its lock: "" when done,
  // otherwise a sentence for the user that names `parent` and why it
  // cannot be used (not a folder, missing, no permission, full ...).
  QString make(const QString& parent);
  QString path() const { return path_; }

 private:
  QString path_;
  int dirFd_ = -1;
  int lockFd_ = -1;
};

// Removes from `parent` the folders of attempts that no longer run: a
// folder of this user named "lumarix-update-" and six letters or digits
// whose lock file is there and whose lock can be taken, or that has had no
// lock file for an hour. A folder without a lock file that changed within
// the hour (an attempt that is only starting) is kept, and so is anything
// else. Returns how many folders it removed.
int removeDeadAttempts(const QString& parent);

// The reason for a failed file or folder operation (an errno value), in a
// few Japanese words for the user: no space, no permission, read-only ...
QString reasonOfSystemError(int error);

}  // namespace drawupdate
