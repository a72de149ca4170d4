/*
 * Finds a binding's setter for a property name by a linear, case-insensitive scan, returning the
 * first match or nullptr.
 */
#include "platform/forms/form_class_binding.h"

#include "base/text.h"

namespace kv {

const PropertySetter* FindSetter(const FormClassBinding& binding, std::string_view property) {
  for (const PropertySetter& setter : binding.setters) {
    if (SameText(setter.name, property)) return &setter;
  }
  return nullptr;
}

}  // namespace kv
