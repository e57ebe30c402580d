#pragma once

#include <QProgressDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The box that shows the draw database's download running: Qt's progress
// dialog, application modal over the window that started it (its parent,
// kept on top as that window is), so that no other window of the program
// takes input while it stands. It says what downloads and how much has
// arrived (of how much, when the length is known), and offers 中止. 中止,
// Esc and the box's close box ask the download to stop; the box itself
// stays until the download has ended and is thrown away with it.
//
// Object names for tests: the box "downloadProgress", its text
// "downloadReceived", its button "downloadCancel".
class DownloadBox : public QProgressDialog {
 public:
  explicit DownloadBox(QWidget* owner);

  // Called when the user asks to stop.
  std::function<void()> onCancel;

  // `received` bytes have arrived, of `total` (< 0 when not known).
  void setReceived(qint64 received, qint64 total);

  // An amount of bytes as the box shows it: "12 kB", "3.4 MB".
  static QString sizeText(qint64 bytes);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel* received_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
