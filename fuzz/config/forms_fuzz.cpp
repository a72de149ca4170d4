// Loads arbitrary bytes as a form definition file, then rewrites, reads and
// decodes every form text in it; the bytes are also read as one form text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/error.h"
#include "config/form_classes.h"
#include "config/form_object.h"
#include "config/form_picture.h"
#include "config/kv_forms.h"
#include "project/kvc_project.h"

namespace {

void DecodePictures(const kv::FormObject& object) {
  const auto canonical = kv::CanonicalFormClass(object.className);
  for (const auto& property : object.properties) {
    if (!canonical || kv::FormPropertyTypeOf(*canonical, property.name) != kv::FormPropertyType::Picture)
      continue;
    try {
      kv::DecodeFormPicture(property.value.bytes);
    } catch (const kv::Error&) {
    }
  }
  for (const auto& child : object.children) DecodePictures(child);
}

void ReadText(std::string_view text) {
  try {
    DecodePictures(kv::ReadFormText(text));
  } catch (const kv::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader reads files; a memory-backed folder keeps the runs fast.
  static const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
  const std::string path = folder + "kv_fuzz_forms_" + std::to_string(::getpid()) + ".wui";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  kv::TKVForms forms;
  try {
    forms.LoadFromFile(path);
  } catch (const kv::Error&) {
  }
  kv::TKVCProject project;
  project.Setting.ProductName = "It's <Website>";
  for (const auto& form : forms.Items()) {
    form->Actions.FindAction("btnClose");
    ReadText(kv::SubstitutePlaceholders(kv::BuildFormText(*form), project));
  }
  ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
