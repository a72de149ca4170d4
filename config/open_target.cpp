#include "config/open_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/regular_file.h"
#include "base/text.h"
#include "package/case_lookup.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Documents: what a viewer, a browser or an office program shows.
constexpr const char* kDocumentExtensions[] = {
    ".txt", ".text", ".rtf",  ".pdf",  ".htm", ".html", ".xhtml", ".md",   ".csv", ".doc", ".docx", ".odt",
    ".ods", ".odp",  ".xls",  ".xlsx", ".ppt", ".pptx", ".jpg",   ".jpeg", ".png", ".gif", ".bmp",  ".tif",
    ".tiff", ".webp", ".mp3", ".wav",  ".ogg", ".mid",  ".midi",  ".wma",  ".mp4", ".avi", ".mpg",  ".mpeg",
    ".mov", ".wmv",  ".chm"};

std::string Quoted(std::string_view text) { return "\"" + Cp1252ToUtf8(text) + "\""; }

// The scheme of "scheme:rest" (RFC 3986 letters); a single letter is a
// Windows drive, not a scheme.
std::optional<std::string> SchemeOf(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2) return std::nullopt;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(text[0])) return std::nullopt;
  for (size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return LowerCase(text.substr(0, colon));
}

bool HasDocumentExtension(const std::string& name) {
  // Only the last dot counts, so "notes.pdf.sh" gives ".sh"; the comparison uses the lowercased
  // extension.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = LowerCase(name.substr(dot));
  return std::any_of(std::begin(kDocumentExtensions), std::end(kDocumentExtensions),
                     [&](const char* e) { return ext == e; });
}

// Whether the file's first bytes are those of a program, a script or a
// desktop entry, whatever its name says.
bool LooksRunnable(const RegularFile& file) {
  char head[64] = {};
  // pread reads from offset 0 without moving the descriptor's position; an empty or unreadable
  // file is not judged runnable here.
  const ssize_t n = ::pread(file.Descriptor(), head, sizeof head, 0);
  if (n <= 0) return false;
  const std::string_view start(head, static_cast<size_t>(n));
  return start.starts_with("\x7F" "ELF") || start.starts_with("#!") ||
         Trim(start).starts_with("[Desktop Entry]") || start.starts_with("MZ");
}

// The workspace file a path names, resolved (links followed); no value when it
// does not exist.
std::optional<fs::path> WorkspaceFile(const std::string& text, const fs::path& workspace) {
  std::string path = text;
  std::replace(path.begin(), path.end(), '\\', '/');
  const fs::path given(path);
  const fs::path candidate = given.is_absolute() ? given : workspace / given;
  std::error_code error;
  // canonical fails when the path does not exist. The folder must then resolve exactly, and only
  // the file name is searched without regard to case: "Docs\readme.TXT" finds Docs/ReadMe.txt but
  // not docs/ReadMe.txt.
  fs::path resolved = fs::canonical(candidate, error);
  if (error) {
    const fs::path folder = fs::canonical(candidate.parent_path(), error);
    if (error) return std::nullopt;
    const auto found = FindFileNoCase(folder.string() + "/", candidate.filename().string());
    if (!found) return std::nullopt;
    resolved = fs::canonical(*found, error);
    if (error) return std::nullopt;
  }
  return resolved;
}

bool Inside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  // Both paths are canonical. A file outside the folder gives a relative path starting with "..",
  // and paths with nothing in common give an empty one.
  return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}

}  // namespace

OpenTarget CheckOpenTarget(std::string_view param, const std::string& workspace) {
  const std::string text(Trim(param));
  if (text.empty()) return {};
  const std::string refused = Quoted(text) + " was not opened: ";
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return {"", refused + "it holds control characters."};

  if (const std::optional<std::string> scheme = SchemeOf(text)) {
    const std::string_view rest = std::string_view(text).substr(scheme->size() + 1);
    if ((*scheme == "http" || *scheme == "https") && rest.starts_with("//") && rest.size() > 2) return {text, ""};
    if (*scheme == "mailto" && !rest.empty()) return {text, ""};
    return {"", refused +
                    "only web addresses (http, https), mail addresses (mailto) and the screensaver's own documents "
                    "are opened."};
  }

  std::error_code error;
  // An empty workspace, or one that cannot be resolved, leaves folder empty or error set, so no
  // file is looked up.
  const fs::path folder = workspace.empty() ? fs::path() : fs::canonical(workspace, error);
  const std::optional<fs::path> file =
      folder.empty() || error ? std::nullopt : WorkspaceFile(text, folder);
  if (!file) {
    if (SameText(std::string_view(text).substr(0, std::min<size_t>(4, text.size())), "www.")) return {"http://" + text, ""};
    return {"", refused + "it is neither a web address nor a document of this screensaver."};
  }
  if (!Inside(*file, folder)) return {"", refused + "it is not a document of this screensaver."};
  const RegularFile opened(file->string());
  struct stat info = {};
  // A file counts as a program when it cannot be opened as a regular file or examined, when any
  // execute bit is set, or when its first bytes look runnable.
  const bool runnable = !opened.IsOpen() || ::fstat(opened.Descriptor(), &info) != 0 ||
                        (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || LooksRunnable(opened);
  if (runnable || !HasDocumentExtension(file->filename().string()))
    return {"", refused + "it is not a document (programs, scripts and desktop entries are not opened)."};
  // The target is the resolved path with links followed, not the text as given.
  return {file->string(), ""};
}

}  // namespace kv
