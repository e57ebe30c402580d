#include "platform/download_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui_font.h"

DownloadBox::DownloadBox(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("downloadProgress"));
  setWindowTitle(QStringLiteral("データベース更新"));
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  // Opened above its owner also when the owner is kept on top.
  if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setWindowModality(Qt::ApplicationModal);
  setFont(uiFont(9));

  auto* message = new QLabel(QStringLiteral("当選番号データベースをダウンロードしています。"), this);
  received_ = new QLabel(this);
  received_->setObjectName(QStringLiteral("downloadReceived"));
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  bar_->setMinimumWidth(320);
  cancel_ = new QPushButton(QStringLiteral("中止"), this);
  cancel_->setObjectName(QStringLiteral("downloadCancel"));
  // Enter typed while the box is up stops nothing: only a click, Space on
  // the button, Esc or the close box do.
  cancel_->setAutoDefault(false);
  cancel_->setDefault(false);
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message);
  layout->addWidget(received_);
  layout->addWidget(bar_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setReceived(0, -1);
}

void DownloadBox::setReceived(qint64 received, qint64 total) {
  QString text = QStringLiteral("受信済み %1").arg(sizeText(received));
  if (total >= 0) {
    text += QStringLiteral(" / %1").arg(sizeText(total));
    bar_->setRange(0, 1000);
    bar_->setValue(total > 0 ? int(std::min<qint64>(received, total) * 1000 / total) : 1000);
  } else {
    bar_->setRange(0, 0);  // running, of an unknown length
  }
  received_->setText(text);
}

QString DownloadBox::sizeText(qint64 bytes) {
  constexpr qint64 kB = 1024, MB = 1024 * 1024;
  if (bytes < MB) return QStringLiteral("%1 kB").arg((std::max<qint64>(bytes, 0) + kB - 1) / kB);
  return QStringLiteral("%1 MB").arg(double(bytes) / double(MB), 0, 'f', 1);
}

void DownloadBox::reject() {
  if (onCancel) onCancel();
}
