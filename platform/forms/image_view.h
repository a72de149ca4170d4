#pragma once

// The image control (TImage): one picture, drawn at the top left, centred,
// or stretched to the control; bitmaps optionally with their bottom-left
// colour transparent.

#include <QWidget>
#include <optional>

#include "platform/forms/click_source.h"
#include "platform/forms/form_class_binding.h"
#include "platform/forms/design_picture.h"

namespace kv {

class ImageView : public ClickSource<QWidget> {
 public:
  explicit ImageView(QWidget* parent = nullptr);

  void SetPicture(const DesignPicture& picture);
  // Keeps a picture value for Place to decode.
  void SetPictureValue(const FormProperty& value) { value_ = value; }
  // Once placed: decodes the kept value at the size it is drawn (stretched
  // without AutoSize: the control's, in proportion when asked; else its
  // own), then FitToPicture.
  void Place(PictureBudget& budget);
  const DesignPicture& Picture() const { return picture_; }
  void SetStretch(bool on);
  void SetCenter(bool on);
  void SetProportional(bool on);
  void SetTransparent(bool on);
  // Takes the picture's size now and whenever the picture changes.
  void SetAutoSize(bool on);
  // With AutoSize: the picture's size over any size given before.
  void FitToPicture();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<PictureSize> DrawnSize(const FormProperty& value) const;

  std::optional<FormProperty> value_;
  DesignPicture picture_;
  QImage transparent_image_;
  bool stretch_ = false;
  bool center_ = false;
  bool proportional_ = false;
  bool transparent_ = false;
  bool auto_size_ = false;
};

// The own properties of TImage and TKVPreview.
const std::vector<PropertySetter>& ImageSetters();

// TImage's creation and own properties.
const FormClassBinding& ImageBinding();

}  // namespace kv
