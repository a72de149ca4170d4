/*
 * Draws one decoded picture in a widget and connects it to the form-text properties. The
 * Picture.Data setter only keeps the raw value. Place runs from the binding's placed hook, after
 * every property of the control has been applied, and decodes that value against the build's
 * picture budget at the size it will be drawn. SetPicture keeps the decoded picture together with
 * a transparent copy, and paintEvent picks one of them by the Transparent flag. With AutoSize on,
 * the widget takes the picture's size whenever the picture or the flag changes.
 */
#include "platform/forms/image_view.h"

#include <QPainter>

#include "config/property_values.h"

namespace kv {

// This 105 by 105 size is the one the builder passes to DesignedGeometry as the fallback when the
// text gives no size.
ImageView::ImageView(QWidget* parent) : ClickSource<QWidget>(parent) { resize(105, 105); }

void ImageView::SetPicture(const DesignPicture& picture) {
  picture_ = picture;
  // The transparent copy is made once per picture rather than at each paint.
  transparent_image_ = WithTransparency(picture);
  FitToPicture();
  update();
}

// Returns the device-pixel size to decode at, or nullopt to decode at the picture's own size. Only
// a stretched picture without AutoSize is drawn at another size, and an empty value has nothing to
// probe. With Proportional, a 200x100 picture in a 105x105 control is fitted to 105x52 (Qt divides
// in integers), and a device pixel ratio of 2 then gives 210x104.
std::optional<PictureSize> ImageView::DrawnSize(const FormProperty& value) const {
  if (!stretch_ || auto_size_ || value.value.bytes.empty()) return std::nullopt;
  QSize drawn = size();
  if (proportional_) {
    const FormPictureInfo info = ProbeFormPicture(value.value.bytes);
    drawn = QSize(info.width, info.height).scaled(drawn, Qt::KeepAspectRatio);
  }
  const qreal ratio = devicePixelRatioF();
  return PictureSize{qRound(drawn.width() * ratio), qRound(drawn.height() * ratio)};
}

void ImageView::Place(PictureBudget& budget) {
  // The value is moved out and cleared first, so a second Place does not decode it again.
  if (value_) {
    const FormProperty value = std::move(*value_);
    value_.reset();
    // DrawnSize is read here, after all setters ran, so it sees the final Stretch, Proportional
    // and AutoSize.
    SetPicture(DecodePictureProperty(value, budget, DrawnSize(value)));
  }
  FitToPicture();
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
  // A null image leaves the size as it is. The size is device-independent: a 200x100 image with a
  // pixel ratio of 2 makes a 100x50 control.
  if (auto_size_ && !picture_.image.isNull()) resize(picture_.image.deviceIndependentSize().toSize());
}

void ImageView::paintEvent(QPaintEvent*) {
  // Either image may be null, and then nothing is painted.
  const QImage& image = transparent_ ? transparent_image_ : picture_.image;
  if (image.isNull()) return;
  QPainter painter(this);
  // Unstretched, the picture is drawn at its device-independent size from the top left, and Qt
  // clips what falls outside the widget.
  const QSize size_shown = image.deviceIndependentSize().toSize();
  QRect target(QPoint(0, 0), size_shown);
  if (stretch_) {
    target = rect();
    if (proportional_) {
      // Proportional keeps the picture's shape inside the control. It stays at the top left unless
      // Center moves it.
      const QSize fitted = size_shown.scaled(size(), Qt::KeepAspectRatio);
      target = QRect(QPoint(0, 0), fitted);
    }
  }
  // Center also applies to a stretched picture, where it moves the image only when Proportional
  // leaves space.
  if (center_) target.moveCenter(rect().center());
  painter.drawImage(target, image);
}

// Built once on first use and shared with ImageBinding.
const std::vector<PropertySetter>& ImageSetters() {
  static const std::vector<PropertySetter> setters = {
      {"Picture.Data",
       [](QWidget& w, const FormProperty& p, FormBuild&) {
         // Only kept here; decoding waits for Place.
         As<ImageView>(w).SetPictureValue(p);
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
  // The placed hook decodes the kept picture with the picture budget of the whole build.
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new ImageView(parent); },
      .setters = ImageSetters(),
      .clicks = OwnClicks<ImageView>,
      .placed = [](QWidget& w, const ControlLook&, FormBuild& build) { As<ImageView>(w).Place(build.pictures); },
  };
  return binding;
}

}  // namespace kv
