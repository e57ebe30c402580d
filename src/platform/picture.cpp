/*
 * Keeps a drawing as a list of rectangle copies from one source image and turns it into pixels
 * only on demand. PictureBox::paintPicture trims and records copies, image() freezes them into a
 * Picture, and Picture::paint or toImage replays them in order over the back colour. A box refers
 * to one source at a time; what does not fit that record goes through flatten, whose rendered
 * bitmap becomes the new source. Changing the records requires dropping the cached Picture, or
 * image() would return stale content.
 */
#include "platform/picture.h"

#include <QPainter>
#include <QResource>
#include <limits>

#include "platform/twips.h"

namespace {

// The accessors return references, so a null Picture needs an empty object that outlives the call.
const std::vector<PictureCopy>& noCopies() {
  static const std::vector<PictureCopy> empty;
  return empty;
}

const QImage& noImage() {
  static const QImage empty;
  return empty;
}

// PictureCopy stores 16-bit fields; a cast of 40000 would wrap to -25536.
bool fitsInt16(int v) {
  return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

QRect srcRect(const PictureCopy& c) { return QRect(c.sx, c.sy, c.sw, c.sh); }
QRect dstRect(const PictureCopy& c) { return QRect(c.dx, c.dy, c.dw, c.dh); }

bool sameCopy(const PictureCopy& a, const PictureCopy& b) {
  return a.sx == b.sx && a.sy == b.sy && a.sw == b.sw && a.sh == b.sh && a.dx == b.dx &&
         a.dy == b.dy && a.dw == b.dw && a.dh == b.dh;
}

// Equal cache keys mean shared pixel data, which spares the pixel-by-pixel comparison.
bool sameImage(const QImage& a, const QImage& b) {
  return a.cacheKey() == b.cacheKey() || a == b;
}

}  // namespace

QImage shippedImage(const QString& resource, QSize size) {
  const QResource r(resource);
  // Compressed data cannot be read as pixels, and the exact byte count (10 x 10 needs 400) keeps
  // the image from reading past the resource.
  if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression ||
      r.size() != qint64(size.width()) * size.height() * 4)
    return QImage();
  return QImage(r.data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
}

// ---------------------------------------------------------------- Picture

QSize Picture::size() const { return d_ ? d_->size : QSize(); }

QColor Picture::backColor() const { return d_ ? d_->back : QColor(); }

const std::vector<PictureCopy>& Picture::copies() const { return d_ ? d_->copies : noCopies(); }

const QImage& Picture::source() const { return d_ ? d_->source : noImage(); }

void Picture::paint(QPainter& p, QPoint topLeft) const {
  if (!d_) return;
  const QRect own(QPoint(0, 0), d_->size);
  p.fillRect(own.translated(topLeft), d_->back);
  for (const PictureCopy& c : d_->copies) {
    const QRect dst = dstRect(c);
    if (c.dw == c.sw && c.dh == c.sh) {
      // One to one: cut the source down to the visible part.
      const QRect vis = dst & own;
      if (vis.isEmpty()) continue;
      // The source start moves by as much as was cut off the target: with dx -5, dw 20 and sx 40,
      // the visible part starts at 0 and reads 15 pixels from sx 45.
      const QRect src(c.sx + vis.x() - c.dx, c.sy + vis.y() - c.dy, vis.width(), vis.height());
      p.drawImage(vis.topLeft() + topLeft, d_->source, src);
    } else {
      if (!dst.intersects(own)) continue;
      p.save();
      // A stretched copy keeps its full rectangles, so its scale stays the same, and is cut by the
      // clip. A clip the caller has set is narrowed, not replaced.
      p.setClipRect(own.translated(topLeft), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
      p.drawImage(QRectF(dst.translated(topLeft)), d_->source, QRectF(srcRect(c)));
      p.restore();
    }
  }
}

QImage Picture::toImage() const {
  if (!d_ || d_->size.isEmpty()) return QImage();
  // An opaque back gives a format without alpha, so a bitmap made by flatten can later be dropped
  // as covered in paintPicture.
  QImage img(d_->size, d_->back.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  paint(p, QPoint(0, 0));
  return img;
}

bool Picture::operator==(const Picture& o) const {
  if (d_ == o.d_) return true;
  if (!d_ || !o.d_) return false;
  if (d_->size != o.d_->size || d_->back != o.d_->back) return false;
  if (d_->copies.size() != o.d_->copies.size()) return false;
  for (size_t i = 0; i < d_->copies.size(); ++i)
    if (!sameCopy(d_->copies[i], o.d_->copies[i])) return false;
  // The source comes last because it may need a full pixel comparison; without copies it has no
  // effect on the picture.
  return d_->copies.empty() || sameImage(d_->source, o.d_->source);
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(int widthTwips, int heightTwips, QColor back)
    : size_(twips::toPx(widthTwips), twips::toPx(heightTwips)), back_(back) {}

bool PictureBox::paintPicture(const QImage& source, int dx, int dy, int dw, int dh, int sx, int sy,
                              int sw, int sh) {
  if (source.isNull() || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
  const QRect src(sx, sy, sw, sh);
  if (!source.rect().contains(src)) return false;

  const QRect own(QPoint(0, 0), size_);
  QRect dst(dx, dy, dw, dh);
  const QRect vis = dst & own;
  if (vis.isEmpty()) return true;  // lands wholly outside: nothing to keep
  invalidate();

  const bool oneToOne = dw == sw && dh == sh;
  PictureCopy c;
  if (oneToOne) {
    // Keep only the part inside the box.
    c = {qint16(sx + vis.x() - dx), qint16(sy + vis.y() - dy), qint16(vis.width()),
         qint16(vis.height()), qint16(vis.x()), qint16(vis.y()), qint16(vis.width()),
         qint16(vis.height())};
    // Width 0 marks a copy the record cannot hold; a recordable one has a positive width.
    if (!fitsInt16(sx + vis.x() - dx) || !fitsInt16(sy + vis.y() - dy)) c.sw = 0;
  } else {
    const bool fits = fitsInt16(sx) && fitsInt16(sy) && fitsInt16(sw) && fitsInt16(sh) &&
                      fitsInt16(dx) && fitsInt16(dy) && fitsInt16(dw) && fitsInt16(dh);
    c = {qint16(sx), qint16(sy), qint16(sw), qint16(sh),
         qint16(dx), qint16(dy), qint16(dw), qint16(dh)};
    if (!fits) c.sw = 0;
  }

  // With no copies left nothing refers to the old source, so any image may take its place.
  const bool sameSource = copies_.empty() || sameImage(source_, source);
  if (c.sw == 0 || !sameSource) {
    flatten([&](QPainter& p) {
      if (oneToOne)
        p.drawImage(dst.topLeft(), source, src);
      else
        p.drawImage(QRectF(dst), source, QRectF(src));
    });
    return true;
  }

  if (copies_.empty()) source_ = source;
  // An opaque copy hides whatever it covers wholly; drop those so a box that
  // is painted over and over without clearing stays small.
  if (!source_.hasAlphaChannel()) {
    std::erase_if(copies_, [&](const PictureCopy& old) {
      // Stretched records may reach past the box, so only their visible part has to be covered.
      return vis.contains(dstRect(old) & own);
    });
  }
  copies_.push_back(c);
  return true;
}

Picture PictureBox::image() const {
  if (cached_.isNull()) {
    auto d = std::make_shared<Picture::Data>();
    d->size = size_;
    d->back = back_;
    if (!copies_.empty()) d->source = source_;
    d->copies = copies_;
    // The snapshot has its own list of copies, and Pictures returned until the next change share
    // it, so comparing them ends at the pointer check.
    cached_.d_ = std::move(d);
  }
  return cached_;
}

void PictureBox::clear() {
  if (copies_.empty() && source_.isNull()) return;  // already blank; the cached picture holds
  copies_.clear();
  source_ = QImage();
  invalidate();
}

void PictureBox::setPicture(const Picture& pic) {
  clear();
  if (pic.isNull() || pic.copies().empty()) {
    if (!pic.isNull() && pic.backColor() != back_)
      flatten([&](QPainter& p) { pic.paint(p, QPoint(0, 0)); });
    return;
  }
  if (pic.backColor() != back_) {
    // The picture's own back colour shows over its area: keep it as a bitmap.
    flatten([&](QPainter& p) { pic.paint(p, QPoint(0, 0)); });
    return;
  }
  // clear() returns early on a blank box and leaves its cached picture, which would otherwise hide
  // the copies added below.
  invalidate();
  const QRect own(QPoint(0, 0), size_);
  const QRect picArea(QPoint(0, 0), pic.size());
  source_ = pic.source();
  for (const PictureCopy& c : pic.copies()) {
    // The picture clips its copies to its own size; the box to its size.
    const QRect dst = dstRect(c);
    if (!dst.intersects(own & picArea)) continue;
    if (c.dw == c.sw && c.dh == c.sh && picArea.contains(dst & own)) {
      copies_.push_back(c);
    } else if (c.dw == c.sw && c.dh == c.sh) {
      // Trims to both areas: in a box 32 wide, a picture 20 wide with a copy at dx 10, dw 16 keeps
      // only 10 columns.
      const QRect vis = dst & own & picArea;
      copies_.push_back({qint16(c.sx + vis.x() - c.dx), qint16(c.sy + vis.y() - c.dy),
                         qint16(vis.width()), qint16(vis.height()), qint16(vis.x()),
                         qint16(vis.y()), qint16(vis.width()), qint16(vis.height())});
    } else if (picArea.contains(own) || picArea.contains(dst)) {
      copies_.push_back(c);
    } else {
      // A stretched copy cut by a picture smaller than the box: render it.
      copies_.clear();
      source_ = QImage();
      flatten([&](QPainter& p) { pic.paint(p, QPoint(0, 0)); });
      return;
    }
  }
  if (copies_.empty()) source_ = QImage();
}

// A box of empty size yields a null image and stays unchanged. Afterwards the bitmap is the
// source, so painting from a different image flattens again until the box is cleared.
void PictureBox::flatten(const std::function<void(QPainter&)>& draw) {
  QImage img = image().toImage();
  if (img.isNull()) return;
  {
    QPainter p(&img);
    p.setClipRect(img.rect());
    draw(p);
  }
  invalidate();
  source_ = img;
  copies_.assign(1, PictureCopy{0, 0, qint16(img.width()), qint16(img.height()), 0, 0,
                                qint16(img.width()), qint16(img.height())});
}
