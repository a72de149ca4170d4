// kvtool xscreensaver install / remove: a screensaver as one of the user's
// xscreensaver display modes (the same installation as the runtime's
// --install and --uninstall).
#include <cstdio>

#include "base/message_box.h"
#include "package/long_path.h"
#include "tools/kvtool/command_options.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/json_writer.h"
#include "xscreensaver/screensaver_install.h"

namespace kv::tool {
namespace {

// Shared by install and remove. Remove uses only config_dir and the operand, so --name and
// --keep-mode are accepted there but change nothing.
struct Options {
  std::vector<std::string> operands;
  std::string name;
  std::string config_dir;
  bool keep_mode = false;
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
    } else if (a == "--keep-mode") {
      options.keep_mode = true;
    } else if (c.IsOption()) {
      throw UsageError{"unknown option " + a};
    } else {
      options.operands.push_back(a);
    }
  }
  // Exactly one operand: the screensaver file for install, the name for remove.
  if (options.operands.size() != 1) throw UsageError{"give one screensaver"};
  return options;
}

// Starts from the values FromEnvironment gives and replaces only the config folder, and only when
// --config-dir is given.
xss::InstallEnvironment Environment(const Options& options) {
  xss::InstallEnvironment env = xss::InstallEnvironment::FromEnvironment();
  if (!options.config_dir.empty()) env.config_dir = options.config_dir;
  return env;
}

// Notes go to stderr, one line each, so stdout holds only the JSON.
void PrintNotes(const std::vector<std::string>& notes) {
  for (const auto& note : notes) WriteToStderr("kvtool xscreensaver: " + note);
}

int RunInstall(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args);
  // An empty LongPath result falls back to the operand as typed.
  const std::string scr = LongPath(options.operands[0]);
  xss::InstallRequest request;
  request.screensaver = scr.empty() ? options.operands[0] : scr;
  request.name = options.name;
  request.keep_mode = options.keep_mode;
  const xss::InstallReport report = xss::InstallScreensaver(request, Environment(options));
  PrintNotes(report.notes);
  JsonWriter json;
  json.BeginObject()
      .Field("name", report.name)
      .Field("label", report.label)
      .Field("program", report.program)
      .Field("description", report.description)
      .Field("desktop_entry", report.desktop_entry)
      .Field("preferences", report.preferences)
      .Field("registered", report.registered)
      .Field("selected", report.selected)
      .Field("select", static_cast<int64_t>(report.index))
      .Field("carried_preferences", report.carried_preferences)
      .EndObject();
  std::fputs(json.Str().c_str(), stdout);
  return 0;
}

int RunRemove(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args);
  const xss::UninstallReport report = xss::UninstallScreensaver(options.operands[0], Environment(options));
  PrintNotes(report.notes);
  JsonWriter json;
  // "removed" is written as a constant true, because this line runs only after
  // UninstallScreensaver has returned a report.
  json.BeginObject().Field("name", report.name).Field("removed", true).Field("unregistered", report.unregistered);
  json.Key("files").BeginArray();
  for (const auto& file : report.removed) json.String(file);
  json.EndArray().EndObject();
  std::fputs(json.Str().c_str(), stdout);
  return 0;
}

}  // namespace

KV_TOOL_COMMAND("xscreensaver install",
                "xscreensaver install SCR [--name NAME] [--keep-mode] [--config-dir DIR]",
                "install a screensaver for xscreensaver and the application menu, and select it",
                RunInstall);
KV_TOOL_COMMAND("xscreensaver remove", "xscreensaver remove NAME [--config-dir DIR]",
                "take back everything xscreensaver install made for NAME", RunRemove);

}  // namespace kv::tool
