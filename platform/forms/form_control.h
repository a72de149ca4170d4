#pragma once

// One control of a live designed window as the window behaviour sees it.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "config/designed_window.h"

namespace kv {

class FormControl : public DesignedControl {
 public:
  // `set_click` connects a click handler to the widget.
  FormControl(QWidget* widget, std::string name, std::string class_name, int32_t tag,
              std::function<void(std::function<void()>)> set_click);

  std::string Name() const override { return name_; }
  std::string ClassName() const override { return class_name_; }
  int32_t Tag() const override { return tag_; }
  bool Visible() const override;
  void SetVisible(bool visible) override;
  void SetClickHandler(std::function<void()> handler) override;
  void MakeEditable() override;
  void RepaintActivePage() override;
  ThumbnailGridView* AsThumbnailGrid() override;
  PreviewView* AsPreview() override;

  QWidget* Widget() const { return widget_; }

 private:
  QPointer<QWidget> widget_;
  std::string name_;
  std::string class_name_;
  int32_t tag_ = 0;
  std::function<void(std::function<void()>)> set_click_;
};

}  // namespace kv
