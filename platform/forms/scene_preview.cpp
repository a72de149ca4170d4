/*
 * Shows a scene's background or a picture file in an image control. The picture is resized into a
 * bitmap sized to the control's device pixels at the time of the call. Redraw repeats the last
 * call, so after a resize it rebuilds the picture at the new size.
 */
#include "platform/forms/scene_preview.h"

#include <optional>

#include "base/text.h"
#include "image/picture_loader.h"
#include "render/smooth_resize.h"
#include "scene/project.h"

namespace kv {

ScenePreview::ScenePreview(QWidget* parent) : ImageView(parent) { SetStretch(true); }

void ScenePreview::ShowFile(const std::string& path) {
  const std::string name = NamePart(path);
  const size_t dot = name.rfind('.');
  // The extension is taken after the last dot and upper-cased, so "shot.old.jpg" gives ".JPG" and
  // a name with no dot gives "".
  const std::string extension = dot == std::string::npos ? "" : UpperCase(name.substr(dot));

  // Made at the screen's device pixels (sharp where the desktop is scaled).
  const qreal ratio = devicePixelRatioF();
  // A 200x100 control at ratio 1.5 gets a 300x150 bitmap.
  Bitmap32 target(std::max(0, qRound(width() * ratio)), std::max(0, qRound(height() * ratio)));
  if (extension == ".KVP") {
    // A scene that cannot be read leaves its background empty: a blank preview.
    TProject scene;
    scene.LoadFromFile(path);
    SmoothResize(scene.Background, target);
  } else if (extension == ".JPG" || extension == ".BMP" || extension == ".GIF") {
    SmoothResize(LoadPicture(path), target);
  }
  // The name is stored only after loading succeeds, so a load that throws keeps the previous file.
  file_name_ = path;
  SetStretch(true);
  DesignPicture picture;
  picture.image = QImage(reinterpret_cast<const uchar*>(target.Bits()), target.Width(), target.Height(),
                         target.Stride() * 4, QImage::Format_RGB32)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The ratio makes the picture draw at the control's logical size.
  picture.image.setDevicePixelRatio(ratio);
  SetPicture(picture);
}

void ScenePreview::Redraw() {
  if (file_name_.empty()) return;
  ShowFile(file_name_);
  repaint();
}

const FormClassBinding& PreviewBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new ScenePreview(parent); },
      .setters = ImageSetters(),
      .clicks = OwnClicks<ScenePreview>,
      .placed = [](QWidget& w, const ControlLook&, FormBuild& build) { As<ScenePreview>(w).Place(build.pictures); },
  };
  return binding;
}

}  // namespace kv
