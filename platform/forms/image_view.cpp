#include "platform/forms/image_view.h"

#include <QPainter>

#include "config/property_values.h"

namespace kv {

ImageView::ImageView(QWidget* parent) : ClickSource<QWidget>(parent) { resize(105, 105); }

void ImageView::SetPicture(const DesignPicture& picture) {
  picture_ = picture;
  transparent_image_ = WithTransparency(picture);
  FitToPicture();
  update();
}

void ImageView::SetStretch(bool on) {
  stretch_ = on;
  update();
}

void ImageView::SetCenter(bool on) {
  center_ = on;
  update();
}

void ImageView::SetProportional(bool on) {
  proportional_ = on;
  update();
}

void ImageView::SetTransparent(bool on) {
  transparent_ = on;
  update();
}

void ImageView::SetAutoSize(bool on) {
  auto_size_ = on;
  FitToPicture();
}

void ImageView::FitToPicture() {
  if (auto_size_ && !picture_.image.isNull()) resize(picture_.image.deviceIndependentSize().toSize());
}

void ImageView::paintEvent(QPaintEvent*) {
  const QImage& image = transparent_ ? transparent_image_ : picture_.image;
  if (image.isNull()) return;
  QPainter painter(this);
  const QSize size_shown = image.deviceIndependentSize().toSize();
  QRect target(QPoint(0, 0), size_shown);
  if (stretch_) {
    target = rect();
    if (proportional_) {
      const QSize fitted = size_shown.scaled(size(), Qt::KeepAspectRatio);
      target = QRect(QPoint(0, 0), fitted);
    }
  }
  if (center_) target.moveCenter(rect().center());
  painter.drawImage(target, image);
}

const std::vector<PropertySetter>& ImageSetters() {
  static const std::vector<PropertySetter> setters = {
      {"Picture.Data",
       [](QWidget& w, const FormProperty& p, FormBuild& build) {
         As<ImageView>(w).SetPicture(DecodePictureProperty(p, build.pictures));
       }},
      {"Stretch", [](QWidget& w, const FormProperty& p, FormBuild&) { As<ImageView>(w).SetStretch(BooleanValue(p)); }},
      {"Center", [](QWidget& w, const FormProperty& p, FormBuild&) { As<ImageView>(w).SetCenter(BooleanValue(p)); }},
      {"Proportional",
       [](QWidget& w, const FormProperty& p, FormBuild&) { As<ImageView>(w).SetProportional(BooleanValue(p)); }},
      {"Transparent",
       [](QWidget& w, const FormProperty& p, FormBuild&) { As<ImageView>(w).SetTransparent(BooleanValue(p)); }},
      {"AutoSize", [](QWidget& w, const FormProperty& p, FormBuild&) { As<ImageView>(w).SetAutoSize(BooleanValue(p)); }},
  };
  return setters;
}

const FormClassBinding& ImageBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new ImageView(parent); },
      .setters = ImageSetters(),
      .clicks = OwnClicks<ImageView>,
      .placed = [](QWidget& w, const ControlLook&) { As<ImageView>(w).FitToPicture(); },
  };
  return binding;
}

}  // namespace kv
