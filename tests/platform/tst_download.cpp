// Downloads from a server on 127.0.0.1 that the test starts: every outcome
// and what it leaves behind, packed answers unpacked and counted against the
// cap, the box over the owner with 中止, and every error reported once.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/download.h"
#include "canned_server.h"
#include "fixture.h"
#include "small_folder.h"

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

// `plain` repeated `times` times, packed by zlib: a gzip file (windowBits
// 15 + 16) or a zlib stream (15), as a server packs a body for
// "Content-Encoding: gzip" or "deflate".
QByteArray packed(const QByteArray& plain, int times, int windowBits) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  QByteArray out;
  char piece[16384];
  for (int i = 0; i < times; ++i) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    z.avail_in = uInt(plain.size());
    const int flush = i + 1 == times ? Z_FINISH : Z_NO_FLUSH;
    int rc = Z_OK;
    do {
      z.next_out = reinterpret_cast<Bytef*>(piece);
      z.avail_out = sizeof piece;
      rc = deflate(&z, flush);
      out.append(piece, qsizetype(sizeof piece - z.avail_out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }
  deflateEnd(&z);
  return out;
}

// Answers packed with gzip that never unpack to a byte, however long they
// are read: a name field that never ends, empty members one after the
// other, members of a 64 kB extra field and nothing else. Each about
// 300 kB, sent without a length.
QByteArray gzipHeader(char flags) { return QByteArray("\x1f\x8b\x08", 3) + flags + QByteArray(5, '\0') + '\x03'; }
QByteArray packedWithoutLength(const QByteArray& body) {
  return "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" + body;
}
QByteArray endlessName() { return gzipHeader('\x08') + QByteArray(300000, 'n'); }
QByteArray emptyMembers() {
  // The header, an empty final block, the check sum and length of nothing.
  const QByteArray member = gzipHeader('\0') + QByteArray("\x03\x00", 2) + QByteArray(8, '\0');
  return member.repeated(300000 / member.size());
}
QByteArray extraFields() {
  const QByteArray member =
      gzipHeader('\x04') + "\xff\xff" + QByteArray(0xffff, 'e') + QByteArray("\x03\x00", 2) + QByteArray(8, '\0');
  return member.repeated(5);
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

// A server on 127.0.0.1 that answers one request with `size` bytes of body
// and names no length, writing as fast as the client takes it. It runs on a
// thread of its own, so the client's event loop can lag behind it, and it
// counts what it sent: whether the answer ended, or the client closed the
// connection while the server was still sending.
class LongServer {
 public:
  explicit LongServer(qint64 size) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, size] {
      client_ = ::accept(listener_, nullptr, nullptr);
      if (client_ < 0) return;
      char request[4096];
      (void)::recv(client_, request, sizeof request, 0);
      const char head[] = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
      bool open = ::send(client_, head, sizeof head - 1, MSG_NOSIGNAL) > 0;
      const std::string chunk(64 * 1024, 'x');
      while (open && sent_ < size) {
        const ssize_t n =
            ::send(client_, chunk.data(), size_t(std::min<qint64>(qint64(chunk.size()), size - sent_)), MSG_NOSIGNAL);
        open = n > 0;
        if (open) sent_ += n;
      }
      cut_ = !open;
      ::shutdown(client_, SHUT_WR);
      done_ = true;
    });
  }
  ~LongServer() {
    ::shutdown(listener_, SHUT_RDWR);                  // ends a wait for the client
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);  // and a send it no longer reads
    if (thread_.joinable()) thread_.join();
    if (client_ >= 0) ::close(client_);
    ::close(listener_);
  }
  quint16 port() const { return port_; }
  qint64 sent() const { return sent_; }
  // The answer has ended, or the client closed the connection before.
  bool done() const { return done_; }
  // The client closed the connection before the answer ended.
  bool cutByClient() const { return cut_; }

 private:
  int listener_ = -1;
  quint16 port_ = 0;
  std::thread thread_;
  std::atomic<int> client_{-1};
  std::atomic<qint64> sent_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> cut_{false};
};

// Answers each request with a canned answer and then keeps the program's own
// thread from running for a moment, so that the network layer's thread has
// read the whole answer, its error status included, before the program
// handles any of it: the order in which an error the program stops on would
// be reported twice.
class SluggishServer : public QObject {
 public:
  explicit SluggishServer(QByteArray raw) : raw_(std::move(raw)) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
          request_ += s->readAll();
          if (!request_.contains("\r\n\r\n")) return;
          request_.clear();
          s->write(raw_);
          s->waitForBytesWritten(testsupport::kWaitMs);
          QThread::msleep(300);
          s->disconnectFromHost();
        });
      }
    });
  }
  bool start() { return server_.listen(QHostAddress::LocalHost, 0); }
  quint16 port() const { return server_.serverPort(); }

 private:
  QTcpServer server_;
  QByteArray raw_;
  QByteArray request_;
};

// The box shown over `owner` while a download runs, once it shows.
QDialog* boxOver(QWidget* owner) {
  auto* box = owner->findChild<QDialog*>(QStringLiteral("downloadProgress"));
  return box && box->isVisible() && box->windowHandle() ? box : nullptr;
}

}  // namespace

class TstDownload : public QObject {
  Q_OBJECT

  QByteArray db_;  // a binary body of a few hundred kilobytes
  QByteArray gzipped_;  // db_ packed as gzip
  QByteArray bomb_;     // well under a hundred kilobytes that unpack to 80 MB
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
    server.route("/huge-length", "HTTP/1.1 200 OK\r\nContent-Length: 67108865\r\nConnection: close\r\n\r\nxx");
    server.route("/stall-headers", "", false);
    server.route("/stall-body",
                  "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", false);
    // Still sending when a short time limit runs out, never done within it.
    server.trickle("/trickle", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", 300);
    // Packed answers.
    const QByteArray& gzipped = gzipped_;
    server.route("/gzip", withLength("200 OK", gzipped, "Content-Encoding: gzip\r\n"));
    server.route("/deflate", withLength("200 OK", packed(db_, 1, 15), "Content-Encoding: deflate\r\n"));
    QByteArray broken = gzipped;
    broken[broken.size() - 8] = char(~broken[broken.size() - 8]);  // the check sum of the unpacked bytes
    server.route("/gzip-broken", withLength("200 OK", broken, "Content-Encoding: gzip\r\n"));
    server.route("/gzip-cut", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                                  gzipped.left(gzipped.size() / 2));
    server.route("/gzip-endless-name", packedWithoutLength(endlessName()));
    server.route("/gzip-empty-members", packedWithoutLength(emptyMembers()));
    server.route("/gzip-extra-fields", packedWithoutLength(extraFields()));
    server.route("/brotli", withLength("200 OK", "not really", "Content-Encoding: br\r\n"));
    // The bomb on a connection the server keeps open.
    server.route("/gzip-bomb", withLength("200 OK", bomb_, "Content-Encoding: gzip\r\n"), false);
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
    gzipped_ = packed(db_, 1, 15 + 16);
    bomb_ = packed(QByteArray(1024 * 1024, '\0'), 80, 15 + 16);
    QVERIFY(bomb_.size() < 100 * 1024);
  }

  // An error the program stops on is reported by the network layer once,
  // never a second time on the program's behalf.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem"))); }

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
    QTest::newRow("too big, the cap named")
        << "/huge-length" << db << ample << cap << "ダウンロードするデータが大きすぎます（上限 64 MB）。" << 200
        << QByteArray() << L{"/huge-length"};
    QTest::newRow("cut") << "/cut" << db << ample << cap << "途中" << 200 << QByteArray()
                         << L{"/cut"};
    // No answer at all, or an answer not done in time.
    const QString noAnswer = "サーバーの応答がないため、ダウンロードを中止しました（タイムアウト）。";
    const QString tooSlow =
        "サーバーからの受信が遅く、ダウンロードが時間内に終わらないため中止しました（タイムアウト）。";
    QTest::newRow("stall before headers")
        << "/stall-headers" << db << 300 << cap << noAnswer << 0 << QByteArray() << L{"/stall-headers"};
    QTest::newRow("stall in body") << "/stall-body" << db << 300 << cap << tooSlow << 200 << QByteArray()
                                   << L{"/stall-body"};
    QTest::newRow("trickle past the time limit")
        << "/trickle" << db << 300 << cap << tooSlow << 200 << QByteArray() << L{"/trickle"};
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
    // Packed answers: unpacked as they come, the cap counting unpacked bytes.
    QTest::newRow("gzip") << "/gzip" << db << ample << cap << "" << 200 << d << L{"/gzip"};
    QTest::newRow("deflate") << "/deflate" << db << ample << cap << "" << 200 << d << L{"/deflate"};
    QTest::newRow("gzip bomb") << "/gzip-bomb" << db << ample << cap << "大きすぎ" << 200 << QByteArray()
                               << L{"/gzip-bomb"};
    QTest::newRow("gzip, cap passed") << "/gzip" << db << ample << qint64(db_.size() - 1) << "大きすぎ" << 200
                                      << QByteArray() << L{"/gzip"};
    // The cap counts the bytes received as well: answers that never unpack
    // to a byte are stopped once that many have come.
    QTest::newRow("gzip, a name that never ends") << "/gzip-endless-name" << db << ample << qint64(100000) << "大きすぎ"
                                                  << 200 << QByteArray() << L{"/gzip-endless-name"};
    QTest::newRow("gzip, empty members") << "/gzip-empty-members" << db << ample << qint64(100000) << "大きすぎ" << 200
                                         << QByteArray() << L{"/gzip-empty-members"};
    QTest::newRow("gzip, extra fields alone") << "/gzip-extra-fields" << db << ample << qint64(100000) << "大きすぎ"
                                              << 200 << QByteArray() << L{"/gzip-extra-fields"};
    QTest::newRow("gzip broken") << "/gzip-broken" << db << ample << cap << "壊れて" << 200 << QByteArray()
                                 << L{"/gzip-broken"};
    QTest::newRow("gzip cut") << "/gzip-cut" << db << ample << cap << "途中" << 200 << QByteArray() << L{"/gzip-cut"};
    QTest::newRow("unknown packing") << "/brotli" << db << ample << cap << "圧縮形式" << 200 << QByteArray()
                                     << L{"/brotli"};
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
    QVERIFY(!r.noSpace);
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

  // The box over the owner while the download runs: it says how much has
  // arrived of how much, and 中止 (clicked, Esc, or the box's close box)
  // stops a stalled download at once, long before its time limit. The box
  // stays shown and modal until the download has ended; then nothing is
  // left behind, the old file stays, the box is gone. A click on the owner
  // meanwhile is dropped.
  void cancelledFromItsBox_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("中止 clicked") << "click";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("the close box") << "close";
  }
  void cancelledFromItsBox() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tessaly.db");
    writeFile(path, "previous database");
    CannedServer server;
    QVERIFY(server.start());
    server.route("/stall", "HTTP/1.1 200 OK\r\nContent-Length: 300000\r\n\r\n" + QByteArray(5000, 'x'), false);

    QWidget owner(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    auto* button = new QPushButton(QStringLiteral("owner"), &owner);
    int ownerClicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++ownerClicks; });
    owner.resize(400, 300);
    QVERIFY(testsupport::showActive(&owner));

    QString shown;  // what the box said when the user stopped it
    bool modal = false, onTop = false;
    bool stayed = false;  // the box still shown and modal once the user stopped it
    std::function<void()> whenReceived = [&] {
      QDialog* box = boxOver(&owner);
      auto* received = box ? box->findChild<QLabel*>(QStringLiteral("downloadReceived")) : nullptr;
      if (!received || !received->text().contains(QStringLiteral("5 kB"))) {
        QTimer::singleShot(10, this, whenReceived);
        return;
      }
      shown = received->text();
      modal = box->windowModality() == Qt::ApplicationModal && box->parentWidget() == &owner;
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      testsupport::clickThroughWindow(button);
      if (how == "click")
        testsupport::clickThroughWindow(box->findChild<QPushButton*>(QStringLiteral("downloadCancel")));
      else if (how == "esc")
        testsupport::keyThroughWindow(box, Qt::Key_Escape);
      else
        box->windowHandle()->close();
      stayed = box->isVisible() && QApplication::activeModalWidget() == box;
    };
    QTimer::singleShot(0, this, whenReceived);
    download::Options options;
    options.owner = &owner;
    const download::Result r =
        download::toFile(QUrl(QStringLiteral("http://127.0.0.1:%1/stall").arg(server.port())), path, options);

    QVERIFY(r.cancelled);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("ダウンロードを中止しました。"));
    QCOMPARE(shown, QStringLiteral("当選番号データベースをダウンロードしています。\n受信済み 5 kB / 293 kB"));
    QVERIFY(modal);
    QVERIFY(onTop);
    QVERIFY(stayed);
    QCOMPARE(readFile(path), QByteArray("previous database"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Tessaly.db"});
    QVERIFY(!owner.findChild<QDialog*>(QStringLiteral("downloadProgress")));
    QCoreApplication::processEvents();
    QCOMPARE(ownerClicks, 0);
  }

  // An error answer that has come in whole before the program handles it
  // (the network layer reports its error status itself) and an answer the
  // program refuses by its headers: each reported once (init() fails the
  // test on the network layer's warning of a second report).
  void errorAnswersReportedOnce_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("404") << withLength("404 Not Found", "not found") << qint64(1000) << "404";
    QTest::newRow("500") << withLength("500 Internal Server Error", "oops") << qint64(1000) << "500";
    QTest::newRow("too large") << withLength("200 OK", QByteArray(5000, 'x')) << qint64(1000) << "大きすぎ";
  }
  void errorAnswersReportedOnce() {
    QFETCH(QByteArray, raw);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, errorPart);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SluggishServer server(raw);
    QVERIFY(server.start());
    const download::Result r =
        download::toFile(QUrl(QStringLiteral("http://127.0.0.1:%1/loto/Tessaly.db").arg(server.port())),
                         dir.filePath("Tessaly.db"), {60000, maxBytes});
    QVERIFY2(r.error.contains(errorPart), qPrintable(r.error));
    // Whatever the network layer still had queued for the answer comes now.
    QCoreApplication::processEvents();
  }

  // An answer that names no length is stopped on the read that passes the
  // cap: the bytes taken are the cap and at most one read buffer more (the
  // network layer holds no more than that of the body, however fast the
  // server sends), and the program closes the connection while the server is
  // still sending an answer of twice the cap. Nothing is left behind.
  void endlessAnswerStoppedAtTheCap() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tessaly.db");
    const qint64 cap = 64 * 1024 * 1024;
    const qint64 answer = 2 * cap;
    LongServer server(answer);
    QVERIFY(server.port() != 0);
    const download::Result r = download::toFile(
        QUrl(QStringLiteral("http://127.0.0.1:%1/loto/Tessaly.db").arg(server.port())), path, {60000, cap});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("大きすぎます")), qPrintable(r.error));
    QVERIFY2(r.bytes > cap && r.bytes <= cap + download::kReadBuffer,
             qPrintable(QStringLiteral("%1 bytes read past the cap").arg(r.bytes - cap)));
    QTRY_VERIFY_WITH_TIMEOUT(server.done(), 60000);
    QVERIFY2(server.cutByClient() && server.sent() < answer,
             qPrintable(QStringLiteral("the server sent %1 of %2 bytes").arg(server.sent()).arg(answer)));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  }

  // A folder with no room for the body: the write fails for want of space
  // and the result says so, whether the body comes in large pieces, in
  // small ones (held before they are written) or unpacked. The old file
  // stays and nothing else is left behind.
  void fullFolder_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("large pieces") << "/loto/Tessaly.db";
    QTest::newRow("small pieces") << "/chunked";
    QTest::newRow("unpacked") << "/gzip";
  }
  void fullFolder() {
    QFETCH(QString, source);
    const SmallFolder dir(128 * 1024);  // less than half the body
    if (!dir.skipReason().isEmpty()) QSKIP(qPrintable(dir.skipReason()));
    const QString path = dir.filePath("Tessaly.db");
    writeFile(path, "previous database");
    CannedServer server;
    serve(server);
    const download::Result r = download::toFile(url(server, source), path, {60000, 64 * 1024 * 1024});
    QVERIFY(!r.ok);
    QVERIFY(r.noSpace);
    QCOMPARE(r.error, QStringLiteral("保存先のフォルダーの空きが足りないため、ダウンロードを中止しました。"));
    QCOMPARE(readFile(path), QByteArray("previous database"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Tessaly.db"});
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

QTEST_MAIN(TstDownload)
#include "tst_download.moc"
