#include "tools/kvtool/forms_source.h"

#include "base/error.h"
#include "package/payload.h"
#include "tools/kvtool/scratch_folder.h"

namespace kv::tool {

FormsSource LoadFormsSource(const std::string& path) {
  FormsSource source;
  std::string file = path;
  std::unique_ptr<ScratchFolder> scratch;
  if (HasPayload(path)) {
    scratch = std::make_unique<ScratchFolder>("forms");
    ExtractPayload(path, scratch->path());
    source.project = std::make_unique<TKVCProject>();
    source.project->LoadFromPack(scratch->path() + kSettingsPackName);
    file = scratch->path() + kFormFileName;
  }
  try {
    source.forms.LoadFromFile(file);
  } catch (const Error& e) {
    source.loadError = e.what();
  }
  return source;
}

std::string CreationText(const FormsSource& source, TKVForm& form) {
  std::string text = BuildFormText(form);
  return source.project ? SubstitutePlaceholders(text, *source.project) : text;
}

}  // namespace kv::tool
