// kvtool pack: a screensaver from a project folder and the runtime.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/text.h"
#include "package/pack_writer.h"
#include "package/payload.h"
#include "package/runtime_image.h"
#include "tools/kvtool/command_options.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/demo_form.h"
#include "tools/kvtool/json_writer.h"
#include "tools/kvtool/pack_form_check.h"
#include "tools/kvtool/pack_project.h"
#include "tools/kvtool/picture_project.h"
#include "tools/kvtool/scratch_folder.h"
#include "tools/kvtool/payload_text.h"

namespace kv::tool {
namespace {

namespace fs = std::filesystem;

// One buffer of 1 MiB (1048576 bytes) is allocated once and reused for the runtime and for every
// media file.
constexpr size_t kCopyBlock = 1 << 20;

// A form file of a few hundred megabytes is already far beyond any designed
// window.
constexpr size_t kMaxFormFileBytes = size_t{1} << 30;

std::string ReadFileBytes(const std::string& path) {
  // ReadProjectFile yields nothing when it cannot read the file or when the file exceeds
  // kMaxFormFileBytes (1 GiB).
  std::optional<std::string> bytes = ReadProjectFile(path, kMaxFormFileBytes);
  if (!bytes) throw Error("kvtool pack: cannot read " + path);
  return std::move(*bytes);
}

// One ini record holding the given sections of the project file.
std::string IniRecord(const IniFile& project, std::initializer_list<const char*> sections) {
  // The record starts from an empty ini, and every key of each named section is copied in the
  // order given. For example, {"General", "Default", "Advance"} produces one record holding those
  // three sections.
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
  // readlink does not add a terminator, so the string is built from exactly n bytes.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) throw Error("kvtool pack: cannot find kvtool's own file; give --runtime PATH");
  const fs::path self_dir = fs::path(std::string(buffer, static_cast<size_t>(n))).parent_path();
  const fs::path beside = self_dir / "kvsaver";
  // This path is relative to kvtool's own folder and is normalized, so a kvtool in
  // build/tools/kvtool looks at build/app/kvsaver-stripped.
  const fs::path build_tree = (self_dir / "../../app/kvsaver-stripped").lexically_normal();
  // The kvsaver beside kvtool is tried first, and the build tree copy only after it.
  for (const auto& candidate : {beside, build_tree}) {
    if (fs::is_regular_file(candidate)) return candidate.string();
  }
  throw Error("kvtool pack: no runtime found (looked for " + beside.string() + " and " + build_tree.string() +
              "); give --runtime PATH");
}

void CheckRuntime(const std::string& runtime) {
  if (!fs::is_regular_file(runtime)) throw Error("kvtool pack: runtime " + runtime + " is not a file");
  if (!IsRuntimeImage(runtime)) throw Error("kvtool pack: runtime " + runtime + " is not a kvsaver runtime");
  // A runtime that already carries a payload is rejected, so a finished screensaver cannot be
  // packed again as the runtime.
  if (HasPayload(runtime)) throw Error("kvtool pack: runtime " + runtime + " already carries a payload");
}

// Shows how far the writing is on stderr, when that is a terminal.
class Progress {
 public:
  // Progress is shown only when stderr is a terminal, so output redirected to a file gets no
  // carriage-return lines.
  explicit Progress(uint64_t total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}
  ~Progress() {
    // A final newline is printed only if a percentage was ever shown, which ends the last \r line.
    if (shown_ && percent_ >= 0) std::fputc('\n', stderr);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void Add(uint64_t bytes) {
    done_ += bytes;
    // A total of zero would divide by zero, so nothing is printed in that case.
    if (!shown_ || total_ == 0) return;
    // For example, 125 MB done of 250 MB gives 50. The line is reprinted only when this whole
    // percent changes.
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

// Sends `size` bytes of the file to `write`, in blocks; the file must still
// have exactly that size (and be a regular file; a link only when
// `follow_link`).
void CopyFile(const std::string& path, uint64_t size, bool follow_link, std::vector<char>& buffer,
              const std::function<void(std::string_view)>& write) {
  const InputFile in = OpenPackInput(path, follow_link);
  uint64_t copied = 0;
  for (;;) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
    if (n == 0) break;
    // A file that has grown stops the copy at the expected size rather than writing past it. The
    // check below then reports the file as changed.
    if (copied + n > size) break;
    write(std::string_view(buffer.data(), n));
    copied += n;
  }
  // The copy fails on a read error, on fewer bytes than expected, or when bytes remain after the
  // expected size.
  if (std::ferror(in.get()) || copied != size || std::fgetc(in.get()) != EOF) {
    throw Error("kvtool pack: " + path + " changed while it was being packed");
  }
}

// The generated configuration window for the project's names and pictures.
std::string StockFormFile(const IniFile& project) {
  // The window is built from the General names and from how many keys the FileList section holds.
  return DesignedFormFile(StockWindowDesign(project.ReadString("General", "ProductName", ""),
                                            project.ReadString("General", "Publisher", ""),
                                            project.ReadString("General", "Website", ""),
                                            static_cast<int32_t>(project.ReadSection("FileList").size())));
}

struct PackOptions {
  std::string dir, out, runtime;
  bool stock_window = false;
  PictureOptions pictures;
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
    } else if (TakePictureOption(c, options.pictures)) {
      // TakePictureOption has already consumed this option and any value it takes.
      continue;
    } else if (c.IsOption()) {
      throw UsageError{"unknown option " + a};
    } else if (options.pictures.active) {
      // Once picture mode is active, every plain argument is a picture source.
      options.pictures.sources.push_back(a);
    } else if (options.dir.empty()) {
      options.dir = a;
    } else {
      throw UsageError{"unexpected argument " + a};
    }
  }
  if (options.pictures.active) {
    // A plain argument seen before picture mode began is moved to the front of the sources. For
    // example, "photos --pictures a.jpg" gives the sources photos, a.jpg.
    if (!options.dir.empty()) options.pictures.sources.insert(options.pictures.sources.begin(), options.dir);
    if (options.pictures.sources.empty()) throw UsageError{"--pictures needs a folder or picture files"};
  } else if (options.pictures.others) {
    throw UsageError{"--name, --publisher, --website, --max-size, --duration, --image-mode, --monitors and "
                     "--strict go with --pictures"};
  } else if (options.dir.empty()) {
    throw UsageError{"PROJECT_DIR is required"};
  }
  if (options.out.empty()) throw UsageError{"-o OUT.scr is required"};
  return options;
}

int RunPack(const std::vector<std::string>& args) {
  PackOptions options = ParseOptions(args);
  if (options.runtime.empty()) options.runtime = DefaultRuntime();
  CheckRuntime(options.runtime);
  std::optional<ScratchFolder> pictures_folder;
  if (options.pictures.active) {
    // The generated project's scratch folder is held until RunPack returns, because its files are
    // read during the copy below.
    pictures_folder.emplace("pack");
    MakePictureProject(options.pictures, pictures_folder->path(), options.out);
    options.dir = pictures_folder->path();
  }
  const std::string& out = options.out;

  const fs::path root(options.dir);
  if (!fs::is_directory(root)) throw Error("kvtool pack: " + options.dir + " is not a folder");
  const IniFile project = ReadProjectIni(root);

  const fs::path form_path = root / kFormFileName;
  // This content is used when there is no form file.
  std::string form = "0\r\n";
  if (options.stock_window) {
    if (fs::exists(form_path)) Warn(form_path.string() + " is left out: --stock-window replaces it");
    form = StockFormFile(project);
  } else if (fs::is_regular_file(form_path)) {
    // The bytes are read and converted first, then CheckFormFile checks the file by its path.
    form = FormFileInCp1252(ReadFileBytes(form_path.string()));
    CheckFormFile(form_path.string());
  } else {
    Warn(std::string("there is no ") + kFormFileName +
         ": the screensaver will have no configuration window (--stock-window adds a generated one)");
  }
  const std::vector<PackMedia> media_files = SelectMedia(project, root, out);

  std::string media_list;
  std::vector<uint64_t> media_sizes;
  std::vector<std::string> file_names;
  for (const PackMedia& media : media_files) file_names.push_back(media.name);
  // The payload names follow the order of media_files. The same names fill the media list and the
  // JSON output.
  const std::vector<std::string> media_names = MediaPayloadNames(file_names);
  for (size_t i = 0; i < media_files.size(); ++i) {
    const PackMedia& media = media_files[i];
    // Every name, the last included, ends with CR LF.
    media_list += media_names[i] + "\r\n";
    media_sizes.push_back(media.size);
  }
  const IniFile payload_project = ProjectInCp1252(project);
  // The settings hold three records in this order: FileList, then General, Default and Advance
  // together, then UI.
  const std::string settings = PackBytes({IniRecord(payload_project, {"FileList"}),
                                          IniRecord(payload_project, {"General", "Default", "Advance"}),
                                          IniRecord(payload_project, {"UI"})});
  const uint64_t runtime_size = fs::file_size(options.runtime);
  const uint64_t media_pack_size = PackSize(media_sizes);
  // The total is the runtime plus the packed size of the four payload records. It is exactly what
  // the sink writes, and it drives the progress display and the "size" field.
  const uint64_t total = runtime_size + PackSize({settings.size(), media_list.size(), media_pack_size, form.size()});

  // A new file of a unique name: nothing planted at a fixed name (a FIFO, a
  // link) is opened.
  std::string temp = out + ".XXXXXX.part~";
  // The suffix length 6 covers ".part~", so the six X characters before it are replaced. The file
  // sits beside out, on the same file system, for the rename below.
  const int temp_fd = ::mkostemps(temp.data(), 6, O_CLOEXEC);
  if (temp_fd < 0) throw Error("kvtool pack: cannot write " + out + ": " + std::strerror(errno));
  try {
    const File file(::fdopen(temp_fd, "wb"), &std::fclose);
    // No FILE owns the descriptor when fdopen fails, so it is closed here.
    if (!file) {
      ::close(temp_fd);
      throw Error("kvtool pack: cannot write " + out);
    }
    Progress progress(total);
    const auto sink = [&](std::string_view bytes) {
      if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        throw Error("kvtool pack: cannot write " + out);
      }
      progress.Add(bytes.size());
    };
    std::vector<char> buffer(kCopyBlock);
    CopyFile(options.runtime, runtime_size, true, buffer, sink);
    // The 4 records are the settings, the media list, the media pack and the form, written in that
    // order below.
    PackStreamWriter payload(sink, 4);
    payload.Record(settings);
    payload.Record(media_list);
    // The media pack record declares its full size first, and its bytes are then streamed through
    // the nested writer.
    payload.BeginRecord(media_pack_size);
    PackStreamWriter media([&payload](std::string_view bytes) { payload.Write(bytes); }, media_files.size());
    for (size_t i = 0; i < media_files.size(); ++i) {
      media.BeginRecord(media_sizes[i]);
      CopyFile((root / media_files[i].name).string(), media_sizes[i], media_files[i].link, buffer,
               [&media](std::string_view bytes) { media.Write(bytes); });
    }
    // The nested writer must finish before the outer one moves on to the form record.
    media.Finish();
    payload.Record(form);
    payload.Finish();
    // The data is flushed and synced before the rename, so the name out only ever refers to a
    // fully written file.
    if (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0) {
      throw Error("kvtool pack: cannot write " + out);
    }
  } catch (...) {
    // On any failure the partial file is removed and the error is rethrown.
    std::remove(temp.c_str());
    throw;
  }
  // The file is made executable before it is renamed. Because it is in the same folder, the rename
  // replaces out in one step.
  if (::chmod(temp.c_str(), 0755) != 0 || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::remove(temp.c_str());
    throw Error("kvtool pack: cannot write " + out);
  }

  JsonWriter json;
  json.BeginObject().Field("output", out).Field("runtime", options.runtime).Key("media").BeginArray();
  for (const std::string& name : media_names) json.String(Cp1252ToUtf8(name));
  // "size" is the computed total, which equals the number of bytes written to the output file.
  json.EndArray().Field("size", static_cast<int64_t>(total)).EndObject();
  std::fputs(json.Str().c_str(), stdout);
  return 0;
}

}  // namespace

KV_TOOL_COMMAND("pack",
                "pack PROJECT_DIR -o OUT.scr [--runtime PATH] [--stock-window]\n"
                "pack --pictures DIR|FILE... -o OUT.scr [--name NAME] [--publisher TEXT] "
                "[--website URL] [--max-size WxH] [--duration SECONDS] [--image-mode 0-3] [--monitors 0-2] "
                "[--strict] [--runtime PATH]",
                "pack a project folder, or a folder of pictures, into a screensaver", RunPack);

}  // namespace kv::tool
