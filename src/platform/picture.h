#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "platform/colors.h"

class QPainter;

// Pixels drawn when the program was built and shipped inside it as a
// resource (32-bit pixels 0xffRRGGBB, row after row): the image, read in
// place without decoding, when the resource holds exactly `size`; a null
// image otherwise.
QImage shippedImage(const QString& resource, QSize size);

// One copy of a rectangle of a source image (normally the ball sprite) to a
// place in a picture, optionally stretched.
struct PictureCopy {
  qint16 sx, sy, sw, sh;  // source rectangle
  qint16 dx, dy, dw, dh;  // target rectangle in the picture
};

// An immutable picture: a size, a back colour and the list of copies made
// from one source image. Cheap to copy and to keep per grid cell: it holds
// only the description, never its own bitmap, and is rendered on demand.
class Picture {
 public:
  Picture() = default;
  bool isNull() const { return !d_; }
  QSize size() const;
  QColor backColor() const;
  const std::vector<PictureCopy>& copies() const;
  const QImage& source() const;

  // Paints the picture with its top-left corner at `topLeft`, clipped to its
  // own size (copies that reach past the edge lose what lies outside).
  void paint(QPainter& p, QPoint topLeft) const;
  QImage toImage() const;

  bool operator==(const Picture& o) const;
  bool operator!=(const Picture& o) const { return !(*this == o); }

 private:
  friend class PictureBox;
  struct Data {
    QSize size;
    QColor back;
    QImage source;
    std::vector<PictureCopy> copies;
  };
  std::shared_ptr<const Data> d_;
};

// A hidden picture box with persistent drawing: what is painted stays until
// the box is cleared. Painting records the copy; image() hands out the
// current content as a Picture.
class PictureBox {
 public:
  // Size in twips as stored (15 twips a pixel), back colour.
  PictureBox(int widthTwips, int heightTwips, QColor back);

  QSize size() const { return size_; }  // pixels
  QColor backColor() const { return back_; }

  // Copies (sx, sy, sw, sh) of `source` to (dx, dy) with size (dw, dh).
  // Returns false, and paints nothing, when the source rectangle does not lie
  // wholly inside the source image or the source is null.
  bool paintPicture(const QImage& source, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                    int sh);
  // One-to-one copy.
  bool paintPicture(const QImage& source, int dx, int dy, int sx, int sy, int w, int h) {
    return paintPicture(source, dx, dy, w, h, sx, sy, w, h);
  }

  // The current content. The Picture is a snapshot: later painting or
  // clearing of the box leaves it unchanged. Cached until the next change.
  Picture image() const;
  void clear();           // back to plain back colour
  // Assigns a picture (`IC.Picture = DEL_P.Picture`): the box then shows
  // that picture at its top-left corner (its copies; over its own area its
  // back colour when that differs from the box's). A blank picture of the
  // box's back colour clears the box.
  void setPicture(const Picture& p);
  bool isBlank() const { return copies_.empty(); }

 private:
  QSize size_;
  QColor back_;
  QImage source_;
  std::vector<PictureCopy> copies_;
  mutable Picture cached_;

  void invalidate() { cached_ = Picture(); }
  // Replaces the content by one bitmap: the box's current content with
  // `draw` painted over it. Used for the rare copies that the compact record
  // cannot hold (a second source image, coordinates out of range).
  void flatten(const std::function<void(QPainter&)>& draw);
};
