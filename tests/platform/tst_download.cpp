#include <QDir>
#include <QFile>
#include <QHash>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "canned_server.h"
#include "platform/download.h"

namespace {

QByteArray chunked(const QByteArray& body, int piece = 1000) {
  QByteArray raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  for (qsizetype i = 0; i < body.size(); i += piece) {
    const QByteArray part = body.mid(i, piece);
    raw += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
  }
  return raw + "0\r\n\r\n";
}
QByteArray withoutLength(const QByteArray& body) {
  return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
}
QByteArray redirect(int status, const QByteArray& location) {
  return withLength(QByteArray::number(status) + " Moved", "moved",
                    "Location: " + location + "\r\n");
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A server on 127.0.0.1 that answers one request with a body that never
// ends and names no length, writing as fast as the client takes it. It runs
// on a thread of its own, so the client's event loop can lag behind it.
class EndlessServer {
 public:
  EndlessServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int c = ::accept(listener_, nullptr, nullptr);
      if (c < 0) return;
      char request[4096];
      (void)::recv(c, request, sizeof request, 0);
      const char head[] = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
      bool open = ::send(c, head, sizeof head - 1, MSG_NOSIGNAL) > 0;
      const std::string chunk(64 * 1024, 'x');
      while (open && !stop_) {
        const ssize_t n = ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        open = n > 0;
        if (open) sent_ += n;
      }
      ::close(c);
    });
  }
  ~EndlessServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable()) thread_.join();
  }
  quint16 port() const { return port_; }
  qint64 sent() const { return sent_; }

 private:
  int listener_ = -1;
  quint16 port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<qint64> sent_{0};
};

// The peak resident size of this process so far, in bytes.
qint64 peakResident() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return qint64(u.ru_maxrss) * 1024;
}

}  // namespace

class TstDownload : public QObject {
  Q_OBJECT

  QByteArray db_;  // a binary body of a few hundred kilobytes
  quint16 closedPort_ = 0;

  QUrl url(const CannedServer& server, const QString& pathOrUrl) const {
    QString u = pathOrUrl;
    u.replace("%PORT%", QString::number(server.port()));
    u.replace("%CLOSED%", QString::number(closedPort_));
    return QUrl(u.startsWith('/') ? QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(u)
                                  : u);
  }

  // Every test function and every row talks to a server of its own, so a
  // request that Qt's HTTP layer sends once more by itself after a row has
  // ended can never reach the next one.
  void serve(CannedServer& server) const {
    QVERIFY(server.start());
    const QByteArray big(5000, 'x');
    const QByteArray self = "http://127.0.0.1:" + QByteArray::number(server.port());

    server.route("/loto/Tessaly.db", withLength("200 OK", db_));
    server.route("/chunked", chunked(db_, 4096));
    server.route("/nolength", withoutLength(db_));
    server.route("/empty", withLength("200 OK", ""));
    server.route("/moved", redirect(302, "/loto/Tessaly.db"));
    server.route("/moved-twice", redirect(301, self + "/moved"));
    server.route("/loop", redirect(307, "/loop"));
    server.route("/to-https", redirect(302, "https://127.0.0.1:" +
                                                 QByteArray::number(server.port()) +
                                                 "/loto/Tessaly.db"));
    server.route("/to-ftp", redirect(302, "ftp://127.0.0.1/loto/Tessaly.db"));
    server.route("/error", withLength("500 Internal Server Error", "oops"));
    server.route("/big-length", withLength("200 OK", big));
    server.route("/big-chunked", chunked(big, 700));
    server.route("/big-nolength", withoutLength(big));
    server.route("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
    server.route("/stall-headers", "", false);
    server.route("/stall-body",
                  "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", false);
  }

 private slots:
  void initTestCase() {
    // Talk to the local server directly, whatever proxy the environment names.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    {
      QTcpServer probe;  // a port that nobody listens on
      QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
      closedPort_ = probe.serverPort();
    }
    for (quint32 i = 0; i < 300000; ++i) db_ += char((i * 7919u + i / 251u) & 0xffu);
  }

  // Every outcome: the target holds the new body on success and is untouched
  // otherwise; no temporary file stays in the folder. A server that stalls
  // ends the call with a time-out; every other row ends long before its
  // (ample) time limit.
  void toFile_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");   // relative to a fresh folder
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("errorPart");  // "" = success
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body");  // expected target content on success
    QTest::addColumn<QByteArrayList>("requested");

    const qint64 cap = 64 * 1024 * 1024;
    const int ample = 60000;
    const QString db = "Tessaly.db";
    const QByteArray d = db_;
    using L = QByteArrayList;
    QTest::newRow("with length") << "/loto/Tessaly.db" << db << ample << cap << "" << 200 << d
                                 << L{"/loto/Tessaly.db"};
    QTest::newRow("chunked") << "/chunked" << db << ample << cap << "" << 200 << d << L{"/chunked"};
    QTest::newRow("no length") << "/nolength" << db << ample << cap << "" << 200 << d
                               << L{"/nolength"};
    QTest::newRow("empty body") << "/empty" << db << ample << cap << "" << 200 << QByteArray()
                                << L{"/empty"};
    QTest::newRow("exactly max") << "/big-chunked" << db << ample << qint64(5000) << "" << 200
                                 << QByteArray(5000, 'x') << L{"/big-chunked"};
    QTest::newRow("redirect relative") << "/moved" << db << ample << cap << "" << 200 << d
                                       << L{"/moved", "/loto/Tessaly.db"};
    QTest::newRow("redirect absolute, twice")
        << "/moved-twice" << db << ample << cap << "" << 200 << d
        << L{"/moved-twice", "/moved", "/loto/Tessaly.db"};

    QTest::newRow("404") << "/loto/missing.db" << db << ample << cap << "404" << 404
                         << QByteArray() << L{"/loto/missing.db"};
    QTest::newRow("500") << "/error" << db << ample << cap << "500" << 500 << QByteArray()
                         << L{"/error"};
    QTest::newRow("too big, length") << "/big-length" << db << ample << qint64(4999) << "大きすぎ"
                                     << 200 << QByteArray() << L{"/big-length"};
    QTest::newRow("too big, chunked") << "/big-chunked" << db << ample << qint64(4999)
                                      << "大きすぎ" << 200 << QByteArray() << L{"/big-chunked"};
    QTest::newRow("too big, no length") << "/big-nolength" << db << ample << qint64(4999)
                                        << "大きすぎ" << 200 << QByteArray()
                                        << L{"/big-nolength"};
    QTest::newRow("cut") << "/cut" << db << ample << cap << "途中" << 200 << QByteArray()
                         << L{"/cut"};
    QTest::newRow("stall before headers") << "/stall-headers" << db << 300 << cap
                                          << "タイムアウト" << 0 << QByteArray()
                                          << L{"/stall-headers"};
    QTest::newRow("stall in body") << "/stall-body" << db << 300 << cap << "タイムアウト" << 200
                                   << QByteArray() << L{"/stall-body"};
    QTest::newRow("redirect to https") << "/to-https" << db << ample << cap << "転送先" << 302
                                       << QByteArray() << L{"/to-https"};
    QTest::newRow("redirect to ftp") << "/to-ftp" << db << ample << cap << "転送先" << 302
                                     << QByteArray() << L{"/to-ftp"};
    QTest::newRow("redirect loop") << "/loop" << db << ample << cap << "転送が多すぎ" << 307
                                   << QByteArray() << L(6, "/loop");
    QTest::newRow("connection refused") << "http://127.0.0.1:%CLOSED%/loto/Tessaly.db" << db
                                        << ample << cap << "接続できません" << 0 << QByteArray()
                                        << L{};
    QTest::newRow("missing folder") << "/loto/Tessaly.db" << "missing/Tessaly.db" << ample << cap
                                    << "フォルダー" << 0 << QByteArray() << L{};
    QTest::newRow("ftp url") << "ftp://127.0.0.1:%PORT%/loto/Tessaly.db" << db << ample << cap
                             << "http" << 0 << QByteArray() << L{};
    QTest::newRow("no host") << "http:///loto/Tessaly.db" << db << ample << cap << "アドレス" << 0
                             << QByteArray() << L{};
    QTest::newRow("file url") << "file:///etc/hostname" << db << ample << cap << "http" << 0
                              << QByteArray() << L{};
  }

  void toFile() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, timeoutMs);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, errorPart);
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(QByteArrayList, requested);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(target);
    const QByteArray old = "previous database";
    if (QFileInfo(path).absoluteDir().exists()) writeFile(path, old);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
    CannedServer server;
    serve(server);

    const download::Result r = download::toFile(url(server, source), path, {timeoutMs, maxBytes});

    QCOMPARE(r.ok, errorPart.isEmpty());
    QCOMPARE(r.httpStatus, httpStatus);
    // Qt's HTTP layer sometimes sends a request once more by itself when a
    // connection closes. What matters is which paths were asked, in which order.
    const auto distinct = [](const QList<QByteArray>& paths) {
      QList<QByteArray> out;
      for (const QByteArray& p : paths)
        if (!out.contains(p)) out << p;
      return out;
    };
    QCOMPARE(distinct(server.requested), distinct(requested));
    // A redirect loop must still have been followed as often as expected.
    QVERIFY(server.requested.count(requested.value(0)) >= requested.count(requested.value(0)));
    if (r.ok) {
      QVERIFY(r.error.isEmpty());
      QCOMPARE(r.bytes, qint64(body.size()));
      QVERIFY(readFile(path) == body);
    } else {
      QVERIFY2(r.error.contains(errorPart), qPrintable(r.error));
      if (QFileInfo(path).absoluteDir().exists()) QCOMPARE(readFile(path), old);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
             before);
  }

  // An answer that never ends and names no length is stopped once the cap is
  // passed, and the body goes to the file as it arrives: the program never
  // holds much more of it than the network layer's small buffer, however
  // fast the server sends.
  void endlessAnswerStoppedAtTheCap() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tessaly.db");
    EndlessServer server;
    QVERIFY(server.port() != 0);
    const qint64 cap = 64 * 1024 * 1024;
    const qint64 before = peakResident();
    const download::Result r =
        download::toFile(QUrl(QStringLiteral("http://127.0.0.1:%1/loto/Tessaly.db").arg(server.port())), path,
                         {60000, cap});
    const qint64 grown = peakResident() - before;
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("大きすぎます")), qPrintable(r.error));
    QVERIFY(r.bytes > cap);
    QVERIFY2(grown < cap / 2, qPrintable(QStringLiteral("the peak grew by %1 bytes").arg(grown)));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  }

  // The new file takes the old one's place in one step: a reader that had the
  // old file open keeps reading the old bytes, it is never overwritten in place.
  void replacesTargetAtomically() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tessaly.db");
    writeFile(path, "previous database");
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));

    CannedServer server;
    serve(server);
    const download::Result r =
        download::toFile(url(server, "/loto/Tessaly.db"), path, {60000, 64 * 1024 * 1024});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(reader.readAll(), QByteArray("previous database"));
    QVERIFY(readFile(path) == db_);
  }
};

QTEST_GUILESS_MAIN(TstDownload)
#include "tst_download.moc"
