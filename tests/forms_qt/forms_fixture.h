/*
 * Helpers for tests that build form trees in code, store pictures as form properties, read single
 * screen pixels and work in a private temporary folder. Each scalar helper creates a FormProperty
 * with an empty value and fills one value kind. Object nests properties and child objects into the
 * FormObject tree the window factory takes. BitmapPicture and JpegPicture encode a Bitmap32 and
 * pass the bytes through ClassPicture. ScratchFolder creates its directory when it is constructed
 * and deletes it, files included, when it is destroyed.
 */
#pragma once

// Form trees written in code, pictures for them, and a scratch folder.

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/form_object.h"
#include "image/bitmap32.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"

namespace kv::test {

// Sets the kind and the one field that kind reads; every other value field keeps its default.
inline FormProperty Int(std::string name, int64_t v) {
  FormProperty p{std::move(name), {}, 1};
  p.value.kind = FormValue::Kind::Integer;
  p.value.integer = v;
  return p;
}
inline FormProperty Bool(std::string name, bool v) {
  FormProperty p{std::move(name), {}, 1};
  p.value.kind = FormValue::Kind::Boolean;
  p.value.boolean = v;
  return p;
}
inline FormProperty Str(std::string name, std::string v) {
  FormProperty p{std::move(name), {}, 1};
  p.value.kind = FormValue::Kind::String;
  p.value.text = std::move(v);
  return p;
}
inline FormProperty Ident(std::string name, std::string v) {
  FormProperty p{std::move(name), {}, 1};
  p.value.kind = FormValue::Kind::Identifier;
  p.value.text = std::move(v);
  return p;
}

// A picture property as a form text stores it: the graphic class name, the
// file's size, the file.
inline FormProperty ClassPicture(std::string name, const std::string& cls, const std::vector<uint8_t>& file) {
  FormProperty p{std::move(name), {}, 1};
  p.value.kind = FormValue::Kind::Binary;
  // The class name is written after a one-byte length, so it can be at most 255 bytes long; for
  // "TBitmap" that byte is 7.
  p.value.bytes.push_back(static_cast<uint8_t>(cls.size()));
  p.value.bytes.insert(p.value.bytes.end(), cls.begin(), cls.end());
  const auto size = static_cast<uint32_t>(file.size());
  // The file size is written as four bytes, lowest first: a 1000-byte file (0x3E8) gives E8 03 00
  // 00.
  for (int i = 0; i < 4; ++i) p.value.bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
  p.value.bytes.insert(p.value.bytes.end(), file.begin(), file.end());
  return p;
}
inline FormProperty BitmapPicture(std::string name, const Bitmap32& picture) {
  return ClassPicture(std::move(name), "TBitmap", EncodeBmp(picture));
}
inline FormProperty JpegPicture(std::string name, const Bitmap32& picture) {
  return ClassPicture(std::move(name), "TJPEGImage", EncodeJpeg(picture));
}

// Children default to none, which makes a leaf control; the window tests pass the window as one
// object with its controls as children.
inline FormObject Object(std::string name, std::string cls, std::vector<FormProperty> properties,
                         std::vector<FormObject> children = {}) {
  FormObject o;
  o.name = std::move(name);
  o.className = std::move(cls);
  o.properties = std::move(properties);
  o.children = std::move(children);
  return o;
}

// The colour of a widget's pixel as shown on screen, 0xRRGGBB.
inline uint32_t ScreenPixel(QWidget* widget, int x, int y) {
  // Pending events are processed first, so a repaint queued by the last state change shows up in
  // the grab. The mask drops alpha, so pure red reads 0xFF0000.
  QApplication::processEvents();
  const QImage image = widget->grab(QRect(x, y, 1, 1)).toImage();
  return image.pixel(0, 0) & 0xFFFFFFu;
}

// A private folder removed with its files.
class ScratchFolder {
 public:
  ScratchFolder() {
    // The process id plus a counter shared by the whole process keeps apart the folders of
    // concurrent test runs and of several ScratchFolders in one run.
    path_ = std::filesystem::temp_directory_path() / ("kv_forms_qt_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // Removal errors go into a local error_code, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Only joins the paths and creates nothing; File("") names the folder itself.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace kv::test
