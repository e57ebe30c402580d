#pragma once

// An HTTP server on 127.0.0.1 for the download tests, started by the test
// itself: each path answers with the raw bytes stored for it.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Answers each request on 127.0.0.1 with the raw bytes stored for its path;
// unknown paths get a 404. A route that does not close stalls: the socket
// stays open with nothing more to send. A trickling route goes on sending.
class CannedServer : public QObject {
 public:
  struct Route {
    QByteArray raw;
    bool close = true;
    int trickle = 0;  // bytes sent one by one after `raw`
  };

  bool start() { return server_.listen(QHostAddress::LocalHost, 0); }
  quint16 port() const { return server_.serverPort(); }
  void route(const QByteArray& path, const QByteArray& raw, bool close = true) {
    routes_.insert(path, {raw, close, 0});
  }
  // Answers `path` with `raw`, then one byte more every 10 ms, `count`
  // times, and closes: a server still sending, slowly.
  void trickle(const QByteArray& path, const QByteArray& raw, int count) { routes_.insert(path, {raw, true, count}); }
  QList<QByteArray> requested;  // paths in the order asked for

  CannedServer() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
      }
    });
  }

 private:
  void serve(QTcpSocket* s) {
    QByteArray& buf = pending_[s];
    buf += s->readAll();
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray path = buf.left(buf.indexOf("\r\n")).split(' ').value(1);
    pending_.remove(s);
    requested << path;
    const Route r = routes_.value(
        path, {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found", true, 0});
    s->write(r.raw);
    if (r.trickle > 0) {
      auto* timer = new QTimer(s);  // gone with the connection
      connect(timer, &QTimer::timeout, s, [s, timer, left = r.trickle]() mutable {
        s->write("x");
        if (--left > 0) return;
        timer->stop();
        s->disconnectFromHost();
      });
      timer->start(10);
      return;
    }
    if (r.close) s->disconnectFromHost();
  }

  QTcpServer server_;
  QHash<QByteArray, Route> routes_;
  QHash<QTcpSocket*, QByteArray> pending_;
};

inline QByteArray withLength(const QByteArray& status, const QByteArray& body,
                      const QByteArray& extra = {}) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}
