#pragma once

// Reading printed PDFs back in the tests (poppler's pdfinfo and pdftoppm):
// the page size, the page count and the dark marks on a page.

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

namespace pdfcheck {

struct Info {
  int pages = 0;
  QSizeF pageMm;  // of the first page
};

inline Info info(const QString& pdf) {
  Info out;
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  if (!p.waitForFinished(30000)) return out;
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const QString& line : text.split('\n')) {
    if (line.startsWith(QLatin1String("Pages:"))) out.pages = line.mid(6).trimmed().toInt();
    if (line.startsWith(QLatin1String("Page size:"))) {
      const QStringList parts = line.mid(10).simplified().split(' ');  // "235.28 x 453.54 pts"
      if (parts.size() >= 3) out.pageMm = QSizeF(parts[0].toDouble() * 25.4 / 72, parts[2].toDouble() * 25.4 / 72);
    }
  }
  return out;
}

// Page `page` (from 1) rendered in grey at `dpi`.
inline QImage render(const QString& pdf, int page, int dpi) {
  QTemporaryDir dir;
  QProcess p;
  const QString base = dir.filePath(QStringLiteral("page"));
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                       QString::number(page), QStringLiteral("-singlefile"), pdf, base});
  if (!p.waitForFinished(60000)) return QImage();
  return QImage(base + QStringLiteral(".pgm"));
}

// The dark blobs of a page (pixels darker than 128), as rectangles in mm
// from the page's top-left corner, in reading order of their first pixel.
inline QVector<QRectF> marks(const QImage& page, int dpi) {
  QVector<QRectF> out;
  if (page.isNull()) return out;
  const QImage g = page.convertToFormat(QImage::Format_Grayscale8);
  const int w = g.width(), h = g.height();
  QVector<char> seen(qsizetype(w) * h, 0);
  const double mm = 25.4 / dpi;
  for (int y = 0; y < h; ++y) {
    const uchar* line = g.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      if (line[x] >= 128 || seen[qsizetype(y) * w + x]) continue;
      int x0 = x, x1 = x, y0 = y, y1 = y;
      QVector<QPoint> stack{QPoint(x, y)};
      seen[qsizetype(y) * w + x] = 1;
      while (!stack.isEmpty()) {
        const QPoint q = stack.takeLast();
        x0 = std::min(x0, q.x()), x1 = std::max(x1, q.x()), y0 = std::min(y0, q.y()), y1 = std::max(y1, q.y());
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint n = q + d;
          if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
          char& s = seen[qsizetype(n.y()) * w + n.x()];
          if (s || g.constScanLine(n.y())[n.x()] >= 128) continue;
          s = 1;
          stack << n;
        }
      }
      out << QRectF(x0 * mm, y0 * mm, (x1 - x0 + 1) * mm, (y1 - y0 + 1) * mm);
    }
  }
  return out;
}

}  // namespace pdfcheck
