#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "package/dir_handle.h"

namespace kv {

// The workspace files of a payload, in record order.
inline constexpr const char* kSettingsPackName = "KVC.res";
inline constexpr const char* kMediaListName = "KVFilenames.res";
inline constexpr const char* kMediaPackName = "KVFiles.res";
inline constexpr const char* kFormFileName = "KVGUI.wui";
// Never written by the unpacking; removed with the workspace.
inline constexpr const char* kFinalName = "KVFinal.res";

// The largest media list read: ample for any list of names.
inline constexpr size_t kMaxMediaListSize = size_t{16} << 20;

// Whether a media name, in any letter case, is one of the payload's own
// workspace files.
bool IsWorkspaceFileName(const std::string& name);

struct UnpackedPayload {
  std::vector<std::string> media_lines;  // lines of the media list
  std::vector<std::string> written;      // every file written, in order
  std::vector<std::string> failed;       // files that could not be created
};

// Writes the payload's settings pack, media list and form file into
// "folder", and the media pack's records under the name parts of the media
// list's lines. The media go from the program file straight to their files,
// so every byte is written once; the media pack itself is not written. A line
// whose name part is empty, "." or ".." skips its record; a file that cannot
// be written is reported in "failed" and removed. Throws kv::Error, writing
// nothing, when the program file carries no payload or a damaged one: a size
// or record count that does not fit (as ReadPackRecords; in the payload, the
// settings pack or the media pack), a media list larger
// than kMaxMediaListSize, or a media name that is a workspace file's name.
UnpackedPayload ExtractPayload(const std::string& program, const DirHandle& folder);
UnpackedPayload ExtractPayload(const std::string& program, const std::string& folder);

// Whether the file holds a container at all.
bool HasPayload(const std::string& program);

}  // namespace kv
