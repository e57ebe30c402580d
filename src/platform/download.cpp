#include "platform/download.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <memory>

#include "platform/input_hold.h"

namespace download {
namespace {

constexpr int kMaxRedirects = 5;
// What the network layer may hold of a body before it has been written to
// the file: beyond this it stops reading from the server until the chunk is
// drained, so that an endless answer costs this much memory, not its size.
constexpr qint64 kReadBuffer = 256 * 1024;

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
enum class Stop { None, Timeout, TooLarge, WriteFailed, Status, Redirect };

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

  // The user's input waits while the transfer runs and comes after the
  // caller's handler has returned; none of it is lost to a message box that
  // the caller shows meanwhile.
  const InputHold hold;
  QNetworkAccessManager nam;
  const QDeadlineTimer deadline(std::max(opts.timeoutMs, 0));
  QUrl current = url;

  for (int redirects = 0;; ++redirects) {
    QNetworkRequest request(current);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    std::unique_ptr<QNetworkReply> reply(nam.get(request));
    reply->setReadBufferSize(kReadBuffer);

    Stop stop = Stop::None;
    bool headersSeen = false;
    r.bytes = 0;
    r.httpStatus = 0;

    const auto abortWith = [&](Stop why) {
      if (stop != Stop::None) return;
      stop = why;
      reply->abort();
    };
    // Decides on the answer as soon as its status line and headers are in.
    const auto checkHeaders = [&] {
      if (headersSeen) return;
      const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      if (!status.isValid()) return;
      headersSeen = true;
      r.httpStatus = status.toInt();
      if (isRedirect(r.httpStatus)) return abortWith(Stop::Redirect);
      if (r.httpStatus != 200) return abortWith(Stop::Status);
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid() && length.toLongLong() > opts.maxBytes)
        return abortWith(Stop::TooLarge);
    };
    const auto drain = [&] {
      checkHeaders();
      if (!headersSeen || stop != Stop::None) return;
      const QByteArray chunk = reply->readAll();
      r.bytes += chunk.size();
      if (r.bytes > opts.maxBytes) return abortWith(Stop::TooLarge);
      if (file.write(chunk) != chunk.size()) return abortWith(Stop::WriteFailed);
    };

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { abortWith(Stop::Timeout); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, checkHeaders);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
      timer.start(std::max<qint64>(deadline.remainingTime(), 0));
      loop.exec();
    }
    timer.stop();
    if (stop == Stop::None) drain();  // whatever arrived with the end of the answer

    switch (stop) {
      case Stop::Timeout: return fail(msgTimeout());
      case Stop::TooLarge: return fail(msgTooLarge(opts.maxBytes));
      case Stop::WriteFailed: return fail(msgNotWritable());
      case Stop::Status:
        return fail(r.httpStatus == 404 ? msgNotFound() : msgHttp(r.httpStatus));
      case Stop::Redirect: {
        const QUrl location =
            reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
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

    if (reply->error() != QNetworkReply::NoError) {
      // An answer that had begun and then broke off is a cut transfer.
      return fail(headersSeen ? msgCut() : networkError(reply->error()));
    }
    if (!headersSeen) return fail(msgFailed());
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != r.bytes) return fail(msgCut());

    if (!file.commit()) return fail(msgNotWritable());
    r.ok = true;
    return r;
  }
}

}  // namespace download
