#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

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

}  // namespace

class TstDownload : public QObject {
  Q_OBJECT

  CannedServer server_;
  QByteArray db_;  // a binary body of a few hundred kilobytes
  quint16 closedPort_ = 0;
  QList<QByteArray> previousRow_;  // what the server was asked in the row before

  QUrl url(const QString& pathOrUrl) const {
    QString u = pathOrUrl;
    u.replace("%PORT%", QString::number(server_.port()));
    u.replace("%CLOSED%", QString::number(closedPort_));
    return QUrl(u.startsWith('/') ? QStringLiteral("http://127.0.0.1:%1%2").arg(server_.port()).arg(u)
                                  : u);
  }

 private slots:
  void initTestCase() {
    // Talk to the local server directly, whatever proxy the environment names.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(server_.start());
    {
      QTcpServer probe;  // a port that nobody listens on
      QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
      closedPort_ = probe.serverPort();
    }

    for (quint32 i = 0; i < 300000; ++i) db_ += char((i * 7919u + i / 251u) & 0xffu);
    const QByteArray big(5000, 'x');
    const QByteArray self = "http://127.0.0.1:" + QByteArray::number(server_.port());

    server_.route("/loto/Tessaly.db", withLength("200 OK", db_));
    server_.route("/chunked", chunked(db_, 4096));
    server_.route("/nolength", withoutLength(db_));
    server_.route("/empty", withLength("200 OK", ""));
    server_.route("/moved", redirect(302, "/loto/Tessaly.db"));
    server_.route("/moved-twice", redirect(301, self + "/moved"));
    server_.route("/loop", redirect(307, "/loop"));
    server_.route("/to-https", redirect(302, "https://127.0.0.1:" +
                                                 QByteArray::number(server_.port()) +
                                                 "/loto/Tessaly.db"));
    server_.route("/to-ftp", redirect(302, "ftp://127.0.0.1/loto/Tessaly.db"));
    server_.route("/error", withLength("500 Internal Server Error", "oops"));
    server_.route("/big-length", withLength("200 OK", big));
    server_.route("/big-chunked", chunked(big, 700));
    server_.route("/big-nolength", withoutLength(big));
    server_.route("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
    server_.route("/stall-headers", "", false);
    server_.route("/stall-body",
                  "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", false);
  }

  // Every outcome: the target holds the new body on success and is untouched
  // otherwise; no temporary file stays in the folder; the call ends within
  // its time limit.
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
    const QString db = "Tessaly.db";
    const QByteArray d = db_;
    using L = QByteArrayList;
    QTest::newRow("with length") << "/loto/Tessaly.db" << db << 3000 << cap << "" << 200 << d
                                 << L{"/loto/Tessaly.db"};
    QTest::newRow("chunked") << "/chunked" << db << 3000 << cap << "" << 200 << d << L{"/chunked"};
    QTest::newRow("no length") << "/nolength" << db << 3000 << cap << "" << 200 << d
                               << L{"/nolength"};
    QTest::newRow("empty body") << "/empty" << db << 3000 << cap << "" << 200 << QByteArray()
                                << L{"/empty"};
    QTest::newRow("exactly max") << "/big-chunked" << db << 3000 << qint64(5000) << "" << 200
                                 << QByteArray(5000, 'x') << L{"/big-chunked"};
    QTest::newRow("redirect relative") << "/moved" << db << 3000 << cap << "" << 200 << d
                                       << L{"/moved", "/loto/Tessaly.db"};
    QTest::newRow("redirect absolute, twice")
        << "/moved-twice" << db << 3000 << cap << "" << 200 << d
        << L{"/moved-twice", "/moved", "/loto/Tessaly.db"};

    QTest::newRow("404") << "/loto/missing.db" << db << 3000 << cap << "404" << 404
                         << QByteArray() << L{"/loto/missing.db"};
    QTest::newRow("500") << "/error" << db << 3000 << cap << "500" << 500 << QByteArray()
                         << L{"/error"};
    QTest::newRow("too big, length") << "/big-length" << db << 3000 << qint64(4999) << "大きすぎ"
                                     << 200 << QByteArray() << L{"/big-length"};
    QTest::newRow("too big, chunked") << "/big-chunked" << db << 3000 << qint64(4999)
                                      << "大きすぎ" << 200 << QByteArray() << L{"/big-chunked"};
    QTest::newRow("too big, no length") << "/big-nolength" << db << 3000 << qint64(4999)
                                        << "大きすぎ" << 200 << QByteArray()
                                        << L{"/big-nolength"};
    QTest::newRow("cut") << "/cut" << db << 3000 << cap << "途中" << 200 << QByteArray()
                         << L{"/cut"};
    QTest::newRow("stall before headers") << "/stall-headers" << db << 300 << cap
                                          << "タイムアウト" << 0 << QByteArray()
                                          << L{"/stall-headers"};
    QTest::newRow("stall in body") << "/stall-body" << db << 300 << cap << "タイムアウト" << 200
                                   << QByteArray() << L{"/stall-body"};
    QTest::newRow("redirect to https") << "/to-https" << db << 3000 << cap << "転送先" << 302
                                       << QByteArray() << L{"/to-https"};
    QTest::newRow("redirect to ftp") << "/to-ftp" << db << 3000 << cap << "転送先" << 302
                                     << QByteArray() << L{"/to-ftp"};
    QTest::newRow("redirect loop") << "/loop" << db << 3000 << cap << "転送が多すぎ" << 307
                                   << QByteArray() << L(6, "/loop");
    QTest::newRow("connection refused") << "http://127.0.0.1:%CLOSED%/loto/Tessaly.db" << db
                                        << 3000 << cap << "接続できません" << 0 << QByteArray()
                                        << L{};
    QTest::newRow("missing folder") << "/loto/Tessaly.db" << "missing/Tessaly.db" << 3000 << cap
                                    << "フォルダー" << 0 << QByteArray() << L{};
    QTest::newRow("ftp url") << "ftp://127.0.0.1:%PORT%/loto/Tessaly.db" << db << 3000 << cap
                             << "http" << 0 << QByteArray() << L{};
    QTest::newRow("no host") << "http:///loto/Tessaly.db" << db << 3000 << cap << "アドレス" << 0
                             << QByteArray() << L{};
    QTest::newRow("file url") << "file:///etc/hostname" << db << 3000 << cap << "http" << 0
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
    server_.requested.clear();

    QElapsedTimer clock;
    clock.start();
    const download::Result r = download::toFile(url(source), path, {timeoutMs, maxBytes});
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(r.ok, errorPart.isEmpty());
    QCOMPARE(r.httpStatus, httpStatus);
    // Qt's HTTP layer sometimes sends a request once more by itself when a
    // connection closes, and such a repeat of the previous row can reach the
    // server late. What matters is which paths were asked, in which order.
    const auto distinct = [](const QList<QByteArray>& paths) {
      QList<QByteArray> out;
      for (const QByteArray& p : paths)
        if (!out.contains(p)) out << p;
      return out;
    };
    QList<QByteArray> asked;
    for (const QByteArray& p : distinct(server_.requested))
      if (requested.contains(p) || !previousRow_.contains(p)) asked << p;
    previousRow_ = server_.requested;
    QCOMPARE(asked, distinct(requested));
    // A redirect loop must still have been followed as often as expected.
    QVERIFY(server_.requested.count(requested.value(0)) >= requested.count(requested.value(0)));
    QVERIFY2(elapsed < timeoutMs + 1500, qPrintable(QString::number(elapsed)));
    if (r.ok) {
      QVERIFY(r.error.isEmpty());
      QCOMPARE(r.bytes, qint64(body.size()));
      QVERIFY(readFile(path) == body);
    } else {
      QVERIFY2(r.error.contains(errorPart), qPrintable(r.error));
      if (QFileInfo(path).absoluteDir().exists()) QCOMPARE(readFile(path), old);
    }
    if (errorPart == "タイムアウト") QVERIFY(elapsed >= timeoutMs - 50);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
             before);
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

    const download::Result r =
        download::toFile(url("/loto/Tessaly.db"), path, {3000, 64 * 1024 * 1024});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(reader.readAll(), QByteArray("previous database"));
    QVERIFY(readFile(path) == db_);
  }
};

QTEST_GUILESS_MAIN(TstDownload)
#include "tst_download.moc"
