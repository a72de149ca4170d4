// kvtool unpack: the payload's files, as the screensaver unpacks them.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "package/dir_handle.h"
#include "package/payload.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/json_writer.h"

namespace kv::tool {
namespace {

// Takes exactly two positional arguments and no options.
int RunUnpack(const std::vector<std::string>& args) {
  if (args.size() != 2) throw UsageError{"FILE.scr and DIR are required"};
  const std::string& file = args[0];
  const std::string& dir = args[1];
  if (!HasPayload(file)) throw Error("kvtool unpack: no screensaver payload found in " + file);
  // created records whether this run made the folder. A folder that already exists (EEXIST) is
  // used as it is.
  const bool created = ::mkdir(dir.c_str(), 0755) == 0;
  if (!created && errno != EEXIST)
    throw Error("kvtool unpack: cannot create " + dir + ": " + std::strerror(errno));
  UnpackedPayload payload;
  try {
    payload = ExtractPayload(file, DirHandle::Open(dir, true));
  } catch (const Error& e) {
    // A damaged payload writes nothing; a folder made for it goes again.
    if (created) ::rmdir(dir.c_str());
    throw Error("kvtool unpack: " + std::string(e.what()));
  }

  JsonWriter json;
  json.BeginObject().Key("written").BeginArray();
  // Names are converted from CP-1252 for the UTF-8 JSON.
  for (const auto& name : payload.written) json.String(Cp1252ToUtf8(name));
  json.EndArray().Key("failed").BeginArray();
  for (const auto& name : payload.failed) json.String(Cp1252ToUtf8(name));
  json.EndArray().EndObject();
  std::fputs(json.Str().c_str(), stdout);
  // The JSON is printed even when some files failed, and the exit code is then 1.
  return payload.failed.empty() ? 0 : 1;
}

}  // namespace

KV_TOOL_COMMAND("unpack", "unpack FILE.scr DIR", "write a screensaver's payload files into a folder",
                RunUnpack);

}  // namespace kv::tool
