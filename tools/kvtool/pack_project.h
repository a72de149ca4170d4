#pragma once

// What kvtool pack takes from a project folder: project.ini, the form file
// and the media files, with the checks that keep a pack meant for others
// free of what the author did not mean to give away.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ini_file.h"

namespace kv::tool {

// A file of the project folder that goes into the media pack.
struct PackMedia {
  std::string name;
  uint64_t size = 0;
  // A link (of the user's own) to a file the project uses.
  bool link = false;
};

// What a folder entry is, a link judged by its target (not followed further
// than that: whether the link is trusted is ResolveUserLink's to say).
struct FolderEntry {
  enum class Kind { Missing, Dangling, Folder, File, Other };
  Kind kind = Kind::Missing;  // Dangling: a link to nothing
  bool link = false;
  uint64_t device = 0, inode = 0, size = 0;
  // For Other: "a FIFO (named pipe)", "a device", "a link to a socket"...
  std::string what;
};
FolderEntry InspectEntry(const std::filesystem::path& path);

// Reads a file of the project folder as a user file (base/user_file.h: no
// FIFO, device or other user's link). No value when it does not exist;
// kv::Error ("kvtool pack: ...") naming what is wrong otherwise.
std::optional<std::string> ReadProjectFile(const std::filesystem::path& path, std::size_t max_bytes);

// project.ini of the folder; kv::Error when it is missing or not a file.
IniFile ReadProjectIni(const std::filesystem::path& root);

// The media of the folder, sorted by name: regular files, and links to
// regular files that the project uses (file list, music, preview, scene
// sounds). Left out: hidden files and editors' leftovers, `out` itself, the
// project and form files, folders, and links that nothing uses (with a
// warning). Refused (kv::Error naming each): FIFOs, devices and sockets, and
// links to them; names holding CR or LF (the media list is a list of lines);
// file-list entries the show cannot play or that do not exist. Other
// references that do not exist and files that nothing uses are warned about.
std::vector<PackMedia> SelectMedia(const IniFile& project, const std::filesystem::path& root,
                                   const std::filesystem::path& out);

using InputFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
// Opens a file for reading without blocking on a FIFO: only a regular file
// opens, and a link only when `follow_link` is true.
InputFile OpenPackInput(const std::filesystem::path& path, bool follow_link);

// A warning of kvtool pack on stderr.
void Warn(const std::string& text);

}  // namespace kv::tool
