#pragma once

// The platform's standard controls as form classes: edit, push buttons,
// check box, page control and its tab sheets (Qt's own widgets).

#include "platform/forms/form_class_binding.h"

namespace kv {

const FormClassBinding& EditBinding();
const FormClassBinding& ButtonBinding();
const FormClassBinding& BitBtnBinding();
const FormClassBinding& CheckBoxBinding();
// A page control holds its tab sheets as pages (not by their geometry).
const FormClassBinding& PageControlBinding();
const FormClassBinding& TabSheetBinding();

}  // namespace kv
