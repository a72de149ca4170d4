/*
 * Loads a project from a settings pack. The pack's records are read and checked first, then copied
 * into three temporary files named from the pack's stem. The file list, settings and UI are then
 * parsed from files 0, 1 and 2 in that order.
 */
#include "project/kvc_project.h"

#include <memory>
#include <vector>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/text.h"
#include "package/pack_reader.h"
#include "package/workspace.h"
#include "project/pack_temp_files.h"

namespace kv {
namespace {

struct FileCloser {
  // unique_ptr never calls its deleter on null, so a pack that failed to open is passed on as
  // null.
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void TKVCProject::LoadFromPack(const std::string& pack_path) {
  const std::unique_ptr<std::FILE, FileCloser> pack(std::fopen(pack_path.c_str(), "rb"));
  LoadFromPack(pack.get(), NamePart(pack_path));
}

void TKVCProject::LoadFromPack(std::FILE* pack, const std::string& pack_name) {
  // Checked whole before any file is made.
  std::vector<PackRecord> records;
  if (pack) {
    const PackStart start = FindPackStart(pack);
    // Without a pack start, no records are read and the three parts keep their defaults.
    if (start.found) records = ReadPackRecords(pack, start, FileEnd(pack), 3, "settings pack");
  }
  // The pack's name up to and including its last ".": "KVC.res" gives "KVC.".
  const size_t dot = pack_name.rfind('.');
  const std::string stem = dot == std::string::npos ? pack_name : pack_name.substr(0, dot + 1);
  const DirHandle temp_folder = OpenUserTempFolder();
  const PackTempFiles files(temp_folder, stem);
  for (size_t i = 0; i < records.size(); ++i) {
    // Record i goes to temporary file i.
    if (!CopyRecord(pack, records[i], files.Fds()[i]))
      throw Error("Cannot write the temporary file " + temp_folder.path() + files.Names()[i]);
  }
  FileList.ReadFromIni(IniFile::FromText(files.Read(0)));
  Setting.ReadFromIni(IniFile::FromText(files.Read(1)));
  UI.ReadFromIni(IniFile::FromText(files.Read(2)));
}

}  // namespace kv
