/*
 * Maps each control class to its binding, which lives beside its widget's code; TMyShape and
 * TShape share ShapeBinding, and each other control class has a binding of its own.
 */
#include "platform/forms/form_class_bindings.h"

#include "base/error.h"
#include "platform/forms/bevel_view.h"
#include "platform/forms/image_view.h"
#include "platform/forms/label_view.h"
#include "platform/forms/memo_view.h"
#include "platform/forms/panel_view.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/scene_preview.h"
#include "platform/forms/shape_view.h"
#include "platform/forms/standard_controls.h"
#include "platform/forms/thumbnail_grid.h"

namespace kv {

const FormClassBinding& BindingOf(FormClass cls) {
  switch (cls) {
    case FormClass::Edit:
      return EditBinding();
    case FormClass::Label:
      return LabelBinding();
    case FormClass::MyShape:
    case FormClass::Shape:
      return ShapeBinding();
    case FormClass::Button:
      return ButtonBinding();
    case FormClass::MyButton:
      return PictureButtonBinding();
    case FormClass::Panel:
      return PanelBinding();
    case FormClass::MyBevel:
      return BevelBinding();
    case FormClass::BitBtn:
      return BitBtnBinding();
    case FormClass::PageControl:
      return PageControlBinding();
    case FormClass::Image:
      return ImageBinding();
    case FormClass::KVPreview:
      return PreviewBinding();
    case FormClass::KVThumbnail2:
      return ThumbnailGridBinding();
    case FormClass::MyMemo:
      return MemoBinding();
    case FormClass::CheckBox:
      return CheckBoxBinding();
    case FormClass::TabSheet:
      return TabSheetBinding();
    // The two window classes fall out of the switch to the throw, so asking for a window's binding
    // is an error rather than a null.
    case FormClass::Form:
    case FormClass::ConfigWindow:
      break;
  }
  // Also reached by any value outside the enum's named cases, since every control class returns
  // inside the switch.
  throw Error("Class " + std::string(FormClassName(cls)) + " cannot be placed in a window");
}

}  // namespace kv
