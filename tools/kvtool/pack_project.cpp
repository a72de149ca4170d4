/*
 * Chooses which files of a project folder go into a pack, and opens a chosen file for reading.
 * SelectMedia drives the work. Candidates lists the folder's entries and classifies each through
 * InspectEntry. UsedMedia reads project.ini's file list, music and preview, and each listed
 * scene's sounds, to learn which entries are used. The used links are then checked with
 * ResolveUserLink. Every refusal goes into one list that Refuse throws as a single error, so an
 * author sees all of them in one run, while warnings go straight to stderr through Warn.
 */
#include "tools/kvtool/pack_project.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "base/user_file.h"
#include "package/pack_writer.h"
#include "package/payload.h"
#include "scene/project.h"

namespace kv::tool {
namespace {

namespace fs = std::filesystem;

// project.ini holds a file list and a few settings.
constexpr std::size_t kMaxProjectIniBytes = 16 << 20;

// Files that are never packed: hidden files and editors' backups and swap
// files (which also covers the output's own temporary file).
bool IsLeftOut(const std::string& name) {
  // Names starting with a dot or ending in '~' are hidden files and backups; the empty test comes
  // first so name[0] stays in range.
  if (name.empty() || name[0] == '.' || name.back() == '~') return true;
  // A name wrapped in '#' at both ends, such as "#scene.kvp#", is an editor's autosave; the size
  // test keeps a lone "#" from counting as both ends.
  if (name.size() >= 2 && name.front() == '#' && name.back() == '#') return true;
  const std::string upper = UpperCase(name);
  // The extension test ignores letter case and needs at least one character before the extension:
  // "Show.bak" is left out.
  for (const char* ext : {".BAK", ".SWP", ".ORIG"}) {
    const std::string_view e(ext);
    if (upper.size() > e.size() && upper.compare(upper.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

// fs::equivalent fails (setting ec) while `out` does not exist yet, so the comparison falls back
// to the two paths' canonical forms.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Quotes a name for messages, after passing it through Cp1252ToUtf8.
std::string Shown(const std::string& name) { return "'" + Cp1252ToUtf8(name) + "'"; }

// The media file a reference names (its name part, in any letter case).
std::optional<std::string> FindMedia(const std::vector<PackMedia>& media, const std::string& reference) {
  // Only the name part of a reference counts, so a reference carrying folders still finds a file
  // of the project folder; an empty name part matches nothing.
  const std::string name = NamePart(reference);
  if (name.empty()) return std::nullopt;
  // An exact match wins over a case-insensitive one, so with both "a.jpg" and "A.JPG" present each
  // reference finds its own spelling; either way the media's spelling is returned.
  for (const auto& m : media)
    if (m.name == name) return m.name;
  for (const auto& m : media)
    if (SameText(m.name, name)) return m.name;
  return std::nullopt;
}

bool IsPlayableEntry(const std::string& name) {
  // The extension runs from the last dot: "Show.v2.kvp" gives ".KVP" and is playable, and a name
  // without a dot is not.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = UpperCase(name.substr(dot));
  return ext == ".KVP" || ext == ".JPG" || ext == ".BMP" || ext == ".GIF";
}

std::vector<std::string> SplitMusic(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  // Looping while start equals the size lets the piece after the last ';' be read. For example,
  // "a.ogg; ;b.mp3" yields "a.ogg" and "b.mp3": the blank middle piece is trimmed to nothing and
  // dropped. An empty text yields no names.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string item(Trim(std::string_view(text).substr(start, end - start)));
    if (!item.empty()) names.push_back(item);
    start = end + 1;
  }
  return names;
}

[[noreturn]] void Refuse(const std::vector<std::string>& problems) {
  std::string text;
  // Each problem gets its own prefixed line, so all of them reach the user in one error.
  for (const auto& p : problems) text += (text.empty() ? "kvtool pack: " : "\nkvtool pack: ") + p;
  throw Error(text);
}

// Every file of the folder that may go into the pack: regular files and links
// to them. What may never be packed is added to `problems`.
std::vector<PackMedia> Candidates(const fs::path& root, const fs::path& out, std::vector<std::string>& problems) {
  std::vector<PackMedia> media;
  // No error_code is passed, so a folder that cannot be listed ends the pack with the iterator's
  // exception.
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    // project.ini and the form file are taken apart from the media, so they never count as media.
    if (name == "project.ini" || name == kFormFileName || IsLeftOut(name)) continue;
    const FolderEntry kind = InspectEntry(entry.path());
    // Missing means lstat failed, for example because the entry vanished after the listing; such
    // entries and folders are passed over silently.
    if (kind.kind == FolderEntry::Kind::Missing || kind.kind == FolderEntry::Kind::Folder) continue;
    if (kind.kind == FolderEntry::Kind::Dangling) {
      Warn(Shown(name) + " is a link to nothing; it is left out");
      continue;
    }
    if (kind.kind == FolderEntry::Kind::Other) {
      problems.push_back(Shown(name) + " is " + kind.what + "; a project folder holds only files");
      continue;
    }
    // The output may sit in the project folder; it is matched by identity, not by spelling.
    if (SameFile(entry.path(), out)) continue;
    // A CR or LF would split the name across lines of the media list, so such a name is refused
    // rather than packed.
    if (name.find_first_of("\r\n") != std::string::npos) {
      problems.push_back("the file name " + Shown(name) +
                         " holds a line break, which the screensaver cannot unpack; rename the file");
      continue;
    }
    media.push_back({name, kind.size, kind.link});
  }
  // Sorting by bytes gives an order that does not depend on the order in which the directory lists
  // its entries.
  std::sort(media.begin(), media.end(), [](const PackMedia& a, const PackMedia& b) { return a.name < b.name; });
  return media;
}

// The names of `media` that the project uses. Refuses file-list entries that
// the show cannot play or that are missing (added to `problems`); warns about
// other references that are missing.
std::set<std::string> UsedMedia(const IniFile& project, const fs::path& root, const std::vector<PackMedia>& media,
                                std::vector<std::string>& problems) {
  std::set<std::string> used;
  std::vector<std::string> scenes;
  // Each [FileList] key is an entry. It must be playable and must match a file of the folder, or
  // it becomes a problem.
  for (const auto& entry : project.ReadSection("FileList")) {
    if (!IsPlayableEntry(NamePart(entry))) {
      problems.push_back("file list entry " + Shown(entry) +
                         " is of a type the show cannot play (it plays .KVP scenes and .JPG, .BMP and .GIF "
                         "pictures)");
      continue;
    }
    const auto found = FindMedia(media, entry);
    if (!found) {
      problems.push_back("file list entry " + Shown(entry) + " does not exist in " + root.string());
      continue;
    }
    used.insert(*found);
    // The matched name equals the entry's name part up to letter case, so it shares the entry's
    // extension and has at least four characters. .KVP entries are kept so their sounds can be
    // read below.
    if (UpperCase(found->substr(found->size() - 4)) == ".KVP") scenes.push_back(*found);
  }
  // Once anything is refused, the pack fails anyway, so music, preview and scene files are not
  // read and only the refusals are reported.
  if (!problems.empty()) return used;

  // References outside the file list only warn when missing. Found ones are marked used, which is
  // what lets a link among them into the pack.
  const auto refer = [&](const std::string& reference, const std::string& what) {
    if (const auto found = FindMedia(media, reference)) {
      used.insert(*found);
    } else {
      Warn(what + " " + Shown(reference) + " does not exist in " + root.string());
    }
  };
  // MusicFile may list several names separated by ';'.
  for (const auto& music : SplitMusic(project.ReadString("Advance", "MusicFile", ""))) refer(music, "music file");
  const std::string preview = project.ReadString("Advance", "PreviewFile", "");
  if (!preview.empty()) refer(preview, "preview file");
  for (const auto& name : scenes) {
    TProject scene;
    // A scene that does not load is warned about and its sounds are not looked for; the scene
    // itself stays used.
    if (!scene.LoadFromFile((root / name).string())) {
      Warn(Shown(name) + " is not a scene the show can load: " + scene.LastError());
      continue;
    }
    for (int32_t i = 0; i < scene.SoundCount(); ++i) {
      // Sound file names are looked up like the other references, by name part in any letter case.
      refer(scene.Sounds[static_cast<size_t>(i)].FileName, "sound of scene " + Shown(name) + ",");
    }
  }
  return used;
}

}  // namespace

void Warn(const std::string& text) { WriteToStderr("kvtool pack: warning: " + text); }

FolderEntry InspectEntry(const fs::path& path) {
  FolderEntry entry;
  struct stat own = {};
  // lstat reads the entry itself, not a link's target; if it fails, the default Missing kind is
  // returned.
  if (::lstat(path.c_str(), &own) != 0) return entry;
  entry.link = S_ISLNK(own.st_mode);
  struct stat target = own;
  // stat follows the link; when that fails the link is Dangling, with no device, inode or size
  // set.
  if (entry.link && ::stat(path.c_str(), &target) != 0) {
    entry.kind = FolderEntry::Kind::Dangling;
    return entry;
  }
  // Device, inode and size are the target's, so a link reports the file it leads to.
  entry.device = target.st_dev;
  entry.inode = target.st_ino;
  entry.size = static_cast<uint64_t>(target.st_size);
  if (S_ISDIR(target.st_mode)) {
    entry.kind = FolderEntry::Kind::Folder;
  } else if (S_ISREG(target.st_mode)) {
    entry.kind = FolderEntry::Kind::File;
  } else {
    entry.kind = FolderEntry::Kind::Other;
    // The text names the kind of special file for messages; any kind not listed falls to "not a
    // regular file".
    entry.what = S_ISFIFO(target.st_mode)                              ? "a FIFO (named pipe)"
                 : S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode) ? "a device"
                 : S_ISSOCK(target.st_mode)                           ? "a socket"
                                                                      : "not a regular file";
    // For example, a link to a FIFO reads "a link to a FIFO (named pipe)".
    if (entry.link) entry.what = "a link to " + entry.what;
  }
  return entry;
}

std::optional<std::string> ReadProjectFile(const fs::path& path, std::size_t max_bytes) {
  try {
    // Errors keep their text and gain the command's prefix; a missing file passes through as no
    // value.
    return ReadUserFile(path, max_bytes);
  } catch (const Error& e) {
    throw Error(std::string("kvtool pack: ") + e.what());
  }
}

IniFile ReadProjectIni(const fs::path& root) {
  const fs::path path = root / "project.ini";
  // The read is capped at kMaxProjectIniBytes, 16 MiB.
  const std::optional<std::string> text = ReadProjectFile(path, kMaxProjectIniBytes);
  if (!text) throw Error("kvtool pack: " + path.string() + " not found");
  return IniFile::FromText(*text);
}

std::vector<PackMedia> SelectMedia(const IniFile& project, const fs::path& root, const fs::path& out) {
  std::vector<std::string> problems;
  // Both steps add to the same problem list, so a problem in the folder and one in the file list
  // are reported together.
  std::vector<PackMedia> media = Candidates(root, out, problems);
  const std::set<std::string> used = UsedMedia(project, root, media, problems);
  for (const PackMedia& m : media) {
    // Only links the project uses are checked by ResolveUserLink; an unused link is dropped below
    // without being resolved.
    if (!m.link || !used.count(m.name)) continue;
    try {
      ResolveUserLink(root / m.name);
    } catch (const Error& e) {
      problems.push_back(e.what());
    }
  }
  // Nothing is packed if any problem was found; Refuse throws with every problem listed.
  if (!problems.empty()) Refuse(problems);

  std::vector<PackMedia> packed;
  // Moving in order keeps media's name order in packed. An unused regular file is still packed,
  // with a warning, while an unused link is left out.
  for (PackMedia& m : media) {
    if (used.count(m.name)) {
      packed.push_back(std::move(m));
    } else if (m.link) {
      Warn(Shown(m.name) + " is a link that nothing uses (not in the file list, not music, a scene's "
                                  "sound or the preview); it is left out");
    } else {
      Warn("nothing uses " + Shown(m.name) +
                  " (not in the file list, not music, a scene's sound or the preview); it is packed all the same");
      packed.push_back(std::move(m));
    }
  }
  return packed;
}

InputFile OpenPackInput(const fs::path& path, bool follow_link) {
  // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO. Without follow_link,
  // O_NOFOLLOW makes open fail with ELOOP when the path is a link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (follow_link ? 0 : O_NOFOLLOW));
  struct stat info = {};
  std::string why;
  if (fd < 0) {
    // ELOOP is read as the path having become a link after the folder was inspected; errno is read
    // before any other call can change it.
    why = errno == ELOOP ? "it was replaced by a link" : std::strerror(errno);
  } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
  } else if (std::FILE* file = ::fdopen(fd, "rb")) {
    return InputFile(file, &std::fclose);
  } else {
    why = std::strerror(errno);
  }
  // On every failing path, an opened descriptor is closed before the throw.
  if (fd >= 0) ::close(fd);
  throw Error("kvtool pack: cannot read " + path.string() + ": " + why);
}

}  // namespace kv::tool
