/*
 * Opens a form source: a file with a payload is unpacked into a scratch folder, its project loaded
 * with file names pointed into that folder, and the form file read from there; any other file is
 * read directly as a form file.
 */
#include "tools/kvtool/forms_source.h"

#include "base/error.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "package/payload.h"

namespace kv::tool {

FormsSource LoadFormsSource(const std::string& path) {
  if (const RegularFile probe(path); !probe.IsOpen()) throw Error(path + ": " + probe.Reason());
  FormsSource source;
  std::string file = path;
  if (HasPayload(path)) {
    source.media = std::make_unique<ScratchFolder>("forms");
    const std::string& folder = source.media->path();
    ExtractPayload(path, folder);
    source.project = std::make_unique<TKVCProject>();
    source.project->LoadFromPack(folder + kSettingsPackName);
    // NamePart keeps only the stored name's last part, so each media entry points at its unpacked
    // copy.
    for (auto& name : source.project->FileList.Names) name = folder + NamePart(name);
    file = folder + kFormFileName;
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
