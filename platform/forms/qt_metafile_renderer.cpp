/*
 * Plays Windows and enhanced metafile records onto an image of the requested size. Render makes a
 * Canvas, hands the bytes to PlayWmf or PlayEmf, then calls Finish to copy the picture out as
 * straight ARGB. Each player walks its records with a Reader, which throws kv::Error on any read
 * past a record or the file. It turns each record it knows into a Canvas call or a direct QPainter
 * draw. The Canvas holds the state records change between draws: the window-to-image transform,
 * the object table, the current position, the font, the text colours and the alignment. An object
 * must be created before it is selected; selecting an empty or unknown slot leaves the painter as
 * it was.
 */
#include "platform/forms/qt_metafile_renderer.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "image/bmp_codec.h"

namespace kv {
namespace {

// Bounds-checked little-endian reads inside one record.
class Reader {
 public:
  // The reader only views the bytes, so whoever owns the span must keep it alive while the reader
  // is used.
  Reader(std::span<const uint8_t> data) : data_(data) {}
  size_t Size() const { return data_.size(); }
  uint32_t U32(size_t at) const { return Get<uint32_t>(at); }
  // Signed reads keep the same bits, so 0xFFFFFFFF reads as -1.
  int32_t I32(size_t at) const { return static_cast<int32_t>(Get<uint32_t>(at)); }
  uint16_t U16(size_t at) const { return Get<uint16_t>(at); }
  int16_t I16(size_t at) const { return static_cast<int16_t>(Get<uint16_t>(at)); }
  uint8_t U8(size_t at) const { return Get<uint8_t>(at); }
  std::span<const uint8_t> Bytes(size_t at, size_t count) const {
    // The test is written as count > size - at, and at is checked first, so neither the
    // subtraction nor a huge count can wrap around and pass.
    if (at > data_.size() || count > data_.size() - at) throw Error("Metafile: record too short");
    return data_.subspan(at, count);
  }

 private:
  template <class T>
  T Get(size_t at) const {
    const auto bytes = Bytes(at, sizeof(T));
    T value{};
    // memcpy is used because offsets inside a record need not be aligned for T.
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }
  std::span<const uint8_t> data_;
};

// The low byte is red, the next green, the next blue, and the top byte is ignored: 0x00FF8000
// gives red 0, green 128, blue 255.
QColor ColorRef(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The values as pen records give them; ToPen uses only the low four bits of style to pick the line
// pattern.
struct PenSpec {
  QColor color;
  int32_t width = 0;
  uint32_t style = 0;
};
struct BrushSpec {
  QColor color;
  uint32_t style = 0;  // 0 solid, 1 null, 2 hatched
};
// Height may be negative: Text draws at its absolute value, uses 12 pixels for 0, and draws bold
// for any weight of 600 or more.
struct FontSpecW {
  int32_t height = 0;
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  QString face;
};
// Palettes, regions and pattern brushes: they take a slot, selecting them
// changes nothing drawn here.
struct OtherObject {};
using GdiObject = std::variant<std::monostate, PenSpec, BrushSpec, FontSpecW, OtherObject>;

// The bytes of a device-independent bitmap's header, masks and colour table.
size_t DibHeaderSize(const Reader& dib) {
  // The first field is the header's own size. 12 marks the short core header, whose colour entries
  // are three bytes each: at 4 bits per pixel that is 12 + 16 * 3 = 60 bytes.
  const size_t header = dib.U32(0);
  if (header == 12) {
    const uint16_t bits = dib.U16(10);
    return header + (bits <= 8 ? (size_t{1} << bits) * 3 : 0);
  }
  // Longer headers use four-byte entries: the used-colour count capped at 256, or else a full
  // table below 9 bits per pixel. A 40-byte header at 8 bits with no count gives 40 + 256 * 4 =
  // 1064; compression 3 on a 40-byte header adds 12 bytes of masks.
  const uint16_t bits = dib.U16(14);
  const uint32_t compression = dib.U32(16);
  const uint32_t used = dib.U32(32);
  const size_t colors = used != 0 ? std::min<size_t>(used, 256) : (bits <= 8 ? size_t{1} << bits : 0);
  const size_t masks = (compression == 3 && header == 40) ? 12 : 0;
  return header + masks + colors * 4;
}

QPen ToPen(const PenSpec& pen) {
  // Any style bits above the low four are ignored.
  if ((pen.style & 0xF) == 5) return Qt::NoPen;  // PS_NULL
  QPen qpen(pen.color);
  qpen.setWidthF(pen.width <= 1 ? 0.0 : pen.width);  // 0: one device pixel
  switch (pen.style & 0xF) {
    case 1:
      qpen.setStyle(Qt::DashLine);
      break;
    case 2:
      qpen.setStyle(Qt::DotLine);
      break;
    case 3:
      qpen.setStyle(Qt::DashDotLine);
      break;
    case 4:
      qpen.setStyle(Qt::DashDotDotLine);
      break;
    default:
      break;
  }
  return qpen;
}

QBrush ToBrush(const BrushSpec& brush) {
  // Style 2 draws every hatch as a diagonal cross; any style other than 1 and 2 is solid.
  if (brush.style == 1) return Qt::NoBrush;
  return QBrush(brush.color, brush.style == 2 ? Qt::DiagCrossPattern : Qt::SolidPattern);
}

// The drawing state shared by both formats.
class Canvas {
 public:
  // Until a record selects others, shapes use a one-pixel black pen and a white fill.
  Canvas(int32_t width, int32_t height) : image_(width, height, QImage::Format_ARGB32_Premultiplied) {
    image_.fill(Qt::transparent);
    // image_ is declared before painter_, so the image exists when the painter begins on it.
    painter_.begin(&image_);
    painter_.setPen(QPen(Qt::black, 0));
    painter_.setBrush(Qt::white);
  }

  QPainter& Painter() { return painter_; }
  void SetWindowOrg(int32_t x, int32_t y) {
    org_ = QPointF(x, y);
    UpdateTransform();
  }
  void SetWindowExt(int32_t x, int32_t y) {
    // A zero extent would divide by zero in UpdateTransform, so it is ignored and the previous
    // scale stays.
    if (x == 0 || y == 0) return;
    ext_ = QPointF(x, y);
    UpdateTransform();
  }

  // Object tables: WMF fills the lowest free slot, EMF names its slot.
  void Put(size_t slot, GdiObject object) {
    // Slots past 65535 are dropped, so a large index cannot grow the table without bound.
    if (slot > 65535) return;
    if (objects_.size() <= slot) objects_.resize(slot + 1);
    objects_[slot] = std::move(object);
  }
  // This returns the lowest empty slot, or one past the end when every slot is taken. Deleting
  // slot 1 of three therefore makes the next WMF object land in slot 1.
  size_t FreeSlot() const {
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (std::holds_alternative<std::monostate>(objects_[i])) return i;
    }
    return objects_.size();
  }
  void Delete(size_t slot) {
    if (slot < objects_.size()) objects_[slot] = std::monostate{};
  }
  // Only pens, brushes and fonts change state. An OtherObject or an empty slot changes nothing.
  void Select(size_t slot) {
    if (slot >= objects_.size()) return;
    if (auto* pen = std::get_if<PenSpec>(&objects_[slot])) painter_.setPen(ToPen(*pen));
    if (auto* brush = std::get_if<BrushSpec>(&objects_[slot])) painter_.setBrush(ToBrush(*brush));
    // The font is only stored; Text builds a QFont from it at each draw.
    if (auto* font = std::get_if<FontSpecW>(&objects_[slot])) font_ = *font;
  }
  // Indexes 0 to 5 are brushes from white to black plus the null brush, and 6 to 8 are pens. Every
  // other stock index is ignored.
  void SelectStock(uint32_t index) {
    switch (index) {
      case 0:  // white brush
        painter_.setBrush(Qt::white);
        break;
      case 1:
        painter_.setBrush(QColor(0xC0, 0xC0, 0xC0));
        break;
      case 2:
        painter_.setBrush(QColor(0x80, 0x80, 0x80));
        break;
      case 3:
        painter_.setBrush(QColor(0x40, 0x40, 0x40));
        break;
      case 4:  // black brush
        painter_.setBrush(Qt::black);
        break;
      case 5:  // null brush
        painter_.setBrush(Qt::NoBrush);
        break;
      case 6:  // white pen
        painter_.setPen(QPen(Qt::white, 0));
        break;
      case 7:  // black pen
        painter_.setPen(QPen(Qt::black, 0));
        break;
      case 8:  // null pen
        painter_.setPen(Qt::NoPen);
        break;
      default:
        break;
    }
  }

  void MoveTo(QPointF p) { position_ = p; }
  // This draws from the current position and then moves it, so a run of LineTo records makes one
  // connected line.
  void LineTo(QPointF p) {
    painter_.drawLine(position_, p);
    position_ = p;
  }

  void SetTextColor(QColor color) { text_color_ = color; }
  void SetBackground(QColor color) { background_ = color; }
  void SetBackgroundOpaque(bool opaque) { opaque_ = opaque; }
  void SetTextAlign(uint32_t align) { text_align_ = align; }

  void Text(QPointF at, const QString& text) {
    // A font with no face falls back to a default face.
    QFont font(font_.face.isEmpty() ? QStringLiteral("MS Sans Serif") : font_.face);
    const int32_t height = font_.height == 0 ? 12 : std::abs(font_.height);
    font.setPixelSize(std::max(1, height));
    font.setWeight(font_.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(font_.italic);
    font.setUnderline(font_.underline);
    // save and restore keep the text font and colour pen from carrying over to later shapes.
    painter_.save();
    painter_.setFont(font);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    double x = at.x();
    // Bits 2 and 4 together centre the text, bit 2 alone right-aligns it, and anything else leaves
    // it left-aligned. For text 40 wide at x 100, centred text starts at 80 and right-aligned text
    // at 60.
    if ((text_align_ & 6) == 6) {
      x -= width / 2;
    } else if (text_align_ & 2) {
      x -= width;
    }
    // By default the reference y is the top. Bits 8 and 16 together put the baseline on it, and
    // bit 8 alone puts the bottom on it, so the baseline sits one descent above.
    double baseline = at.y() + metrics.ascent();  // TA_TOP
    if ((text_align_ & 24) == 24) {
      baseline = at.y();
    } else if (text_align_ & 8) {
      baseline = at.y() - metrics.descent();
    }
    // The opaque fill covers the string's whole line height in the background colour.
    if (opaque_) {
      painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()), background_);
    }
    painter_.setPen(text_color_);
    painter_.drawText(QPointF(x, baseline), text);
    painter_.restore();
  }

  // DecodeBmp takes a whole file, so a 14-byte file header goes in front: bytes 0 and 1 hold the
  // signature, byte 2 the total size, and byte 10 the offset of the pixels, which start right
  // after the header and colour table.
  void Bitmap(const QRectF& target, const QRect& source, std::span<const uint8_t> info,
              std::span<const uint8_t> bits) {
    // A bitmap file around the device-independent bitmap.
    std::vector<uint8_t> file(14);
    file[0] = 'B';
    file[1] = 'M';
    const uint32_t size = static_cast<uint32_t>(14 + info.size() + bits.size());
    const uint32_t offset = static_cast<uint32_t>(14 + info.size());
    std::memcpy(file.data() + 2, &size, 4);
    std::memcpy(file.data() + 10, &offset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), bits.begin(), bits.end());
    const Bitmap32 picture = DecodeBmp(file.data(), file.size());
    // This QImage wraps picture's pixels without copying them, which holds only because picture
    // outlives drawImage. Stride counts pixels, so it is multiplied by 4 to give bytes.
    const QImage image(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                       picture.Stride() * 4, QImage::Format_RGB32);
    // An empty source rectangle draws the whole bitmap.
    painter_.drawImage(target, image, source.isEmpty() ? image.rect() : source);
  }

  void Save() { painter_.save(); }
  void Restore() { painter_.restore(); }

  // The painter must end before the image is converted. Rows are copied one at a time, width * 4
  // bytes each, into the rows of Bitmap32.
  Bitmap32 Finish() {
    painter_.end();
    const QImage argb = image_.convertToFormat(QImage::Format_ARGB32);
    Bitmap32 result(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
      std::memcpy(result.Row(y), argb.constScanLine(y), static_cast<size_t>(argb.width()) * 4);
    }
    return result;
  }

 private:
  void UpdateTransform() {
    QTransform t;
    // Scale first, then translate, so the window origin maps to the image corner. With a 200x100
    // image, extent 400x200 and origin (50,20), the point (50,20) lands at (0,0) and (450,220) at
    // (200,100).
    t.scale(static_cast<double>(image_.width()) / ext_.x(), static_cast<double>(image_.height()) / ext_.y());
    t.translate(-org_.x(), -org_.y());
    painter_.setWorldTransform(t);
  }

  QImage image_;
  QPainter painter_;
  QPointF org_{0, 0};
  QPointF ext_{1, 1};
  QPointF position_{0, 0};
  std::vector<GdiObject> objects_;
  FontSpecW font_;
  QColor text_color_ = Qt::black;
  QColor background_ = Qt::white;
  bool opaque_ = true;
  uint32_t text_align_ = 0;
};

QRectF Box(double left, double top, double right, double bottom) {
  // normalized keeps the size positive when a record gives its corners in reverse.
  return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

// Windows metafiles: 16-bit records after an optional placeable header.
void PlayWmf(std::span<const uint8_t> file, Canvas& canvas) {
  Reader whole(file);
  size_t at = 0;
  // A placeable header starts with this fixed value. Its bounds set the window, and its 22 bytes
  // are skipped.
  if (whole.U32(0) == 0x9AC6CDD7u) {
    const int16_t left = whole.I16(6);
    const int16_t top = whole.I16(8);
    canvas.SetWindowOrg(left, top);
    // The bounds are left, top, right, bottom at bytes 6 to 12; bounds of 0,0,1000,500 give an
    // extent of 1000x500.
    canvas.SetWindowExt(whole.I16(10) - left, whole.I16(12) - top);
    at = 22;
  }
  // The standard header's second word is its own length in 16-bit words, and the records begin
  // right after it.
  const size_t header_words = whole.U16(at + 2);
  at += header_words * 2;
  QPainter& p = canvas.Painter();
  while (at + 6 <= file.size()) {
    // Sizes count 16-bit words. Function 0, or a size smaller than the 6-byte record header, ends
    // playback.
    const size_t size = static_cast<size_t>(whole.U32(at)) * 2;
    const uint16_t function = whole.U16(at + 4);
    if (function == 0 || size < 6) break;
    const Reader r(whole.Bytes(at, size));
    // Parameters are stored in reverse, so for points a + 2 is x and a is y throughout.
    const size_t a = 6;  // first parameter
    auto points = [&](size_t offset, size_t count) {
      QPolygonF polygon;
      for (size_t i = 0; i < count; ++i) polygon << QPointF(r.I16(offset + i * 4), r.I16(offset + i * 4 + 2));
      return polygon;
    };
    switch (function) {
      case 0x020B:
        canvas.SetWindowOrg(r.I16(a + 2), r.I16(a));
        break;
      case 0x020C:
        canvas.SetWindowExt(r.I16(a + 2), r.I16(a));
        break;
      case 0x02FA:
        // New objects take the lowest free slot, and later select and delete records name them by
        // that number. The layout read here is style at a, width at a + 2 and colour at a + 6.
        canvas.Put(canvas.FreeSlot(), PenSpec{ColorRef(r.U32(a + 6)), r.I16(a + 2), r.U16(a)});
        break;
      case 0x02FC:
        canvas.Put(canvas.FreeSlot(), BrushSpec{ColorRef(r.U32(a + 2)), r.U16(a)});
        break;
      case 0x02FB: {
        FontSpecW font{r.I16(a), r.I16(a + 8), r.U8(a + 10) != 0, r.U8(a + 11) != 0, {}};
        std::string face;
        // The face is copied up to its terminator, the end of the record or 32 bytes, and is read
        // as Windows-1252.
        for (size_t i = a + 18; i < r.Size() && r.U8(i) != 0 && face.size() < 32; ++i) face += static_cast<char>(r.U8(i));
        font.face = QString::fromStdString(Cp1252ToUtf8(face));
        canvas.Put(canvas.FreeSlot(), font);
        break;
      }
      case 0x00F7:  // palette, region and pattern objects take a slot too
      case 0x01F9:
      case 0x06FF:
      case 0x0142:
        canvas.Put(canvas.FreeSlot(), OtherObject{});
        break;
      case 0x012D:
        canvas.Select(r.U16(a));
        break;
      case 0x01F0:
        canvas.Delete(r.U16(a));
        break;
      case 0x0209:
        canvas.SetTextColor(ColorRef(r.U32(a)));
        break;
      case 0x0201:
        canvas.SetBackground(ColorRef(r.U32(a)));
        break;
      case 0x0102:
        // Only mode 2 is opaque; every other value makes the background transparent.
        canvas.SetBackgroundOpaque(r.U16(a) == 2);
        break;
      case 0x012E:
        canvas.SetTextAlign(r.U16(a));
        break;
      case 0x0214:
        canvas.MoveTo(QPointF(r.I16(a + 2), r.I16(a)));
        break;
      case 0x0213:
        canvas.LineTo(QPointF(r.I16(a + 2), r.I16(a)));
        break;
      case 0x041B:
        // Fields are bottom, right, top, left. Right and bottom lie one past the last pixel, hence
        // the - 1: left 10 and right 20 cover x 10 to 19.
        p.drawRect(Box(r.I16(a + 6), r.I16(a + 4), r.I16(a + 2) - 1, r.I16(a) - 1));
        break;
      case 0x0418:
        p.drawEllipse(Box(r.I16(a + 6), r.I16(a + 4), r.I16(a + 2) - 1, r.I16(a) - 1));
        break;
      case 0x061C:
        // The corner ellipse's width and height are halved to give Qt's radii.
        p.drawRoundedRect(Box(r.I16(a + 10), r.I16(a + 8), r.I16(a + 6) - 1, r.I16(a + 4) - 1), r.I16(a + 2) / 2.0,
                          r.I16(a) / 2.0);
        break;
      case 0x0324:
        p.drawPolygon(points(a + 2, r.U16(a)));
        break;
      case 0x0325:
        p.drawPolyline(points(a + 2, r.U16(a)));
        break;
      case 0x0538: {
        const size_t polygons = r.U16(a);
        // A table of point counts comes first, then every point pair, four bytes per point.
        size_t offset = a + 2 + polygons * 2;
        QPainterPath path;
        for (size_t i = 0; i < polygons; ++i) {
          const size_t count = r.U16(a + 2 + i * 2);
          QPolygonF polygon = points(offset, count);
          // Each polygon is closed by repeating its first point, so no outline edge is left open.
          polygon << polygon.value(0);
          path.addPolygon(polygon);
          offset += count * 4;
        }
        p.drawPath(path);
        break;
      }
      case 0x0521: {
        const size_t count = r.U16(a);
        const auto text = r.Bytes(a + 2, count);
        // The string is padded to an even length, so 5 characters take 6 bytes; y and then x
        // follow the padding.
        const size_t after = a + 2 + ((count + 1) & ~size_t{1});
        canvas.Text(QPointF(r.I16(after + 2), r.I16(after)),
                    QString::fromStdString(Cp1252ToUtf8(std::string(text.begin(), text.end()))));
        break;
      }
      case 0x0A32: {
        const size_t count = r.U16(a + 4);
        const uint16_t options = r.U16(a + 6);
        // When either of the option bits in 0x0006 is set, an 8-byte rectangle comes before the
        // string.
        const size_t text_at = a + 8 + ((options & 0x0006) ? 8 : 0);
        const auto text = r.Bytes(text_at, count);
        canvas.Text(QPointF(r.I16(a + 2), r.I16(a)),
                    QString::fromStdString(Cp1252ToUtf8(std::string(text.begin(), text.end()))));
        break;
      }
      case 0x0F43: {  // StretchDIB: rop, usage, source and target rectangles, bitmap
        // Both rectangles are stored as height, width, y, x, with the source ahead of the target
        // and the bitmap at a + 22.
        const QRect source(r.I16(a + 12), r.I16(a + 10), r.I16(a + 8), r.I16(a + 6));
        const QRectF target(r.I16(a + 20), r.I16(a + 18), r.I16(a + 16), r.I16(a + 14));
        const Reader dib(r.Bytes(a + 22, r.Size() - (a + 22)));
        // The header size is clamped to the bytes present, so a short bitmap still splits here and
        // DecodeBmp receives what there is.
        const size_t header = std::min(DibHeaderSize(dib), dib.Size());
        canvas.Bitmap(target, source, dib.Bytes(0, header), dib.Bytes(header, dib.Size() - header));
        break;
      }
      case 0x0B41: {  // DIBStretchBlt
        // This has the same layout with one 16-bit field fewer, so every offset is 2 smaller.
        const QRect source(r.I16(a + 10), r.I16(a + 8), r.I16(a + 6), r.I16(a + 4));
        const QRectF target(r.I16(a + 18), r.I16(a + 16), r.I16(a + 14), r.I16(a + 12));
        const Reader dib(r.Bytes(a + 20, r.Size() - (a + 20)));
        const size_t header = std::min(DibHeaderSize(dib), dib.Size());
        canvas.Bitmap(target, source, dib.Bytes(0, header), dib.Bytes(header, dib.Size() - header));
        break;
      }
      case 0x001E:
        canvas.Save();
        break;
      case 0x0127:
        canvas.Restore();
        break;
      default:
        break;
    }
    at += size;
  }
}

// Enhanced metafiles: 32-bit records.
void PlayEmf(std::span<const uint8_t> file, Canvas& canvas) {
  Reader whole(file);
  // Until the records set a window, the header's bounds (device units) fill the picture.
  canvas.SetWindowOrg(whole.I32(8), whole.I32(12));
  // The bounds are inclusive, hence the + 1: a bound from 0 to 99 gives an extent of 100.
  canvas.SetWindowExt(whole.I32(16) - whole.I32(8) + 1, whole.I32(20) - whole.I32(12) + 1);
  QPainter& p = canvas.Painter();
  size_t at = 0;
  while (at + 8 <= file.size()) {
    const uint32_t type = whole.U32(at);
    const size_t size = whole.U32(at + 4);
    // A bad size throws instead of looping forever; a size that runs past the file throws in
    // Bytes.
    if (size < 8 || (size & 3) != 0) throw Error("Metafile: damaged record");
    const Reader r(whole.Bytes(at, size));
    auto points16 = [&](size_t offset, size_t count) {
      QPolygonF polygon;
      for (size_t i = 0; i < count; ++i) polygon << QPointF(r.I16(offset + i * 4), r.I16(offset + i * 4 + 2));
      return polygon;
    };
    auto points32 = [&](size_t offset, size_t count) {
      QPolygonF polygon;
      for (size_t i = 0; i < count; ++i) polygon << QPointF(r.I32(offset + i * 8), r.I32(offset + i * 8 + 4));
      return polygon;
    };
    auto rect = [&](size_t offset) { return Box(r.I32(offset), r.I32(offset + 4), r.I32(offset + 8), r.I32(offset + 12)); };
    switch (type) {
      case 14:  // EOF
        // The end-of-file record stops playback, and any bytes after it are not read.
        return;
      case 9:
        canvas.SetWindowExt(r.I32(8), r.I32(12));
        break;
      case 10:
        canvas.SetWindowOrg(r.I32(8), r.I32(12));
        break;
      case 38:
        // EMF records name their own slot at offset 8.
        canvas.Put(r.U32(8), PenSpec{ColorRef(r.U32(24)), r.I32(16), r.U32(12)});
        break;
      case 95:
        // The extended pen stores its style at 24, its width at 28 and its colour at 36.
        canvas.Put(r.U32(8), PenSpec{ColorRef(r.U32(36)), r.I32(28), r.U32(24)});
        break;
      case 39:
        canvas.Put(r.U32(8), BrushSpec{ColorRef(r.U32(16)), r.U32(12)});
        break;
      case 82: {
        // Height is at 12, weight at 28, italic at 32 and underline at 33. The face at 40 is
        // UTF-16, read up to its terminator or 32 units.
        FontSpecW font{r.I32(12), r.I32(28), r.U8(32) != 0, r.U8(33) != 0, {}};
        for (size_t i = 0; i < 32; ++i) {
          const uint16_t c = r.U16(40 + i * 2);
          if (c == 0) break;
          font.face += QChar(c);
        }
        canvas.Put(r.U32(8), font);
        break;
      }
      case 37: {
        const uint32_t index = r.U32(8);
        // The high bit marks a stock object, and the remaining bits are its index.
        if (index & 0x80000000u) {
          canvas.SelectStock(index & 0x7FFFFFFFu);
        } else {
          canvas.Select(index);
        }
        break;
      }
      case 40:
        canvas.Delete(r.U32(8));
        break;
      case 24:
        canvas.SetTextColor(ColorRef(r.U32(8)));
        break;
      case 25:
        canvas.SetBackground(ColorRef(r.U32(8)));
        break;
      case 18:
        canvas.SetBackgroundOpaque(r.U32(8) == 2);
        break;
      case 22:
        canvas.SetTextAlign(r.U32(8));
        break;
      case 27:
        canvas.MoveTo(QPointF(r.I32(8), r.I32(12)));
        break;
      case 54:
        canvas.LineTo(QPointF(r.I32(8), r.I32(12)));
        break;
      case 43:
        // The same one-pixel trim as WMF is applied to the right and bottom edges.
        p.drawRect(rect(8).adjusted(0, 0, -1, -1));
        break;
      case 42:
        p.drawEllipse(rect(8).adjusted(0, 0, -1, -1));
        break;
      case 44:
        // The corner width and height at 24 and 28 are halved into radii.
        p.drawRoundedRect(rect(8).adjusted(0, 0, -1, -1), r.I32(24) / 2.0, r.I32(28) / 2.0);
        break;
      case 3:
        p.drawPolygon(points32(28, r.U32(24)));
        break;
      case 4:
        p.drawPolyline(points32(28, r.U32(24)));
        break;
      case 86:
        // These use 16-bit points, with the count at 24 and the points from 28.
        p.drawPolygon(points16(28, r.U32(24)));
        break;
      case 87:
        p.drawPolyline(points16(28, r.U32(24)));
        break;
      case 91: {
        const size_t polygons = r.U32(24);
        // Counts start at 32, four bytes each, and the 16-bit points follow them. The loop stops
        // at the record size / 4, whatever count the record claims.
        size_t offset = 32 + polygons * 4;
        QPainterPath path;
        for (size_t i = 0; i < polygons && i < r.Size() / 4; ++i) {
          const size_t count = r.U32(32 + i * 4);
          QPolygonF polygon = points16(offset, count);
          polygon << polygon.value(0);
          path.addPolygon(polygon);
          offset += count * 4;
        }
        p.drawPath(path);
        break;
      }
      case 84: {  // ExtTextOutW
        const size_t emrtext = 36;
        // The text block at 36 holds the reference x and y, the character count at 44, and at 48
        // the string's offset from the start of the record. The string is read as UTF-16 units.
        const size_t count = r.U32(emrtext + 8);
        const size_t offset = r.U32(emrtext + 12);
        QString text;
        for (size_t i = 0; i < count; ++i) text += QChar(r.U16(offset + i * 2));
        canvas.Text(QPointF(r.I32(emrtext), r.I32(emrtext + 4)), text);
        break;
      }
      case 81: {  // StretchDIBits
        const QRectF target(r.I32(24), r.I32(28), r.I32(72), r.I32(76));
        const QRect source(r.I32(32), r.I32(36), r.I32(40), r.I32(44));
        // Offsets and sizes are taken from the start of the record, and Bytes throws if they do
        // not fit.
        canvas.Bitmap(target, source, r.Bytes(r.U32(48), r.U32(52)), r.Bytes(r.U32(56), r.U32(60)));
        break;
      }
      case 33:
        canvas.Save();
        break;
      case 34:
        canvas.Restore();
        break;
      default:
        break;
    }
    at += size;
  }
}

}  // namespace

Bitmap32 QtMetafileRenderer::Render(FormPictureFormat format, std::span<const uint8_t> file, int32_t width,
                                    int32_t height) const {
  // Sizes outside 1 to 8192 return an empty bitmap without reading the file. A format other than
  // WMF or EMF gives a transparent picture.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};
  Canvas canvas(width, height);
  if (format == FormPictureFormat::Wmf) {
    PlayWmf(file, canvas);
  } else if (format == FormPictureFormat::Emf) {
    PlayEmf(file, canvas);
  }
  return canvas.Finish();
}

}  // namespace kv
