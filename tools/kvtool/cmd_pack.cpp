// kvtool pack: a screensaver from a project folder and the runtime.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/message_box.h"
#include "base/text.h"
#include "package/pack_writer.h"
#include "package/payload.h"
#include "package/runtime_image.h"
#include "scene/project.h"
#include "tools/kvtool/command_options.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/demo_form.h"
#include "tools/kvtool/json_writer.h"
#include "tools/kvtool/pack_form_check.h"

namespace kv::tool {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyBlock = 1 << 20;

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot read " + path);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Error("Cannot read " + path);
  return bytes;
}

// One ini record holding the given sections of the project file.
std::string IniRecord(const IniFile& project, std::initializer_list<const char*> sections) {
  IniFile record = IniFile::FromText("");
  for (const char* section : sections) {
    for (const auto& key : project.ReadSection(section)) {
      record.WriteString(section, key, project.ReadString(section, key, ""));
    }
  }
  return record.Text();
}

// The stripped runtime: the kvsaver beside kvtool (an installed pair), else
// the build tree's stripped copy.
std::string DefaultRuntime() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) throw Error("kvtool pack: cannot find kvtool's own file; give --runtime PATH");
  const fs::path self_dir = fs::path(std::string(buffer, static_cast<size_t>(n))).parent_path();
  const fs::path beside = self_dir / "kvsaver";
  const fs::path build_tree = (self_dir / "../../app/kvsaver-stripped").lexically_normal();
  for (const auto& candidate : {beside, build_tree}) {
    if (fs::is_regular_file(candidate)) return candidate.string();
  }
  throw Error("kvtool pack: no runtime found (looked for " + beside.string() + " and " + build_tree.string() +
              "); give --runtime PATH");
}

void CheckRuntime(const std::string& runtime) {
  if (!fs::is_regular_file(runtime)) throw Error("kvtool pack: runtime " + runtime + " is not a file");
  if (!IsRuntimeImage(runtime)) throw Error("kvtool pack: runtime " + runtime + " is not a kvsaver runtime");
  if (HasPayload(runtime)) throw Error("kvtool pack: runtime " + runtime + " already carries a payload");
}

// Files that are never packed: hidden files and editors' backups and swap
// files (which also covers the output's own temporary file).
bool IsLeftOut(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.back() == '~') return true;
  if (name.size() >= 2 && name.front() == '#' && name.back() == '#') return true;
  const std::string upper = UpperCase(name);
  for (const char* ext : {".BAK", ".SWP", ".ORIG"}) {
    const std::string_view e(ext);
    if (upper.size() > e.size() && upper.compare(upper.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// The files of the project folder that go into the media pack, sorted.
std::vector<std::string> MediaFiles(const fs::path& root, const fs::path& out) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "project.ini" || name == kFormFileName || IsLeftOut(name)) continue;
    if (SameFile(entry.path(), out)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The media file a reference names (its name part, in any letter case).
std::optional<std::string> FindMedia(const std::vector<std::string>& media, const std::string& reference) {
  const std::string name = NamePart(reference);
  if (name.empty()) return std::nullopt;
  for (const auto& m : media)
    if (m == name) return m;
  for (const auto& m : media)
    if (SameText(m, name)) return m;
  return std::nullopt;
}

bool IsPlayableEntry(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = UpperCase(name.substr(dot));
  return ext == ".KVP" || ext == ".JPG" || ext == ".BMP" || ext == ".GIF";
}

std::vector<std::string> SplitMusic(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string item(Trim(std::string_view(text).substr(start, end - start)));
    if (!item.empty()) names.push_back(item);
    start = end + 1;
  }
  return names;
}

void Warn(const std::string& text) { WriteToStderr("kvtool pack: warning: " + text); }

// The generated configuration window for the project's names and pictures.
std::string StockFormFile(const IniFile& project) {
  return DesignedFormFile(StockWindowDesign(project.ReadString("General", "ProductName", ""),
                                            project.ReadString("General", "Publisher", ""),
                                            project.ReadString("General", "Website", ""),
                                            static_cast<int32_t>(project.ReadSection("FileList").size())));
}

// Refuses file-list entries that the show cannot play or that are missing;
// warns about other references that are missing and about media that
// nothing refers to.
void CheckReferences(const IniFile& project, const fs::path& root, const std::vector<std::string>& media) {
  std::set<std::string> used;
  std::vector<std::string> problems;
  std::vector<std::string> scenes;
  for (const auto& entry : project.ReadSection("FileList")) {
    const std::string shown = "'" + Cp1252ToUtf8(entry) + "'";
    if (!IsPlayableEntry(NamePart(entry))) {
      problems.push_back("file list entry " + shown +
                         " is of a type the show cannot play (it plays .KVP scenes and .JPG, .BMP and .GIF "
                         "pictures)");
      continue;
    }
    const auto found = FindMedia(media, entry);
    if (!found) {
      problems.push_back("file list entry " + shown + " does not exist in " + root.string());
      continue;
    }
    used.insert(*found);
    if (UpperCase(found->substr(found->size() - 4)) == ".KVP") scenes.push_back(*found);
  }
  if (!problems.empty()) {
    std::string text;
    for (const auto& p : problems) text += (text.empty() ? "kvtool pack: " : "\nkvtool pack: ") + p;
    throw Error(text);
  }

  const auto refer = [&](const std::string& reference, const std::string& what) {
    if (const auto found = FindMedia(media, reference)) {
      used.insert(*found);
    } else {
      Warn(what + " '" + Cp1252ToUtf8(reference) + "' does not exist in " + root.string());
    }
  };
  for (const auto& music : SplitMusic(project.ReadString("Advance", "MusicFile", ""))) refer(music, "music file");
  const std::string preview = project.ReadString("Advance", "PreviewFile", "");
  if (!preview.empty()) refer(preview, "preview file");
  for (const auto& name : scenes) {
    TProject scene;
    if (!scene.LoadFromFile((root / name).string())) {
      Warn("'" + Cp1252ToUtf8(name) + "' is not a scene the show can load: " + scene.LastError());
      continue;
    }
    for (int32_t i = 0; i < scene.SoundCount(); ++i) {
      refer(scene.Sounds[static_cast<size_t>(i)].FileName, "sound of scene '" + Cp1252ToUtf8(name) + "',");
    }
  }
  for (const auto& name : media) {
    if (!used.count(name)) {
      Warn("nothing uses '" + Cp1252ToUtf8(name) +
           "' (not in the file list, not music, a scene's sound or the preview); it is packed all the same");
    }
  }
}

// Shows how far the writing is on stderr, when that is a terminal.
class Progress {
 public:
  explicit Progress(uint64_t total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}
  ~Progress() {
    if (shown_ && percent_ >= 0) std::fputc('\n', stderr);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void Add(uint64_t bytes) {
    done_ += bytes;
    if (!shown_ || total_ == 0) return;
    const int percent = static_cast<int>(done_ * 100 / total_);
    if (percent == percent_) return;
    percent_ = percent;
    std::fprintf(stderr, "\rkvtool pack: %3d%% of %llu MB", percent,
                 static_cast<unsigned long long>((total_ + 999999) / 1000000));
    std::fflush(stderr);
  }

 private:
  uint64_t total_;
  uint64_t done_ = 0;
  bool shown_;
  int percent_ = -1;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File OpenForReading(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw Error("kvtool pack: cannot read " + path);
  return file;
}

// Sends `size` bytes of the file to `write`, in blocks; the file must still
// have exactly that size.
void CopyFile(const std::string& path, uint64_t size, std::vector<char>& buffer,
              const std::function<void(std::string_view)>& write) {
  const File in = OpenForReading(path);
  uint64_t copied = 0;
  for (;;) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
    if (n == 0) break;
    if (copied + n > size) break;
    write(std::string_view(buffer.data(), n));
    copied += n;
  }
  if (std::ferror(in.get()) || copied != size || std::fgetc(in.get()) != EOF) {
    throw Error("kvtool pack: " + path + " changed while it was being packed");
  }
}

struct PackOptions {
  std::string dir, out, runtime;
  bool stock_window = false;
};

PackOptions ParseOptions(const std::vector<std::string>& args) {
  PackOptions options;
  OptionCursor c(args);
  while (c.Next()) {
    const std::string& a = c.Arg();
    if (a == "-o") {
      options.out = c.Value();
    } else if (a == "--runtime") {
      options.runtime = c.Value();
    } else if (a == "--stock-window") {
      options.stock_window = true;
    } else if (c.IsOption()) {
      throw UsageError{"unknown option " + a};
    } else if (options.dir.empty()) {
      options.dir = a;
    } else {
      throw UsageError{"unexpected argument " + a};
    }
  }
  if (options.dir.empty()) throw UsageError{"PROJECT_DIR is required"};
  if (options.out.empty()) throw UsageError{"-o OUT.scr is required"};
  return options;
}

int RunPack(const std::vector<std::string>& args) {
  PackOptions options = ParseOptions(args);
  if (options.runtime.empty()) options.runtime = DefaultRuntime();
  CheckRuntime(options.runtime);
  const std::string& out = options.out;

  const fs::path root(options.dir);
  if (!fs::is_directory(root)) throw Error("kvtool pack: " + options.dir + " is not a folder");
  const IniFile project = IniFile::Load((root / "project.ini").string());
  if (!project.Exists()) throw Error("kvtool pack: " + (root / "project.ini").string() + " not found");

  const fs::path form_path = root / kFormFileName;
  std::string form = "0\r\n";
  if (options.stock_window) {
    if (fs::is_regular_file(form_path)) Warn(form_path.string() + " is left out: --stock-window replaces it");
    form = StockFormFile(project);
  } else if (fs::is_regular_file(form_path)) {
    CheckFormFile(form_path.string());
    form = ReadFileBytes(form_path.string());
  } else {
    Warn(std::string("there is no ") + kFormFileName +
         ": the screensaver will have no configuration window (--stock-window adds a generated one)");
  }
  const std::vector<std::string> media_names = MediaFiles(root, out);
  CheckReferences(project, root, media_names);

  std::string media_list;
  std::vector<uint64_t> media_sizes;
  for (const auto& name : media_names) {
    media_list += name + "\r\n";
    media_sizes.push_back(fs::file_size(root / name));
  }
  const std::string settings = PackBytes({IniRecord(project, {"FileList"}),
                                          IniRecord(project, {"General", "Default", "Advance"}),
                                          IniRecord(project, {"UI"})});
  const uint64_t runtime_size = fs::file_size(options.runtime);
  const uint64_t media_pack_size = PackSize(media_sizes);
  const uint64_t total = runtime_size + PackSize({settings.size(), media_list.size(), media_pack_size, form.size()});

  const std::string temp = out + ".part~";
  try {
    const File file(std::fopen(temp.c_str(), "wb"), &std::fclose);
    if (!file) throw Error("kvtool pack: cannot write " + out);
    Progress progress(total);
    const auto sink = [&](std::string_view bytes) {
      if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        throw Error("kvtool pack: cannot write " + out);
      }
      progress.Add(bytes.size());
    };
    std::vector<char> buffer(kCopyBlock);
    CopyFile(options.runtime, runtime_size, buffer, sink);
    PackStreamWriter payload(sink, 4);
    payload.Record(settings);
    payload.Record(media_list);
    payload.BeginRecord(media_pack_size);
    PackStreamWriter media([&payload](std::string_view bytes) { payload.Write(bytes); }, media_names.size());
    for (size_t i = 0; i < media_names.size(); ++i) {
      media.BeginRecord(media_sizes[i]);
      CopyFile((root / media_names[i]).string(), media_sizes[i], buffer,
               [&media](std::string_view bytes) { media.Write(bytes); });
    }
    media.Finish();
    payload.Record(form);
    payload.Finish();
    if (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0) {
      throw Error("kvtool pack: cannot write " + out);
    }
  } catch (...) {
    std::remove(temp.c_str());
    throw;
  }
  if (::chmod(temp.c_str(), 0755) != 0 || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::remove(temp.c_str());
    throw Error("kvtool pack: cannot write " + out);
  }

  JsonWriter json;
  json.BeginObject().Field("output", out).Field("runtime", options.runtime).Key("media").BeginArray();
  for (const auto& name : media_names) json.String(Cp1252ToUtf8(name));
  json.EndArray().Field("size", static_cast<int64_t>(total)).EndObject();
  std::fputs(json.Str().c_str(), stdout);
  return 0;
}

}  // namespace

KV_TOOL_COMMAND("pack", "pack PROJECT_DIR -o OUT.scr [--runtime PATH] [--stock-window]",
                "pack a project folder into a screensaver", RunPack);

}  // namespace kv::tool
