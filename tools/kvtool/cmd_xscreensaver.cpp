// kvtool xscreensaver install / remove: a screensaver as one of the user's
// xscreensaver display modes.
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "package/pack_reader.h"
#include "package/payload.h"
#include "package/runtime_image.h"
#include "package/workspace.h"
#include "project/kvc_project.h"
#include "tools/kvtool/command_options.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/json_writer.h"
#include "tools/kvtool/xscreensaver_prefs.h"

namespace kv::tool {
namespace {

namespace fs = std::filesystem;

// Where xscreensaver's settings dialog reads the descriptions of its modes,
// and the program whose built-in defaults a new preferences file starts from.
constexpr const char* kConfigDir = "/usr/share/xscreensaver/config";
constexpr const char* kDefaultsProgram = "/usr/bin/xscreensaver-settings";

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  throw Error("kvtool xscreensaver: cannot tell the home folder; set HOME");
}

// $XDG_DATA_HOME/kvsaver/xscreensaver (default ~/.local/share/...).
fs::path InstallFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const fs::path base = data && *data == '/' ? fs::path(data) : fs::path(HomeFolder()) / ".local/share";
  return base / "kvsaver" / "xscreensaver";
}

fs::path PrefsFile() { return fs::path(HomeFolder()) / ".xscreensaver"; }

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes through a temporary file beside `path`, then renames it over. A
// symbolic link is followed (kept, with the file it points at rewritten), and
// an existing file keeps its permissions.
void WriteWhole(const fs::path& link, const std::string& bytes, fs::perms mode) {
  std::error_code ec;
  const fs::path path = fs::is_symlink(link, ec) ? fs::weakly_canonical(link) : link;
  if (fs::exists(path, ec)) mode = fs::status(path).permissions();
  const fs::path temp = path.string() + ".kvtool~";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      throw Error("kvtool xscreensaver: cannot write " + path.string());
    }
  }
  fs::permissions(temp, mode, ec);
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw Error("kvtool xscreensaver: cannot write " + path.string());
  }
}

// A mode name from a file name: lower-case letters, digits and single "-".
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

std::string XmlText(const std::string& cp1252) {
  std::string out;
  for (const char c : Cp1252ToUtf8(cp1252)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The screensaver's project settings, read from its settings pack alone.
TKVCSetting ReadSettings(const std::string& scr) {
  std::string folder = UserTempFolder() + "kvtool-xss-XXXXXX";
  if (!::mkdtemp(folder.data())) throw Error("kvtool xscreensaver: cannot create a temporary folder");
  const std::string settings = folder + "/" + kSettingsPackName;
  TKVCProject project;
  try {
    ExtractPack(scr, {settings});
    project.LoadFromPack(settings);
  } catch (...) {
    fs::remove_all(folder);
    throw;
  }
  fs::remove_all(folder);
  return project.Setting;
}

std::string Description(const std::string& name, const TKVCSetting& s) {
  const std::string label = s.ProductName.empty() ? name : XmlText(s.ProductName);
  std::string text = label;
  if (!s.Publisher.empty()) text += ", by " + XmlText(s.Publisher);
  text += ".\n";
  if (!s.Website.empty()) text += "\n" + XmlText(s.Website) + "\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
         "<screensaver name=\"" + name + "\" _label=\"" + label + "\">\n\n"
         "  <command arg=\"--root\"/>\n\n"
         "  <_description>\n" + text + "  </_description>\n"
         "</screensaver>\n";
}

// The user's preferences file, or a new one from xscreensaver's defaults.
std::string LoadPrefs(const std::string& defaults_program) {
  if (auto prefs = ReadWhole(PrefsFile())) return *prefs;
  if (const auto program = ReadWhole(defaults_program)) {
    std::string prefs = PrefsFromDefaults(*program);
    if (!prefs.empty()) return prefs;
  }
  WriteToStderr("kvtool xscreensaver: no xscreensaver defaults in " + defaults_program +
                "; " + PrefsFile().string() + " starts with this mode alone");
  return "# XScreenSaver Preferences File\n\n";
}

// The entries without those that run `command`.
std::vector<std::string> Without(const std::vector<std::string>& entries, const std::string& command,
                                 bool& removed) {
  std::vector<std::string> kept;
  removed = false;
  for (const auto& entry : entries) {
    if (EntryCommand(entry) == command) {
      removed = true;
    } else {
      kept.push_back(entry);
    }
  }
  return kept;
}

struct Options {
  std::vector<std::string> operands;
  std::string name;
  std::string config_dir = kConfigDir;
  std::string defaults = kDefaultsProgram;
};

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  OptionCursor c(args);
  while (c.Next()) {
    const std::string& a = c.Arg();
    if (a == "--name") {
      options.name = c.Value();
    } else if (a == "--config-dir") {
      options.config_dir = c.Value();
    } else if (a == "--defaults-from") {
      options.defaults = c.Value();
    } else if (c.IsOption()) {
      throw UsageError{"unknown option " + a};
    } else {
      options.operands.push_back(a);
    }
  }
  if (options.operands.size() != 1) throw UsageError{"give one screensaver"};
  return options;
}

// Puts the description where the settings dialog reads it; false when that
// folder cannot be written (it belongs to the system).
bool PlaceDescription(const std::string& config_dir, const std::string& name, const std::string& xml) {
  if (!fs::is_directory(config_dir) || ::access(config_dir.c_str(), W_OK) != 0) return false;
  WriteWhole(fs::path(config_dir) / (name + ".xml"), xml, fs::perms(0644));
  return true;
}

int RunInstall(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args);
  const std::string& scr = options.operands[0];
  if (!fs::exists(scr)) throw Error("kvtool xscreensaver: " + scr + " does not exist");
  if (!IsRuntimeImage(scr) || !HasPayload(scr)) throw Error("kvtool xscreensaver: " + scr + " is not a screensaver");
  const std::string name = ModeName(options.name.empty() ? fs::path(scr).stem().string() : options.name);
  if (name.empty()) throw UsageError{"give the mode a name with --name NAME (letters and digits)"};

  const TKVCSetting settings = ReadSettings(scr);
  const fs::path folder = InstallFolder();
  fs::create_directories(folder);
  const fs::path program = folder / name;
  {
    std::ifstream in(scr, std::ios::binary);
    std::ofstream out(program.string() + ".kvtool~", std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!in || !out.flush()) throw Error("kvtool xscreensaver: cannot copy " + scr + " to " + program.string());
  }
  fs::permissions(program.string() + ".kvtool~", fs::perms(0755));
  fs::rename(program.string() + ".kvtool~", program);

  const std::string xml = Description(name, settings);
  WriteWhole(folder / (name + ".xml"), xml, fs::perms(0644));
  const bool placed = PlaceDescription(options.config_dir, name, xml);
  if (!placed) {
    WriteToStderr("kvtool xscreensaver: the settings dialog reads descriptions from " + options.config_dir +
                  ", which only the administrator can write; to show this one there:\n  sudo install -m 644 " +
                  (folder / (name + ".xml")).string() + " " + options.config_dir + "/");
  }

  const std::string prefs = LoadPrefs(options.defaults);
  bool replaced = false;
  std::vector<std::string> entries = Without(ProgramEntries(prefs), program.string(), replaced);
  const std::string label = settings.ProductName.empty() ? name : Cp1252ToUtf8(settings.ProductName);
  std::string quoted_label;
  for (const char c : label) quoted_label.push_back(c == '"' ? '\'' : c);
  entries.push_back("\"" + quoted_label + "\" " + program.string() + " --root");
  WriteWhole(PrefsFile(), WithProgramEntries(prefs, entries), fs::perms(0644));

  JsonWriter json;
  json.BeginObject()
      .Field("name", name)
      .Field("program", program.string())
      .Field("description", placed ? (fs::path(options.config_dir) / (name + ".xml")).string()
                                   : (folder / (name + ".xml")).string())
      .Field("preferences", PrefsFile().string())
      .Field("select", static_cast<int64_t>(entries.size()))
      .EndObject();
  std::fputs(json.Str().c_str(), stdout);
  return 0;
}

int RunRemove(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args);
  const std::string name = ModeName(options.operands[0]);
  if (name.empty() || name != options.operands[0]) {
    throw UsageError{"'" + options.operands[0] + "' is not a mode name (the name install printed)"};
  }
  const fs::path folder = InstallFolder();
  const fs::path program = folder / name;
  bool removed = false;
  if (const auto prefs = ReadWhole(PrefsFile())) {
    const std::vector<std::string> entries = Without(ProgramEntries(*prefs), program.string(), removed);
    if (removed) WriteWhole(PrefsFile(), WithProgramEntries(*prefs, entries), fs::perms(0644));
  }
  std::error_code ec;
  const bool had_program = fs::remove(program, ec);
  fs::remove(folder / (name + ".xml"), ec);
  const fs::path placed = fs::path(options.config_dir) / (name + ".xml");
  if (fs::exists(placed) && !fs::remove(placed, ec)) {
    WriteToStderr("kvtool xscreensaver: remove " + placed.string() + " as the administrator:\n  sudo rm " +
                  placed.string());
  }
  if (!removed && !had_program) throw Error("kvtool xscreensaver: no mode named " + name + " is installed");
  JsonWriter json;
  json.BeginObject().Field("name", name).Field("removed", true).EndObject();
  std::fputs(json.Str().c_str(), stdout);
  return 0;
}

}  // namespace

KV_TOOL_COMMAND("xscreensaver install",
                "xscreensaver install SCR [--name NAME] [--config-dir DIR] [--defaults-from PROGRAM]",
                "copy a screensaver under $XDG_DATA_HOME and add it to the programs of ~/.xscreensaver",
                RunInstall);
KV_TOOL_COMMAND("xscreensaver remove", "xscreensaver remove NAME [--config-dir DIR]",
                "take an installed screensaver out of ~/.xscreensaver and delete its copy", RunRemove);

}  // namespace kv::tool
