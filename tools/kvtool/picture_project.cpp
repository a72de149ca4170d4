/*
 * Builds a picture show in a project folder from pictures and folders named on the command line.
 * CollectSources walks the sources, recursing through CollectFolder. It sorts what it finds into
 * pictures, music and the author's own project.ini and form file, and gathers refusals as text.
 * MakePictureProject then turns each picture into a .KVP scene with ImportPhotos on kWorkers
 * workers. It writes project.ini (scene list, photo defaults, preview, copied music, then the
 * author's settings and the options on top) and finally a form file, copied or generated.
 * TakePictureOption fills the PictureOptions it reads.
 */
#include "tools/kvtool/picture_project.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/ini_file.h"
#include "base/message_box.h"
#include "base/text.h"
#include "base/user_file.h"
#include "package/payload.h"
#include "photo_import/import_pool.h"
#include "photo_import/photo_title.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/demo_form.h"
#include "tools/kvtool/pack_project.h"
#include "tools/kvtool/show_defaults.h"

namespace kv::tool {
namespace {

namespace fs = std::filesystem;

// Two workers keep both cores busy and memory at about two pictures.
constexpr int kWorkers = 2;
constexpr const char* kPreviewName = "Preview.jpg";

// Letter case is ignored and the name must be longer than the extension, so a bare ".ogg" does not
// match.
bool HasExtension(const std::string& name, std::initializer_list<const char*> extensions) {
  const std::string upper = UpperCase(name);
  for (const char* ext : extensions) {
    const std::string e = UpperCase(ext);
    if (upper.size() > e.size() && upper.compare(upper.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

bool IsMusic(const std::string& name) {
  return HasExtension(name, {".ogg", ".mp3", ".wav", ".flac", ".opus", ".mid", ".midi", ".mod", ".xm"});
}

// What a source folder holds, apart from the pictures.
struct Sources {
  std::vector<fs::path> pictures;
  // Music is only taken from the top folder.
  std::vector<fs::path> music;
  // Only the top folder's project.ini and form file are taken, and only the first of each.
  std::optional<fs::path> projectIni;
  std::optional<fs::path> formFile;
};

// fs::equivalent fails, and so gives false, while `out` does not exist yet.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// Pictures from `folder`: its files in name order, then its sub-folders, each
// the same way. Hidden entries and editors' leftovers are skipped; a folder
// is entered once (a link back to an ancestor is a loop), a linked folder
// only when the link is trusted and leads inside the tree. FIFOs, devices and
// untrusted links go to `refused` with their reason.
void CollectFolder(const fs::path& folder, const fs::path& tree, bool top, const std::string& out,
                   std::set<std::pair<uint64_t, uint64_t>>& entered, Sources& sources,
                   std::vector<std::string>& refused) {
  std::error_code ec;
  std::vector<fs::path> entries;
  // Read errors end the listing through ec instead of an exception, so an unreadable folder is
  // warned about and left out without stopping the walk.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) {
    Warn("'" + folder.string() + "' cannot be read (" + ec.message() + "); it is left out");
    return;
  }
  // Sorting paths gives name order. Sub-folders are set aside and walked after all files, so a
  // folder's own pictures come before those of its sub-folders.
  std::sort(entries.begin(), entries.end());
  std::vector<fs::path> folders;
  for (const fs::path& entry : entries) {
    const std::string name = entry.filename().string();
    // Hidden entries, names ending in '~' and the output file are skipped before anything is
    // inspected.
    if (name.empty() || name[0] == '.' || name.back() == '~' || SameFile(entry, out)) continue;
    const FolderEntry kind = InspectEntry(entry);
    if (kind.kind == FolderEntry::Kind::Folder) {
      folders.push_back(entry);
      continue;
    }
    if (kind.kind == FolderEntry::Kind::Missing) continue;
    if (kind.kind == FolderEntry::Kind::Dangling) {
      Warn("'" + entry.string() + "' is a link to nothing; it is left out");
      continue;
    }
    if (kind.kind == FolderEntry::Kind::Other) {
      refused.push_back("'" + entry.string() + "' is not taken: it is " + kind.what);
      continue;
    }
    // A link to a file is taken only if ResolveUserLink accepts it; otherwise its error text
    // becomes the refusal.
    if (kind.link) {
      try {
        ResolveUserLink(entry);
      } catch (const Error& e) {
        refused.push_back("'" + entry.string() + "' is not taken: " + e.what());
        continue;
      }
    }
    // project.ini and the form file count as settings only in the top folder; anywhere else they
    // are neither settings nor pictures.
    if (top && name == "project.ini") {
      if (!sources.projectIni) sources.projectIni = entry;
    } else if (top && name == kFormFileName) {
      if (!sources.formFile) sources.formFile = entry;
    } else if (IsMusic(name)) {
      if (top) sources.music.push_back(entry);
    } else if (!HasExtension(name, {".scr"}) && name != "project.ini" && name != kFormFileName) {
      sources.pictures.push_back(entry);
    }
  }
  for (const fs::path& sub : folders) {
    const FolderEntry kind = InspectEntry(sub);
    // A linked folder is entered only if ResolveUserLink accepts it and its canonical target lies
    // inside `tree`, compared component by component. With tree /p/Pics, a target /p/Pics/Trip
    // passes, while /p/Other differs at "Pics" and is left out.
    if (kind.link) {
      try {
        ResolveUserLink(sub);
        const fs::path target = fs::canonical(sub);
        const auto [a, b] = std::mismatch(tree.begin(), tree.end(), target.begin(), target.end());
        if (a != tree.end()) {
          Warn("'" + sub.string() + "' is a link to a folder outside '" + tree.string() + "'; it is left out");
          continue;
        }
      } catch (const std::exception& e) {
        refused.push_back("'" + sub.string() + "' is not taken: " + e.what());
        continue;
      }
    }
    // Folders are known by their target's device and inode, so a link loop or a second way to the
    // same folder enters it only once.
    if (!entered.insert({kind.device, kind.inode}).second) {
      Warn("'" + sub.string() + "' leads to a folder already taken; it is left out");
      continue;
    }
    CollectFolder(sub, tree, false, out, entered, sources, refused);
  }
}

Sources CollectSources(const PictureOptions& options, const std::string& out, std::vector<std::string>& refused) {
  Sources sources;
  for (const std::string& source : options.sources) {
    const fs::path path(source);
    std::error_code ec;
    // is_directory follows links. A directory source is walked with its own identity already in
    // `entered`, so a link back to it is caught, and with its canonical path as `tree`.
    if (fs::is_directory(path, ec)) {
      const FolderEntry kind = InspectEntry(path);
      std::set<std::pair<uint64_t, uint64_t>> entered = {{kind.device, kind.inode}};
      CollectFolder(path, fs::weakly_canonical(path), true, out, entered, sources, refused);
    } else if (fs::exists(path, ec)) {
      // A source that is a file is taken as a picture directly, without the checks CollectFolder
      // makes on entries.
      sources.pictures.push_back(path);
    } else {
      throw Error("kvtool pack: " + source + " does not exist");
    }
  }
  return sources;
}

// A media name for a picture's scene: its file name without extension, in
// letters the payload can carry, unique without regard to case.
std::string SceneName(const fs::path& picture, std::set<std::string>& taken) {
  // For example, "Beach.jpg" then "beach.png" give "Beach.KVP" then "beach (2).KVP", since `taken`
  // holds upper-cased names.
  std::string stem = picture.stem().string();
  // Control characters and backslashes become '_' before encoding.
  for (char& c : stem)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\') c = '_';
  if (stem.empty()) stem = "Picture";
  // The stem goes to Windows-1252 and back, so the scene's file name already holds only what the
  // payload can carry.
  const std::string base = Cp1252ToUtf8(Utf8ToCp1252Name(stem));
  std::string name = base + ".KVP";
  // Numbering starts at 2 and rises until the upper-cased name is new.
  for (int n = 2; !taken.insert(UpperCase(name)).second; ++n) name = base + " (" + std::to_string(n) + ").KVP";
  return name;
}

// Shows how many pictures are done on stderr, when that is a terminal.
class PictureProgress {
 public:
  // Progress is drawn only when stderr is a terminal; Done still counts otherwise.
  explicit PictureProgress(size_t total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}
  // Ending the line in the destructor leaves later text on a fresh line once the object goes out
  // of scope.
  ~PictureProgress() { Clear(); }
  PictureProgress(const PictureProgress&) = delete;
  PictureProgress& operator=(const PictureProgress&) = delete;
  void Done() {
    ++done_;
    if (!shown_) return;
    // '\r' returns to the start of the line, so each count overwrites the last, and line_ records
    // that a line is open for Clear to end.
    std::fprintf(stderr, "\rkvtool pack: %zu of %zu pictures", done_, total_);
    std::fflush(stderr);
    line_ = true;
  }
  // Ends the progress line before other text.
  void Clear() {
    if (!line_) return;
    std::fputc('\n', stderr);
    line_ = false;
  }

 private:
  size_t total_;
  size_t done_ = 0;
  bool shown_;
  bool line_ = false;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // fclose is checked too, since buffered data may only fail to reach the file on close; a failed
  // fopen skips fclose.
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!file || std::fclose(file) != 0 || !written) throw Error("kvtool pack: cannot write " + path);
}

// The author's project.ini as UTF-8, whatever it was written in.
IniFile AuthorsProject(const fs::path& path) {
  // Read through ReadProjectFile, at most 16 MiB. A missing file yields empty settings, and a file
  // not in UTF-8 is taken as Windows-1252 and converted.
  const std::optional<std::string> text = ReadProjectFile(path, size_t{16} << 20);
  if (!text) return IniFile::FromText("");
  return IniFile::FromText(IsUtf8Text(*text) ? *text : Cp1252ToUtf8(*text));
}

// Plural(1, "picture", "pictures") gives "1 picture"; with 3 it gives "3 pictures".
std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Returns whether the argument was a picture option. --pictures turns picture mode on; any other
// recognised option sets `others`, and an unrecognised argument clears it.
bool TakePictureOption(OptionCursor& c, PictureOptions& options) {
  const std::string& a = c.Arg();
  if (a == "--pictures") {
    options.active = true;
    return true;
  }
  options.others = true;
  if (a == "--name") {
    options.name = c.Value();
  } else if (a == "--publisher") {
    options.publisher = c.Value();
  } else if (a == "--website") {
    options.website = c.Value();
  } else if (a == "--strict") {
    options.strict = true;
  } else if (a == "--max-size") {
    const std::string& value = c.Value();
    // The value splits at the first 'x' or 'X': "1920x1080" gives width 1920 and height 1080, each
    // held by WholeOption to 16 through 16384.
    const size_t x = value.find_first_of("xX");
    if (x == std::string::npos) throw UsageError{"--max-size must be WIDTHxHEIGHT, not '" + value + "'"};
    options.maxWidth = static_cast<int32_t>(WholeOption("--max-size width", value.substr(0, x), 16, 16384));
    options.maxHeight = static_cast<int32_t>(WholeOption("--max-size height", value.substr(x + 1), 16, 16384));
  } else if (a == "--monitors") {
    options.monitors = static_cast<int32_t>(WholeOption("--monitors", c.Value(), 0, 2));
  } else if (a == "--duration") {
    options.duration = static_cast<int32_t>(WholeOption("--duration", c.Value(), 1, 86400));
  } else if (a == "--image-mode") {
    options.imageMode = static_cast<int32_t>(WholeOption("--image-mode", c.Value(), 0, 3));
  } else {
    options.others = false;
    return false;
  }
  return true;
}

// Output paths are `folder` plus a name joined without a separator, so `folder` must end in one.
void MakePictureProject(const PictureOptions& options, const std::string& folder, const std::string& out) {
  std::vector<std::string> refused;
  const Sources sources = CollectSources(options, out, refused);
  for (const std::string& text : refused) Warn(text);
  // Refusals are only warnings here; with no picture at all, nothing can be built.
  if (sources.pictures.empty()) throw Error("kvtool pack: no picture files in " + options.sources.front());

  // `taken` starts with the preview's upper-cased name and collects each scene name in turn.
  std::set<std::string> taken = {UpperCase(kPreviewName)};
  std::vector<PhotoJob> jobs;
  for (const fs::path& picture : sources.pictures) {
    jobs.push_back({picture.string(), folder + SceneName(picture, taken)});
  }
  PhotoImportOptions import;
  import.maxWidth = options.maxWidth;
  import.maxHeight = options.maxHeight;
  // Outcomes are stored by job index, so results keep the sources' order whichever worker finishes
  // first.
  std::vector<PhotoOutcome> outcomes(jobs.size());
  {
    // The progress object lives only in this block, so its line is ended before the summary.
    PictureProgress progress(jobs.size());
    ImportPhotos(jobs, import, kWorkers, [&](size_t index, const PhotoOutcome& outcome) {
      outcomes[index] = outcome;
      if (!outcome.ok) {
        // The progress line is ended first, so the warning starts on a line of its own.
        progress.Clear();
        const std::string text = "'" + sources.pictures[index].string() + "' is not taken: " + outcome.error;
        refused.push_back(text);
        Warn(text);
      }
      progress.Done();
    });
  }
  // `refused` also holds what collection refused, so --strict fails on any file not taken, not
  // only on failed imports.
  if (options.strict && !refused.empty()) throw Error("kvtool pack: --strict: " + Plural(refused.size(), "picture", "pictures") +
                                    " could not be taken");

  IniFile project = IniFile::FromText("");
  size_t converted = 0, turned = 0, reduced = 0, count = 0;
  std::optional<size_t> first;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!outcomes[i].ok) continue;
    const ImportedPhoto& photo = outcomes[i].photo;
    // Each picture taken becomes a [FileList] entry keyed by its scene name with the value "1";
    // failed ones get none.
    project.WriteString("FileList", NamePart(jobs[i].scene), "1");
    converted += photo.converted;
    turned += photo.turned;
    reduced += photo.reduced;
    ++count;
    if (!first) first = i;
    const std::string original = sources.pictures[i].filename().string();
    const std::string stem = sources.pictures[i].stem().string();
    // Warns when the scene name does not start with the picture's stem, as when conversion changed
    // letters; a " (2)" suffix alone does not trigger it.
    if (NamePart(jobs[i].scene).rfind(stem, 0) != 0) {
      Warn("'" + original + "' is named '" + NamePart(jobs[i].scene) +
           "' in the screensaver: Windows-1252, the payload's encoding, has no letter for the rest");
    }
  }
  if (count == 0) throw Error("kvtool pack: none of the pictures could be taken");
  WriteToStderr("kvtool pack: " + Plural(count, "picture", "pictures") + " taken (" + std::to_string(converted) +
                " converted, " + std::to_string(turned) + " turned upright, " + std::to_string(reduced) +
                " reduced)" +
                (count < jobs.size() ? ", " + std::to_string(jobs.size() - count) + " left out" : std::string()));

  // Defaults for photos: drawn at the screen's own size, fitted keeping
  // their shape, changing every 10 seconds in random order among the
  // pictures the user leaves checked, with gentle transitions.
  const std::string name = !options.name.empty() ? options.name
                           : fs::path(options.sources.front()).filename().empty()
                               ? fs::path(options.sources.front()).parent_path().filename().string()
                               : fs::path(options.sources.front()).stem().string();
  // Without --name, the product name is the first source's last component: "Trips" from "Trips" or
  // "Trips/", "Beach" from "Beach.jpg".
  WriteGeneratedShow(project, {.productName = name,
                               .publisher = options.publisher,
                               .website = options.website,
                               .duration = 10,
                               .transitionTime = 1500,
                               .transitionEffects = "1,3,6,7,8,9,31",
                               .imageMode = 2});
  // The preview comes from the first picture taken; `first` is set because count is above zero.
  WriteBytes(folder + kPreviewName, outcomes[*first].photo.preview);
  project.WriteString("Advance", "PreviewFile", kPreviewName);
  std::string music;
  for (const fs::path& file : sources.music) {
    // fs::copy_file with default options throws if the target already exists.
    fs::copy_file(file, folder + file.filename().string());
    // Names are joined with ';', the separator SplitMusic splits MusicFile on.
    music += (music.empty() ? "" : ";") + file.filename().string();
  }
  project.WriteString("Advance", "MusicFile", music);
  project.WriteInteger("Advance", "MusicMode", 1);

  // The author's own project.ini, then the options, decide over the defaults.
  if (sources.projectIni) {
    // The author's General, Default and Advance values overwrite the generated ones, PreviewFile
    // and MusicFile included; other sections are ignored.
    const IniFile authors = AuthorsProject(*sources.projectIni);
    for (const char* section : {"General", "Default", "Advance"}) {
      for (const std::string& key : authors.ReadSection(section)) {
        project.WriteString(section, key, authors.ReadString(section, key, ""));
      }
    }
  }
  // Options given on the command line win over both.
  if (!options.name.empty()) project.WriteString("General", "ProductName", options.name);
  if (!options.publisher.empty()) project.WriteString("General", "Publisher", options.publisher);
  if (!options.website.empty()) project.WriteString("General", "Website", options.website);
  // Duration, image mode and monitors are optional; only those given are written.
  if (options.duration) project.WriteInteger("Default", "Duration", *options.duration);
  if (options.imageMode) project.WriteInteger("Default", "ShowImageMode", *options.imageMode);
  if (options.monitors) project.WriteInteger("Default", "Monitors", *options.monitors);
  const std::string ini = project.Text();
  WriteBytes(folder + "project.ini", std::vector<uint8_t>(ini.begin(), ini.end()));

  // Without an author's form file, one is generated from the final product name, publisher and
  // website (after all overrides) and the picture count.
  if (sources.formFile) {
    fs::copy_file(*sources.formFile, folder + kFormFileName);
  } else {
    const std::string form = DesignedFormFile(StockWindowDesign(project.ReadString("General", "ProductName", ""),
                                                                project.ReadString("General", "Publisher", ""),
                                                                project.ReadString("General", "Website", ""),
                                                                static_cast<int32_t>(count)));
    WriteBytes(folder + kFormFileName, std::vector<uint8_t>(form.begin(), form.end()));
  }
}

}  // namespace kv::tool
