#include "platform/download.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <zlib.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/busy.h"
#include "platform/download_box.h"

namespace download {
namespace {

constexpr int kMaxRedirects = 5;

QString msgBadUrl() { return QStringLiteral("ダウンロード先のアドレスが正しくありません。"); }
QString msgBadScheme() {
  return QStringLiteral("ダウンロード先のアドレスは http または https で指定してください。");
}
QString msgNoFolder() { return QStringLiteral("保存先のフォルダーが見つかりません。"); }
QString msgNotWritable() { return QStringLiteral("保存先のファイルに書き込めません。"); }
QString msgNoSpace() { return QStringLiteral("保存先のフォルダーの空きが足りないため、ダウンロードを中止しました。"); }
QString msgConnect() { return QStringLiteral("サーバーに接続できません。"); }
QString msgHostNotFound() { return QStringLiteral("サーバーが見つかりません。"); }
QString msgSsl() { return QStringLiteral("サーバーと安全に接続できません。"); }
QString msgTimeout() {
  return QStringLiteral("サーバーの応答がないため、ダウンロードを中止しました（タイムアウト）。");
}
QString msgTooSlow() {
  return QStringLiteral("サーバーからの受信が遅く、ダウンロードが時間内に終わらないため中止しました（タイムアウト）。");
}
QString msgTooLarge(qint64 max) {
  constexpr qint64 MB = 1024 * 1024;
  const QString limit =
      max >= MB && max % MB == 0 ? QStringLiteral("%1 MB").arg(max / MB) : QStringLiteral("%1 バイト").arg(max);
  return QStringLiteral("ダウンロードするデータが大きすぎます（上限 %1）。").arg(limit);
}
QString msgCut() { return QStringLiteral("ダウンロードが途中で切れました。"); }
QString msgNotFound() { return QStringLiteral("サーバーにファイルが見つかりません（HTTP 404）。"); }
QString msgHttp(int status) {
  return QStringLiteral("サーバーがエラーを返しました（HTTP %1）。").arg(status);
}
QString msgRedirectRefused() {
  return QStringLiteral("サーバーの転送先が許可されていないため、ダウンロードを中止しました。");
}
QString msgTooManyRedirects() {
  return QStringLiteral("サーバーの転送が多すぎるため、ダウンロードを中止しました。");
}
QString msgFailed() { return QStringLiteral("ダウンロードに失敗しました。"); }
QString msgCancelled() { return QStringLiteral("ダウンロードを中止しました。"); }
QString msgBroken() { return QStringLiteral("ダウンロードしたデータが壊れています。"); }
QString msgPacking() {
  return QStringLiteral("サーバーが対応していない圧縮形式でデータを送ったため、ダウンロードを中止しました。");
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString networkError(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::UnknownNetworkError:
      return msgConnect();
    case QNetworkReply::HostNotFoundError:
      return msgHostNotFound();
    case QNetworkReply::SslHandshakeFailedError:
      return msgSsl();
    default:
      return msgFailed();
  }
}

// Why a transfer was stopped from our side.
enum class Stop { None, Timeout, TooLarge, WriteFailed, Status, Redirect, Packing, Broken, Cancelled };

// How an answer's body is packed (its Content-Encoding).
enum class Packing { None, Zlib, Unknown };

Packing packingOf(const QByteArray& contentEncoding) {
  const QByteArray e = contentEncoding.trimmed().toLower();
  if (e.isEmpty() || e == "identity") return Packing::None;
  // gzip and deflate (zlib) both: zlib tells them apart by their header.
  if (e == "gzip" || e == "x-gzip" || e == "deflate") return Packing::Zlib;
  return Packing::Unknown;
}

// Unpacks a gzip or zlib stream as it arrives, in pieces of a fixed size,
// so that however far a small body unpacks, no more than one piece is held
// and the receiver can stop after any of them.
class Unpacker {
 public:
  enum class Status { Ok, Stopped, Broken };
  // A piece of unpacked bytes; false stops the unpacking.
  using Sink = std::function<bool(const char* data, qsizetype size)>;

  Unpacker() { ready_ = inflateInit2(&z_, 15 + 32) == Z_OK; }  // 32: gzip or zlib header
  ~Unpacker() {
    if (ready_) inflateEnd(&z_);
  }
  Unpacker(const Unpacker&) = delete;
  Unpacker& operator=(const Unpacker&) = delete;

  // Whether the packed stream has come to its end (a body that stops
  // before is cut).
  bool ended() const { return ended_; }

  Status feed(const QByteArray& packed, const Sink& sink) {
    if (!ready_) return Status::Broken;
    if (packed.isEmpty()) return Status::Ok;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z_.avail_in = uInt(packed.size());  // at most the network layer's read buffer
    char piece[64 * 1024];
    do {
      if (ended_) {
        // Another gzip member follows the one that ended.
        if (inflateReset(&z_) != Z_OK) return Status::Broken;
        ended_ = false;
      }
      z_.next_out = reinterpret_cast<Bytef*>(piece);
      z_.avail_out = uInt(sizeof piece);
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return Status::Broken;
      const qsizetype made = qsizetype(sizeof piece) - qsizetype(z_.avail_out);
      if (made > 0 && !sink(piece, made)) return Status::Stopped;
      if (rc == Z_STREAM_END) {
        ended_ = true;
        if (z_.avail_in == 0) break;
        continue;
      }
      if (rc == Z_BUF_ERROR) break;  // nothing more to do before more input
    } while (z_.avail_in > 0 || z_.avail_out == 0);
    return Status::Ok;
  }

 private:
  z_stream z_{};
  bool ready_ = false;
  bool ended_ = false;
};

// What keeps the call from starting: "" when the address is one to
// download from and the target's folder is there.
QString refusal(const QUrl& url, const QString& targetPath) {
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return msgBadScheme();
  if (!url.isValid() || url.host().isEmpty()) return msgBadUrl();
  const QFileInfo target(targetPath);
  if (targetPath.isEmpty() || !target.absoluteDir().exists()) return msgNoFolder();
  if (target.isDir()) return msgNotWritable();
  return {};
}

// Where the answer from `from` with `location` leads, after `redirects`
// redirects already followed: "" and *next, or why it is not followed.
QString redirectRefusal(const QUrl& from, const QUrl& location, int status, int redirects, QUrl* next) {
  if (!location.isValid() || location.isEmpty()) return msgHttp(status);
  const QUrl to = from.resolved(location);
  if (to.scheme().toLower() != from.scheme().toLower() || to.host().isEmpty()) return msgRedirectRefused();
  if (redirects >= kMaxRedirects) return msgTooManyRedirects();
  *next = to;
  return {};
}

// The transfer into an open file: the requests (one, and one more per
// redirect), each answer read into the file as it arrives, the box over
// the owner and the time limit of the whole.
class Transfer {
 public:
  Transfer(QSaveFile& file, const Options& opts);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  Result run(const QUrl& url);

 private:
  // What is left of an answer once it is gone.
  struct Ending {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QUrl location;    // where a redirect leads
    QVariant length;  // the length it named, if any
  };

  Ending get(const QUrl& url);
  void onHeaders();
  void onBody();
  bool take(const char* data, qsizetype size);
  void stopWith(Stop why);
  Result outcome(const Ending& ending);
  Result failed(const QString& message);

  QSaveFile& file_;
  const Options& opts_;
  std::unique_ptr<DownloadBox> box_;
  QNetworkAccessManager nam_;
  QDeadlineTimer deadline_;
  QEventLoop* running_ = nullptr;  // while an answer is awaited
  Result r_;
  // The answer being read.
  QNetworkReply* reply_ = nullptr;
  Stop stop_ = Stop::None;
  bool headersSeen_ = false;  // its status line and headers are in
  qint64 wireBytes_ = 0;      // its body bytes as they came, packed or not
  std::optional<Unpacker> unpacker_;
};

Transfer::Transfer(QSaveFile& file, const Options& opts) : file_(file), opts_(opts) {
  if (opts.owner && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    box_ = std::make_unique<DownloadBox>(opts.owner);
    box_->onCancel = [this] { stopWith(Stop::Cancelled); };
    box_->show();
  }
  deadline_ = QDeadlineTimer(std::max(opts.timeoutMs, 0));
}

Result Transfer::run(const QUrl& url) {
  QUrl current = url;
  for (int redirects = 0;; ++redirects) {
    const Ending ending = get(current);
    if (stop_ != Stop::Redirect) return outcome(ending);
    const QString refused = redirectRefusal(current, ending.location, r_.httpStatus, redirects, &current);
    if (!refused.isEmpty()) return failed(refused);
  }
}

// One request, from sending it until its answer has ended or has been
// stopped (by the program, the user or the time limit).
Transfer::Ending Transfer::get(const QUrl& url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Named here, the packings are unpacked here (and counted against the
  // cap as they unpack), not by the network layer.
  request.setRawHeader("Accept-Encoding", "gzip, deflate");
  // Deleting a reply that has not finished stops its transfer; nothing of
  // it is reported afterwards. Stopping by deleting it, never by abort(),
  // keeps an error the network layer has reported (an HTTP error status)
  // from being reported a second time.
  std::unique_ptr<QNetworkReply> reply(nam_.get(request));
  reply->setReadBufferSize(kReadBuffer);
  reply_ = reply.get();
  stop_ = Stop::None;
  headersSeen_ = false;
  wireBytes_ = 0;
  unpacker_.reset();
  r_.bytes = 0;
  r_.httpStatus = 0;

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, [this] { stopWith(Stop::Timeout); });
  QObject::connect(reply_, &QNetworkReply::metaDataChanged, &loop, [this] { onHeaders(); });
  QObject::connect(reply_, &QNetworkReply::readyRead, &loop, [this] { onBody(); });
  QObject::connect(reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // An error the network layer reports may come before the reply finishes
  // (or, with the rest of the answer still unread, instead of it).
  QObject::connect(reply_, &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
  if (!reply_->isFinished() && reply_->error() == QNetworkReply::NoError) {
    timer.start(std::max<qint64>(deadline_.remainingTime(), 0));
    running_ = &loop;
    loop.exec();
    running_ = nullptr;
  }
  timer.stop();
  Ending ending;
  ending.error = reply_->error();
  if (stop_ == Stop::None && ending.error == QNetworkReply::NoError) onBody();  // whatever came with the end
  ending.location = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  ending.length = reply_->header(QNetworkRequest::ContentLengthHeader);
  reply_ = nullptr;
  return ending;
}

// Decides on the answer as soon as its status line and headers are in.
void Transfer::onHeaders() {
  if (headersSeen_) return;
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return;
  headersSeen_ = true;
  r_.httpStatus = status.toInt();
  if (isRedirect(r_.httpStatus)) return stopWith(Stop::Redirect);
  if (r_.httpStatus != 200) return stopWith(Stop::Status);
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (length.isValid() && length.toLongLong() > opts_.maxBytes) return stopWith(Stop::TooLarge);
  switch (packingOf(reply_->rawHeader("Content-Encoding"))) {
    case Packing::None: break;
    case Packing::Zlib: unpacker_.emplace(); break;
    case Packing::Unknown: return stopWith(Stop::Packing);
  }
}

// Takes what has arrived of the body into the file, unpacked.
void Transfer::onBody() {
  onHeaders();
  if (!headersSeen_ || stop_ != Stop::None) return;
  const QByteArray chunk = reply_->readAll();
  wireBytes_ += chunk.size();
  if (!unpacker_) {
    take(chunk.constData(), chunk.size());
  } else if (unpacker_->feed(chunk, [this](const char* data, qsizetype size) { return take(data, size); }) ==
             Unpacker::Status::Broken) {
    stopWith(Stop::Broken);
  }
  // The cap counts the bytes received as well as the bytes unpacked: an
  // answer whose packing never unpacks to anything is stopped all the same.
  if (wireBytes_ > opts_.maxBytes) stopWith(Stop::TooLarge);
  if (box_ && stop_ == Stop::None) {
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    box_->setReceived(r_.bytes, !unpacker_ && length.isValid() ? length.toLongLong() : -1);
  }
}

// Writes unpacked body bytes to the file; false when the transfer stops.
bool Transfer::take(const char* data, qsizetype size) {
  r_.bytes += size;
  if (r_.bytes > opts_.maxBytes) {
    stopWith(Stop::TooLarge);
    return false;
  }
  // A write cut short is tried again for the rest: the system tells why
  // only when nothing more could be written.
  for (qsizetype done = 0; done < size;) {
    const qint64 written = file_.write(data + done, size - done);
    if (written <= 0) {
      r_.noSpace = file_.error() == QFileDevice::ResourceError;
      stopWith(Stop::WriteFailed);
      return false;
    }
    done += written;
  }
  return true;
}

// The first reason to stop ends the wait for the answer.
void Transfer::stopWith(Stop why) {
  if (stop_ != Stop::None) return;
  stop_ = why;
  if (running_) running_->quit();
}

// The end of an answer that is not a redirect: the file in place of the
// target, or why not.
Result Transfer::outcome(const Ending& ending) {
  switch (stop_) {
    // Nothing at all, or not all in time.
    case Stop::Timeout: return failed(headersSeen_ ? msgTooSlow() : msgTimeout());
    case Stop::TooLarge: return failed(msgTooLarge(opts_.maxBytes));
    case Stop::WriteFailed: return failed(r_.noSpace ? msgNoSpace() : msgNotWritable());
    case Stop::Packing: return failed(msgPacking());
    case Stop::Broken: return failed(msgBroken());
    case Stop::Cancelled: r_.cancelled = true; return failed(msgCancelled());
    case Stop::Status: return failed(r_.httpStatus == 404 ? msgNotFound() : msgHttp(r_.httpStatus));
    case Stop::Redirect:
    case Stop::None: break;
  }
  if (ending.error != QNetworkReply::NoError) {
    // An answer that had begun and then broke off is a cut transfer.
    return failed(headersSeen_ ? msgCut() : networkError(ending.error));
  }
  if (!headersSeen_) return failed(msgFailed());
  if (ending.length.isValid() && ending.length.toLongLong() != wireBytes_) return failed(msgCut());
  if (unpacker_ && !unpacker_->ended()) return failed(msgCut());
  if (!file_.commit()) {
    r_.noSpace = file_.error() == QFileDevice::ResourceError;
    return failed(r_.noSpace ? msgNoSpace() : msgNotWritable());
  }
  r_.ok = true;
  return r_;
}

Result Transfer::failed(const QString& message) {
  r_.ok = false;
  r_.error = message;
  return r_;
}

}  // namespace

Result toFile(const QUrl& url, const QString& targetPath, const Options& opts) {
  Result r;
  r.error = refusal(url, targetPath);
  if (!r.error.isEmpty()) return r;
  // Opened before any network traffic so that an unusable folder fails at
  // once. Until commit() the target is not touched; destroying the object
  // without commit() throws the temporary file away. Unbuffered: every
  // write reaches the system at once and fails there with its reason
  // (no space left above all), not later in a flush that loses it.
  QSaveFile file(targetPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    r.error = msgNotWritable();
    return r;
  }
  // The user's input is dropped while the transfer runs (the caller holds a
  // guard of its own for the rest of its work); the box over the owner takes
  // its own clicks and keys.
  const BusyGuard busy;
  return Transfer(file, opts).run(url);
}

}  // namespace download
