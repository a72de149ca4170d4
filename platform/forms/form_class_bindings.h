#pragma once

// The control classes of config/form_classes.h, each with the binding
// declared beside its widget.

#include "config/form_classes.h"
#include "platform/forms/form_class_binding.h"

namespace kv {

// The binding of a control class; kv::Error for the two window classes.
const FormClassBinding& BindingOf(FormClass cls);

}  // namespace kv
