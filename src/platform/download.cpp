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
QString msgConnect() { return QStringLiteral("サーバーに接続できません。"); }
QString msgHostNotFound() { return QStringLiteral("サーバーが見つかりません。"); }
QString msgSsl() { return QStringLiteral("サーバーと安全に接続できません。"); }
QString msgTimeout() {
  return QStringLiteral("サーバーの応答がないため、ダウンロードを中止しました（タイムアウト）。");
}
QString msgTooLarge(qint64 max) {
  return QStringLiteral("ダウンロードするデータが大きすぎます（上限 %1 バイト）。").arg(max);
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

}  // namespace

Result toFile(const QUrl& url, const QString& targetPath, const Options& opts) {
  Result r;
  const auto fail = [&r](const QString& message) {
    r.ok = false;
    r.error = message;
    return r;
  };

  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    return fail(msgBadScheme());
  if (!url.isValid() || url.host().isEmpty()) return fail(msgBadUrl());

  const QFileInfo target(targetPath);
  if (targetPath.isEmpty() || !target.absoluteDir().exists()) return fail(msgNoFolder());
  if (target.isDir()) return fail(msgNotWritable());

  // Opened before any network traffic so that an unusable folder fails at
  // once. Until commit() the target is not touched; destroying the object
  // without commit() throws the temporary file away.
  QSaveFile file(targetPath);
  if (!file.open(QIODevice::WriteOnly)) return fail(msgNotWritable());

  // The user's input is dropped while the transfer runs (the caller holds a
  // guard of its own for the rest of its work); the box over the owner takes
  // its own clicks and keys.
  const BusyGuard busy;
  Stop stop = Stop::None;
  QEventLoop* running = nullptr;
  const auto stopWith = [&](Stop why) {
    if (stop != Stop::None) return;
    stop = why;
    if (running) running->quit();
  };
  std::unique_ptr<DownloadBox> box;
  if (opts.owner && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    box = std::make_unique<DownloadBox>(opts.owner);
    box->onCancel = [&] { stopWith(Stop::Cancelled); };
    box->show();
  }

  QNetworkAccessManager nam;
  const QDeadlineTimer deadline(std::max(opts.timeoutMs, 0));
  QUrl current = url;

  for (int redirects = 0;; ++redirects) {
    QNetworkRequest request(current);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Named here, the packings are unpacked here (and counted against the
    // cap as they unpack), not by the network layer.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    // Deleting a reply that has not finished stops its transfer; nothing of
    // it is reported afterwards. Stopping by deleting it, never by abort(),
    // keeps an error the network layer has reported (an HTTP error status)
    // from being reported a second time.
    std::unique_ptr<QNetworkReply> reply(nam.get(request));
    reply->setReadBufferSize(kReadBuffer);

    stop = Stop::None;
    bool headersSeen = false;
    qint64 wireBytes = 0;  // body bytes as they came, packed or not
    std::optional<Unpacker> unpacker;
    r.bytes = 0;
    r.httpStatus = 0;

    const auto take = [&](const char* data, qsizetype size) {
      r.bytes += size;
      if (r.bytes > opts.maxBytes) {
        stopWith(Stop::TooLarge);
        return false;
      }
      if (file.write(data, size) != size) {
        stopWith(Stop::WriteFailed);
        return false;
      }
      return true;
    };
    // Decides on the answer as soon as its status line and headers are in.
    const auto checkHeaders = [&] {
      if (headersSeen) return;
      const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      if (!status.isValid()) return;
      headersSeen = true;
      r.httpStatus = status.toInt();
      if (isRedirect(r.httpStatus)) return stopWith(Stop::Redirect);
      if (r.httpStatus != 200) return stopWith(Stop::Status);
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid() && length.toLongLong() > opts.maxBytes) return stopWith(Stop::TooLarge);
      switch (packingOf(reply->rawHeader("Content-Encoding"))) {
        case Packing::None: break;
        case Packing::Zlib: unpacker.emplace(); break;
        case Packing::Unknown: return stopWith(Stop::Packing);
      }
    };
    const auto drain = [&] {
      checkHeaders();
      if (!headersSeen || stop != Stop::None) return;
      const QByteArray chunk = reply->readAll();
      wireBytes += chunk.size();
      if (!unpacker) {
        take(chunk.constData(), chunk.size());
      } else if (unpacker->feed(chunk, take) == Unpacker::Status::Broken) {
        stopWith(Stop::Broken);
      }
      if (box && stop == Stop::None) {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        box->setReceived(r.bytes, !unpacker && length.isValid() ? length.toLongLong() : -1);
      }
    };

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { stopWith(Stop::Timeout); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, checkHeaders);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // An error the network layer reports may come before the reply finishes
    // (or, with the rest of the answer still unread, instead of it).
    QObject::connect(reply.get(), &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) {
      timer.start(std::max<qint64>(deadline.remainingTime(), 0));
      running = &loop;
      loop.exec();
      running = nullptr;
    }
    timer.stop();
    const QNetworkReply::NetworkError error = reply->error();
    if (stop == Stop::None && error == QNetworkReply::NoError) drain();  // whatever came with the end
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply.reset();

    switch (stop) {
      case Stop::Timeout: return fail(msgTimeout());
      case Stop::TooLarge: return fail(msgTooLarge(opts.maxBytes));
      case Stop::WriteFailed: return fail(msgNotWritable());
      case Stop::Packing: return fail(msgPacking());
      case Stop::Broken: return fail(msgBroken());
      case Stop::Cancelled: r.cancelled = true; return fail(msgCancelled());
      case Stop::Status:
        return fail(r.httpStatus == 404 ? msgNotFound() : msgHttp(r.httpStatus));
      case Stop::Redirect: {
        if (!location.isValid() || location.isEmpty()) return fail(msgHttp(r.httpStatus));
        const QUrl next = current.resolved(location);
        if (next.scheme().toLower() != scheme || next.host().isEmpty())
          return fail(msgRedirectRefused());
        if (redirects >= kMaxRedirects) return fail(msgTooManyRedirects());
        current = next;
        continue;
      }
      case Stop::None: break;
    }

    if (error != QNetworkReply::NoError) {
      // An answer that had begun and then broke off is a cut transfer.
      return fail(headersSeen ? msgCut() : networkError(error));
    }
    if (!headersSeen) return fail(msgFailed());
    if (length.isValid() && length.toLongLong() != wireBytes) return fail(msgCut());
    if (unpacker && !unpacker->ended()) return fail(msgCut());

    if (!file.commit()) return fail(msgNotWritable());
    r.ok = true;
    return r;
  }
}

}  // namespace download
