#pragma once

// The preview pane (TKVPreview): an image control that shows a scene's
// background or a picture, smoothly resized to the control's size when shown.

#include <string>

#include "config/designed_window.h"
#include "platform/forms/image_view.h"

namespace kv {

class ScenePreview final : public ImageView, public PreviewView {
 public:
  explicit ScenePreview(QWidget* parent = nullptr);

  // .KVP: the scene's background; .JPG, .BMP, .GIF: the picture; anything
  // else: a blank picture. Throws kv::Error when a picture cannot be read,
  // keeping what was shown. The picture is made at the control's size now.
  void ShowFile(const std::string& path) override;
  // Shows FileName again; nothing while it is empty.
  void Redraw();
  const std::string& FileName() const { return file_name_; }

 private:
  std::string file_name_;
};

// TKVPreview's creation and own properties (an image's).
const FormClassBinding& PreviewBinding();

}  // namespace kv
