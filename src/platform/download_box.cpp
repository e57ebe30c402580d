#include "platform/download_box.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "platform/ui_font.h"
#include "platform/windowservices.h"

DownloadBox::DownloadBox(QWidget* owner) : QProgressDialog(owner) {
  setObjectName(QStringLiteral("downloadProgress"));
  setWindowTitle(QStringLiteral("データベース更新"));
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  setWindowModality(Qt::ApplicationModal);
  // Above every window of the program, as a message box stands.
  windowservices::standAboveEveryWindow(this);
  setFont(uiFont(9));
  // Shown by the download at once; never hidden or reset by the amount.
  setMinimumDuration(0);
  setAutoReset(false);
  setAutoClose(false);

  received_ = new QLabel(this);
  received_->setObjectName(QStringLiteral("downloadReceived"));
  setLabel(received_);
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  setBar(bar_);
  // The dialog sizes itself by its text; the bar gets room of its own.
  setMinimumWidth(360);
  cancel_ = new QPushButton(QStringLiteral("中止"), this);
  cancel_->setObjectName(QStringLiteral("downloadCancel"));
  // Enter typed while the box is up stops nothing: only a click, Space on
  // the button, Esc or the close box do.
  cancel_->setAutoDefault(false);
  cancel_->setDefault(false);
  setCancelButton(cancel_);
  // 中止 asks the download to stop; the box stays until it has. The dialog
  // ties its canceled() to its own cancel(), which would hide the box at
  // once; that tie is made by the signal's and slot's names, so only the
  // same form undoes it. Esc comes to reject() (the dialog's own Esc
  // shortcuts would call cancel()).
  if (!disconnect(this, SIGNAL(canceled()), this, SLOT(cancel())))
    qWarning("DownloadBox: cancel() still hides the box before the download has ended");
  for (QShortcut* esc : findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) esc->setEnabled(false);
  connect(this, &QProgressDialog::canceled, this, [this] {
    if (onCancel) onCancel();
  });
  setReceived(0, -1);
}

void DownloadBox::setReceived(qint64 received, qint64 total) {
  QString text = QStringLiteral("当選番号データベースをダウンロードしています。\n受信済み %1").arg(sizeText(received));
  // The bar is set itself: the dialog's own setValue would run the event
  // loop from inside the download's handler.
  if (total >= 0) {
    text += QStringLiteral(" / %1").arg(sizeText(total));
    bar_->setRange(0, 1000);
    bar_->setValue(total > 0 ? int(std::min<qint64>(received, total) * 1000 / total) : 1000);
  } else {
    bar_->setRange(0, 0);  // running, of an unknown length
  }
  setLabelText(text);
}

QString DownloadBox::sizeText(qint64 bytes) {
  constexpr qint64 kB = 1024, MB = 1024 * 1024;
  if (bytes < MB) return QStringLiteral("%1 kB").arg((std::max<qint64>(bytes, 0) + kB - 1) / kB);
  return QStringLiteral("%1 MB").arg(double(bytes) / double(MB), 0, 'f', 1);
}

// Esc.
void DownloadBox::reject() { emit canceled(); }

// The close box.
void DownloadBox::closeEvent(QCloseEvent* e) {
  e->ignore();
  emit canceled();
}
