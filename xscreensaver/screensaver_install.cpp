/*
 * Installs a screensaver for the user and uninstalls it again. InstallScreensaver works in two
 * phases. First it checks every target and reads the payload, the program bytes, any earlier
 * record and ~/.xscreensaver, with nothing written yet. Then it writes through a Writes object,
 * which removes the files it created if a later step throws. Each install leaves a record file of
 * bracketed resources naming the command, whether ~/.xscreensaver was edited, the selection before
 * that edit and where a description was placed. UninstallScreensaver reads that record to undo the
 * edit and to find which files to remove.
 */
#include "xscreensaver/screensaver_install.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/error.h"
#include "base/text.h"
#include "base/user_file.h"
#include "image/picture_loader.h"
#include "image/png_codec.h"
#include "package/case_lookup.h"
#include "package/payload.h"
#include "package/runtime_image.h"
#include "project/kvc_project.h"
#include "project/preferences.h"
#include "project/unpack_payload.h"
#include "render/smooth_resize.h"
#include "xscreensaver/desktop_entry.h"
#include "xscreensaver/preferences_edit.h"
#include "xscreensaver/programs_list.h"
#include "xscreensaver/resource_file.h"

namespace kv::xss {
namespace {

namespace fs = std::filesystem;

// Size limits passed to ReadUserFile: 16 MiB for ~/.xscreensaver, records and carried preferences,
// and 4 GiB for the screensaver program.
constexpr size_t kMaxPreferences = size_t{16} << 20;
constexpr size_t kMaxProgram = size_t{4} << 30;

// The names of the record's resources.
constexpr const char* kRecordCommand = "command";
constexpr const char* kRecordRegistered = "registered";
constexpr const char* kRecordCreatedPreferences = "createdPreferences";
// The previous* resources keep xscreensaver's mode, selection and programs setting from before the
// first registering install, so uninstalling can give them back.
constexpr const char* kRecordPreviousMode = "previousMode";
constexpr const char* kRecordPreviousSelected = "previousSelected";
constexpr const char* kRecordPreviousPrograms = "previousPrograms";
constexpr const char* kRecordPlacedDescription = "placedDescription";

// Install and uninstall both build every path with LayoutFor from the mode name alone, so
// uninstall finds exactly the files install made.
struct Layout {
  fs::path folder;  // $XDG_DATA_HOME/kvsaver/xscreensaver
  fs::path program, preferences, icon, description, record;
  fs::path desktop_entry;
  fs::path xscreensaver;  // ~/.xscreensaver
  fs::path placed_description;
};

// Example: name "aqua" with data_home "/h/.local/share" gives
// /h/.local/share/kvsaver/xscreensaver/aqua.scr (.ini, .png, .xml, .install beside it) and
// /h/.local/share/applications/kvsaver-aqua.desktop.
Layout LayoutFor(const std::string& name, const InstallEnvironment& env) {
  Layout l;
  l.folder = fs::path(env.data_home) / "kvsaver" / "xscreensaver";
  l.program = l.folder / (name + ".scr");
  l.preferences = l.folder / (name + ".ini");
  l.icon = l.folder / (name + ".png");
  l.description = l.folder / (name + ".xml");
  l.record = l.folder / (name + ".install");
  l.desktop_entry = fs::path(env.data_home) / "applications" / ("kvsaver-" + name + ".desktop");
  l.xscreensaver = fs::path(env.home) / ".xscreensaver";
  l.placed_description = fs::path(env.config_dir) / (name + ".xml");
  return l;
}

// lstat does not follow links, so a dangling link still counts as existing.
bool Exists(const fs::path& path) {
  struct stat info = {};
  return ::lstat(path.c_str(), &info) == 0;
}

// What WriteUserFileAtomic will refuse, told before anything is written.
void CheckWritable(const fs::path& path, const std::string& how_to_mend) {
  // The checks apply to the file the path resolves to, which is the one that will be written.
  const fs::path target = ResolveUserLink(path);
  struct stat info = {};
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw Error(path.string() + " is a folder, not a file. " + how_to_mend);
    if (!S_ISREG(info.st_mode)) throw Error(path.string() + " is not a regular file. " + how_to_mend);
    // Both the permission bits and an access check with the effective ids must allow writing.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      throw Error(path.string() + " is read-only, so it was left as it is. " + how_to_mend);
    }
  }
  // Walks up to the nearest existing folder, since create_directories makes the rest; that folder
  // needs write and search rights. Example: if only /h/.local/share exists, that is the folder
  // checked for kvsaver/xscreensaver/aqua.scr.
  fs::path folder = target.parent_path();
  while (!folder.empty() && !Exists(folder) && folder != folder.parent_path()) folder = folder.parent_path();
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    throw Error("You may not write in " + folder.string() + ", so " + path.string() + " cannot be written.");
  }
}

// Escapes the XML specials and drops control bytes below 0x20 except line break and tab; bytes of
// 0x80 and above pass unchanged, so UTF-8 survives.
std::string XmlText(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') out.push_back(c);
    }
  }
  return out;
}

// `name` goes into the attribute unescaped; it comes from ModeName, so it holds only lower-case
// letters, digits and "-". Publisher and Website are stored as CP1252 and converted first.
std::string Description(const std::string& name, const std::string& label, const TKVCSetting& s,
                        const std::string& settings_name, const fs::path& program) {
  std::string text = XmlText(label);
  if (!s.Publisher.empty()) text += ", by " + XmlText(Cp1252ToUtf8(s.Publisher));
  text += ".\n\nTo choose its pictures and settings, open \"" + XmlText(settings_name) +
          "\" in the application menu, or run: " + XmlText(ShellQuote(program.string())) + " /C\n";
  if (!s.Website.empty()) text += "\n" + XmlText(Cp1252ToUtf8(s.Website)) + "\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
         "<screensaver name=\"" + name + "\" _label=\"" + XmlText(label) + "\">\n\n"
         "  <command arg=\"--root\"/>\n\n"
         "  <_description>\n" + text + "  </_description>\n"
         "</screensaver>\n";
}

// Values are bracketed: the reader strips blanks and line breaks at the ends.
std::string RecordLine(const char* key, const std::string& value) {
  // Example: key "command" with value " x " gives "command:\t[ x ]\n". The reader would strip the
  // blanks of a bare value, and ParseRecord takes off the brackets.
  return std::string(key) + ":\t[" + EscapeResourceText(value) + "]\n";
}

// The contents of the .install record, written by RenderRecord and read back by ParseRecord.
struct Record {
  std::string command;
  bool registered = false;
  bool created_preferences = false;
  Selection previous;
  std::string placed_description;
};

// Booleans are written as "1"/"0". Previous mode and selection are written only when known, so
// when absent they read back as nullopt.
std::string RenderRecord(const Record& r) {
  std::string out = "# What kvsaver --install made; --uninstall takes it away again.\n";
  out += RecordLine(kRecordCommand, r.command);
  out += RecordLine(kRecordRegistered, r.registered ? "1" : "0");
  out += RecordLine(kRecordCreatedPreferences, r.created_preferences ? "1" : "0");
  if (r.previous.mode) out += RecordLine(kRecordPreviousMode, *r.previous.mode);
  if (r.previous.selected) out += RecordLine(kRecordPreviousSelected, *r.previous.selected);
  out += RecordLine(kRecordPreviousPrograms, r.previous.programs ? "1" : "0");
  if (!r.placed_description.empty()) out += RecordLine(kRecordPlacedDescription, r.placed_description);
  return out;
}

Record ParseRecord(const std::string& text) {
  const ResourceFile file = ReadResourceFile(text);
  // Takes off the first and last characters, the brackets. A value shorter than two characters
  // counts as missing.
  auto value = [&](const char* key) -> std::optional<std::string> {
    const Resource* r = FindResource(file, key);
    if (!r || r->value.size() < 2) return std::nullopt;
    return r->value.substr(1, r->value.size() - 2);
  };
  Record r;
  r.command = value(kRecordCommand).value_or("");
  r.registered = value(kRecordRegistered).value_or("0") == "1";
  r.created_preferences = value(kRecordCreatedPreferences).value_or("0") == "1";
  // A missing previousPrograms reads as "1", while the other flags default to "0".
  r.previous = {value(kRecordPreviousMode), value(kRecordPreviousSelected),
                value(kRecordPreviousPrograms).value_or("1") == "1"};
  r.placed_description = value(kRecordPlacedDescription).value_or("");
  return r;
}

// What was written so far, taken back when a later step fails.
class Writes {
 public:
  // Only paths that did not exist before this write are remembered, so TakeBack removes the files
  // this install created and leaves replaced files with their new content.
  void Write(const fs::path& path, std::string_view content, mode_t mode) {
    const bool existed = Exists(ResolveUserLink(path));
    WriteUserFileAtomic(path, content, mode);
    if (!existed) made_.push_back(path);
  }
  // Removes in reverse order of creation and ignores errors, so the exception being rethrown is
  // the one the caller sees.
  void TakeBack() {
    std::error_code ignored;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove(*it, ignored);
  }

 private:
  std::vector<fs::path> made_;
};

// The preview picture no larger than an application icon needs.
Bitmap32 IconOf(const Bitmap32& preview) {
  // Example: 640x480 becomes 256x192 (480*256/640). The max(1, …) keeps a 1000x2 picture from
  // getting a height of 0.
  constexpr int32_t kIconSize = 256;
  const int32_t longest = std::max(preview.Width(), preview.Height());
  if (longest <= kIconSize) return preview;
  Bitmap32 icon(std::max(1, preview.Width() * kIconSize / longest), std::max(1, preview.Height() * kIconSize / longest));
  SmoothResize(preview, icon);
  return icon;
}

// The settings and the preview picture (as PNG) of a screensaver's payload.
struct PayloadFacts {
  TKVCSetting settings;
  std::vector<uint8_t> icon;
};

// The preview is looked up by its file name, case-insensitively, in the unpacked workspace,
// falling back to the stored path. An Error while loading or encoding it only leaves the icon
// empty. The workspace is removed before returning.
PayloadFacts ReadPayload(const std::string& program) {
  TKVCProject project;
  Workspace workspace = UnpackPayload(project, program);
  PayloadFacts facts;
  facts.settings = project.Setting;
  try {
    const std::string& preview = project.Setting.PreviewFile;
    if (!preview.empty()) {
      const std::string path = FindFileNoCase(workspace.path(), NamePart(preview)).value_or(preview);
      facts.icon = EncodePng(IconOf(LoadPicture(path)));
    }
  } catch (const Error&) {
    facts.icon.clear();  // no icon then
  }
  workspace.Remove();
  return facts;
}

// An unset or empty PATH falls back to "/usr/bin:/bin". The `<=` lets the text after a trailing
// ":" be handled too. Empty entries, as in "/a::/b", are skipped.
bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// An xscreensaver daemon of this user.
bool DaemonRunning() {
  // Scans the numeric /proc entries owned by the real uid for one whose comm, trimmed, is
  // "xscreensaver". An unreadable /proc gives false.
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    const std::string dir = std::string("/proc/") + entry->d_name;
    struct stat info = {};
    if (::stat(dir.c_str(), &info) != 0 || info.st_uid != ::getuid()) continue;
    const auto comm = ReadSmallFile(dir + "/comm");
    if (comm && Trim(*comm) == "xscreensaver") {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

std::string ReadProgramFile(const std::string& path) {
  const auto bytes = ReadUserFile(path, kMaxProgram);
  if (!bytes) throw Error(path + " does not exist.");
  return *bytes;
}

}  // namespace

// Example: "Aqua World 2" gives "aqua-world-2". For "Déjà vu" each run of other characters,
// including UTF-8 bytes (kept out by u < 0x80 even if the locale calls them letters), becomes one
// "-", giving "d-j-vu". Leading and trailing "-" are dropped.
std::string ModeName(const std::string& text) {
  std::string name;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) {
      name.push_back(static_cast<char>(std::tolower(u)));
    } else if (!name.empty() && name.back() != '-') {
      name.push_back('-');
    }
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  return name;
}

InstallEnvironment InstallEnvironment::FromEnvironment() {
  InstallEnvironment env;
  if (const char* home = std::getenv("HOME"); home && *home) {
    env.home = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    env.home = pw->pw_dir;
  } else {
    throw Error("Your home folder is not known; set HOME.");
  }
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
  env.data_home = data && *data == '/' ? std::string(data) : env.home + "/.local/share";
  env.xscreensaver_installed = OnPath("xscreensaver");
  env.xscreensaver_running = DaemonRunning();
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  env.wayland = wayland && *wayland;
  return env;
}

InstallReport InstallScreensaver(const InstallRequest& request, const InstallEnvironment& env) {
  const std::string& scr = request.screensaver;
  struct stat info = {};
  if (::stat(scr.c_str(), &info) != 0) throw Error(scr + " does not exist.");
  if (!S_ISREG(info.st_mode) || !IsRuntimeImage(scr) || !HasPayload(scr)) throw Error(scr + " is not a screensaver.");
  InstallReport report;
  // Example: "/x/Aqua World.scr" without --name gives "aqua-world".
  report.name = ModeName(request.name.empty() ? fs::path(scr).stem().string() : request.name);
  if (report.name.empty()) throw Error("The screensaver needs a name of letters or digits (--name NAME).");
  const Layout l = LayoutFor(report.name, env);
  report.program = l.program.string();
  report.preferences = l.xscreensaver.string();
  report.desktop_entry = l.desktop_entry.string();
  const std::string command = HackCommand(report.program);

  // Everything that could stop the install is found before the first write.
  const std::string mend = "Nothing was installed.";
  // Every file this install owns is checked before any write, so a blocked target stops the
  // install with nothing changed.
  for (const fs::path& path : {l.program, l.preferences, l.icon, l.description, l.record, l.desktop_entry}) {
    CheckWritable(path, mend);
  }
  std::optional<std::string> old_prefs;
  // An earlier record lets a reinstall carry over whether ~/.xscreensaver was created by the first
  // install and what was selected before it.
  const auto old_record_text = ReadUserFile(l.record, kMaxPreferences);
  const Record old_record = old_record_text ? ParseRecord(*old_record_text) : Record{};
  // ~/.xscreensaver is read and checked only when xscreensaver is on PATH; otherwise it is never
  // touched.
  if (env.xscreensaver_installed) {
    old_prefs = ReadUserFile(l.xscreensaver, kMaxPreferences);
    CheckWritable(l.xscreensaver, "Make it writable (chmod u+w ~/.xscreensaver), then install again. " + mend);
  }
  const auto carried = ReadUserFile(PreferencesPath(scr), kMaxPreferences);
  // The description goes into config_dir only if that folder is writable and nothing is there yet,
  // or the file there was placed by this screensaver's earlier install, so another screensaver's
  // description is never overwritten.
  const bool placing = fs::is_directory(env.config_dir) &&
                       ::faccessat(AT_FDCWD, env.config_dir.c_str(), W_OK, AT_EACCESS) == 0 &&
                       (!Exists(l.placed_description) || old_record.placed_description == l.placed_description.string());
  if (placing) CheckWritable(l.placed_description, mend);
  // The payload and program are read before the write phase, so a failure there also leaves
  // nothing written.
  const PayloadFacts payload = ReadPayload(scr);
  const std::string program_bytes = ReadProgramFile(scr);

  const std::string product = Cp1252ToUtf8(payload.settings.ProductName);
  report.label = SafeLabel(product);
  if (report.label.empty()) report.label = report.name;
  const std::string settings_name = report.label + " Settings";
  std::optional<AddedProgram> added;
  if (env.xscreensaver_installed) added = AddProgram(old_prefs.value_or(""), report.label, command, !request.keep_mode);

  Writes writes;
  try {
    // Folders made here are not recorded in Writes, so they stay after a TakeBack.
    fs::create_directories(l.folder);
    fs::create_directories(l.desktop_entry.parent_path());
    writes.Write(l.program, program_bytes, 0755);
    if (carried) {
      struct stat source = {};
      struct stat copy = {};
      // Carried preferences are skipped when the installed copy is at least as new, to whole
      // seconds, as the ones beside the source. Example: copy at 100 s and source at 90 s keeps
      // the copy.
      const bool newer_copy = ::stat(ResolveUserLink(l.preferences).c_str(), &copy) == 0 &&
                              ::stat(ResolveUserLink(PreferencesPath(scr)).c_str(), &source) == 0 &&
                              copy.st_mtim.tv_sec >= source.st_mtim.tv_sec;
      if (!newer_copy) {
        writes.Write(l.preferences, *carried, 0600);
        report.carried_preferences = true;
      }
    }
    if (!payload.icon.empty()) {
      writes.Write(l.icon, std::string_view(reinterpret_cast<const char*>(payload.icon.data()), payload.icon.size()),
                   0644);
    }
    const std::string xml = Description(report.name, report.label, payload.settings, settings_name, l.program);
    writes.Write(l.description, xml, 0644);
    report.description = l.description.string();
    Record record;
    record.command = command;
    if (placing) {
      writes.Write(l.placed_description, xml, 0644);
      record.placed_description = report.description = l.placed_description.string();
    }
    // Without an icon the desktop entry uses the icon name "preferences-desktop-screensaver".
    writes.Write(l.desktop_entry,
                 ApplicationEntry(settings_name, "Pictures and settings of the " + report.label + " screensaver",
                                  l.program.string(), "/C", payload.icon.empty() ? "preferences-desktop-screensaver"
                                                                                 : l.icon.string()),
                 0644);
    if (added) {
      record.registered = true;
      // On a reinstall the first install's answers are kept. Otherwise the preferences count as
      // created when ~/.xscreensaver did not exist. Reusing old_record.previous keeps this
      // screensaver's own entry from being saved as the earlier selection.
      record.created_preferences = old_record_text ? old_record.created_preferences : !old_prefs.has_value();
      record.previous = old_record_text && old_record.registered ? old_record.previous : added->previous;
    }
    // The record is written before ~/.xscreensaver, so that file is changed only once a record
    // exists to undo it.
    writes.Write(l.record, RenderRecord(record), 0644);
    if (added) {
      std::string text = added->text;
      // A new ~/.xscreensaver gets a header comment line.
      if (!old_prefs) text = "# XScreenSaver Preferences File\n" + text;
      writes.Write(l.xscreensaver, text, 0644);
      report.registered = true;
      report.selected = !request.keep_mode;
      report.index = added->index;
    }
  } catch (...) {
    writes.TakeBack();
    throw;
  }

  // The notes tell the user what still keeps the screensaver from running.
  if (!env.xscreensaver_installed) {
    report.notes.push_back(
        "xscreensaver is not installed, so nothing runs this screensaver yet; install it (sudo apt-get install "
        "xscreensaver) and run --install again.");
  } else if (!env.xscreensaver_running && !env.wayland) {
    report.notes.push_back("xscreensaver is not running; start it with: xscreensaver --no-splash &");
  }
  if (env.wayland) {
    report.notes.push_back("On Wayland, xscreensaver cannot blank the screen; let an idle launcher start " +
                           ShellQuote(l.program.string()) + " /S (see docs/XSCREENSAVER.md).");
  }
  // Separates a description slot taken by another screensaver from a config_dir the user cannot
  // write.
  if (!placing && Exists(l.placed_description) && old_record.placed_description != l.placed_description.string()) {
    report.notes.push_back(l.placed_description.string() + " describes another screensaver and was left alone; " +
                           "this one's description is " + l.description.string() + ".");
  } else if (!placing) {
    report.notes.push_back("The settings dialog of xscreensaver reads descriptions from " + env.config_dir +
                           ", which only the administrator can write; to show this one there: sudo install -m 644 " +
                           ShellQuote(l.description.string()) + " " + ShellQuote(env.config_dir + "/"));
  }
  return report;
}

UninstallReport UninstallScreensaver(const std::string& name, const InstallEnvironment& env) {
  // Only names ModeName would produce are accepted, so ".." or a name with "/" cannot reach
  // outside the folder. For example, ModeName("..") is "", which differs from "..".
  if (name.empty() || ModeName(name) != name) {
    throw Error("'" + name + "' is not the name of an installed screensaver (the name --install printed).");
  }
  const Layout l = LayoutFor(name, env);
  const auto record_text = ReadUserFile(l.record, kMaxPreferences);
  if (!record_text) throw Error("No screensaver named " + name + " is installed.");
  const Record record = ParseRecord(*record_text);
  UninstallReport report;
  report.name = name;

  // ~/.xscreensaver first: when it cannot be mended, nothing else goes.
  if (record.registered) {
    if (const auto prefs = ReadUserFile(l.xscreensaver, kMaxPreferences)) {
      const RemovedProgram removed = RemoveProgram(*prefs, record.command, record.previous);
      if (removed.removed > 0) {
        CheckWritable(l.xscreensaver, "Make it writable (chmod u+w ~/.xscreensaver), then uninstall again.");
        struct stat info = {};
        // The file is deleted only when the install created it, removed.resources is false or
        // zero, and it is a regular file rather than a link; otherwise the edited text is written
        // back.
        if (record.created_preferences && !removed.resources && ::lstat(l.xscreensaver.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode)) {
          fs::remove(l.xscreensaver);
        } else {
          WriteUserFileAtomic(l.xscreensaver, removed.text, 0644);
        }
        report.unregistered = true;
      }
    }
  }
  std::error_code ec;
  // Errors go into ec and are ignored, and a missing file simply returns false. Only files
  // actually removed are reported.
  for (const fs::path& path : {l.program, l.preferences, l.icon, l.description, l.desktop_entry}) {
    if (fs::remove(path, ec)) report.removed.push_back(path.string());
  }
  if (!record.placed_description.empty()) {
    // The placed path comes from the record. If it still exists after a failed remove, a note
    // gives the administrator command.
    if (fs::remove(record.placed_description, ec)) {
      report.removed.push_back(record.placed_description);
    } else if (Exists(record.placed_description)) {
      report.notes.push_back("Remove " + record.placed_description + " as the administrator: sudo rm " +
                             ShellQuote(record.placed_description));
    }
  }
  fs::remove(l.record, ec);
  // fs::remove fails on a non-empty folder, so the folder and its parent (kvsaver) go only when
  // nothing else is in them.
  fs::remove(l.folder, ec);  // only when empty
  fs::remove(l.folder.parent_path(), ec);
  return report;
}

}  // namespace kv::xss
