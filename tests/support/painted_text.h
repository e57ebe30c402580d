#pragma once

// Where a painter puts its texts. TextRecorder is a paint device that draws
// nothing: it notes every text it is given, with the box of its whole
// advance in device pixels (before any clipping) and the font it was drawn
// in, so that a test can tell whether a cell's text lies whole inside the
// cell. Its resolution is that of an image, which is the screen's.
//
//   testsupport::TextRecorder device(200, 40);
//   { QPainter p(&device); grid.paintCell(p, QRect(0, 0, 33, 21), r, c); }
//   for (const testsupport::PaintedText& t : device.texts()) ... t.box ...

#include <QFont>
#include <climits>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace testsupport {

struct PaintedText {
  QString text;
  QRectF box;
  QFont font;
};

class TextRecorder : public QPaintDevice {
 public:
  TextRecorder(int width, int height) : width_(width), height_(height) {}
  ~TextRecorder() override = default;
  const QList<PaintedText>& texts() const { return engine_.texts; }
  void clear() { engine_.texts.clear(); }
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    static const QImage like(1, 1, QImage::Format_ARGB32);
    switch (m) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmWidthMM: return width_ * 254 / (10 * like.logicalDpiX());
      case PdmHeightMM: return height_ * 254 / (10 * like.logicalDpiY());
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmPhysicalDpiX: return like.logicalDpiX();
      case PdmDpiY:
      case PdmPhysicalDpiY: return like.logicalDpiY();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override {
      if (s.state() & QPaintEngine::DirtyTransform) transform = s.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
      texts << PaintedText{item.text(), transform.mapRect(box), item.font()};
    }
    Type type() const override { return QPaintEngine::User; }

    QList<PaintedText> texts;
    QTransform transform;
  };

  mutable Engine engine_;
  int width_, height_;
};

}  // namespace testsupport
