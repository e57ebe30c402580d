#pragma once

// Reading printed PDFs back in the tests (poppler's pdfinfo and pdftoppm):
// the page size, the page count and the dark marks on a page; and the jobs
// of the private CUPS server with the PDFs its queues wrote.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>
#include <cups/cups.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include "helper_process.h"
#include "waits.h"

namespace pdfcheck {

struct Info {
  int pages = 0;
  QSizeF pageMm;  // of the first page
};

inline Info info(const QString& pdf) {
  Info out;
  QProcess p;
  testsupport::endWithTest(p);
  p.start(QStringLiteral("pdfinfo"), {pdf});
  if (!p.waitForFinished(testsupport::kWaitMs)) return out;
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
  testsupport::endWithTest(p);
  const QString base = dir.filePath(QStringLiteral("page"));
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                       QString::number(page), QStringLiteral("-singlefile"), pdf, base});
  if (!p.waitForFinished(testsupport::kWaitMs)) return QImage();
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

// The words of page 1 with their boxes in mm (pdftotext -bbox).
inline QList<std::pair<QString, QRectF>> words(const QString& pdf) {
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("words.html"));
  QProcess p;
  testsupport::endWithTest(p);
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1"), pdf, html});
  if (!p.waitForFinished(testsupport::kWaitMs)) return {};
  QFile f(html);
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  QList<std::pair<QString, QRectF>> out;
  const double mm = 25.4 / 72;
  for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(f.readAll()))) {
    const QPointF a(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
    const QPointF b(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
    out.append({m.captured(5), QRectF(a, b)});
  }
  return out;
}

inline QRectF wordBox(const QList<std::pair<QString, QRectF>>& words, const QString& text) {
  for (const auto& [w, box] : words)
    if (w == text) return box;
  return QRectF();
}

// The mark whose top-left corner lies nearest to (x, y) mm.
inline QRectF nearest(const QVector<QRectF>& marks, double x, double y) {
  QRectF best;
  double dist = 1e9;
  for (const QRectF& b : marks) {
    const double d = std::hypot(b.left() - x, b.top() - y);
    if (d < dist) dist = d, best = b;
  }
  return best;
}

// The folder the private CUPS server's PDF queues write to.
inline QString pdfFolder() {
  QFile f(qEnvironmentVariable("LUMARIX_CUPS_DIR") + QStringLiteral("/pdf-out"));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll()).trimmed();
}

// The newest job the server has been given, finished or not; 0 before the
// first. A job is handed over while the printing call runs, so a call that
// printed nothing leaves this number as it was.
inline int lastJobId() {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  int last = 0;
  for (int i = 0; i < n; ++i) last = std::max(last, jobs[i].id);
  cupsFreeJobs(n, jobs);
  return last;
}

// The first job after job `afterId` (ids grow, but need not start at 1) and
// its state as the server reports it; id 0 while there is none.
inline std::pair<int, ipp_jstate_t> jobAfter(int afterId) {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::pair<int, ipp_jstate_t> out{0, IPP_JSTATE_PENDING};
  for (int i = 0; i < n; ++i)
    if (jobs[i].id > afterId && (out.first == 0 || jobs[i].id < out.first)) out = {jobs[i].id, jobs[i].state};
  cupsFreeJobs(n, jobs);
  return out;
}

// The PDF of the first job after job `afterId`, once the server reports that
// job completed (the PDF queue's backend has then written the file whole);
// "" when the job ended otherwise or never came.
inline QString waitForJobPdf(int afterId) {
  auto job = jobAfter(afterId);
  // Only a server that hangs keeps a job unfinished this long.
  for (const QDeadlineTimer until(testsupport::kLongWaitMs); job.second < IPP_JSTATE_STOPPED && !until.hasExpired();) {
    QTest::qWait(100);
    job = jobAfter(afterId);
  }
  if (job.first == 0 || job.second != IPP_JSTATE_COMPLETED) return QString();
  const QStringList found = QDir(pdfFolder()).entryList(
      {QStringLiteral("*-job_%1.pdf").arg(job.first)}, QDir::Files, QDir::Name);
  return found.size() == 1 ? QDir(pdfFolder()).filePath(found.first()) : QString();
}

}  // namespace pdfcheck
