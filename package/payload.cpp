/*
 * Unpacks a payload container found in a program file, whose first four records are the settings
 * pack, the media list, the media pack and the form file. ExtractPayload first checks every size:
 * the outer records, the nested settings and media packs, and the media list's length and names.
 * Only after that does it create files through the folder's descriptor, so a damaged payload
 * throws before any file exists. Media records are copied straight from the program file to the
 * names taken from the media list's lines.
 */
#include "package/payload.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "base/error.h"
#include "base/text.h"
#include "package/pack_reader.h"
#include "package/workspace.h"

namespace kv {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string ReadRecordText(std::FILE* file, const PackRecord& record) {
  // The only caller caps record.size at kMaxMediaListSize before this allocation happens.
  std::string text(static_cast<size_t>(record.size), '\0');
  if (fseeko(file, record.offset, SEEK_SET) != 0 ||
      std::fread(text.data(), 1, text.size(), file) != text.size())
    throw Error("Cannot read the media list of the payload");
  return text;
}

// Writes the record to "name" in "folder"; a file that cannot be written
// whole is removed.
void WriteRecord(std::FILE* file, const PackRecord& record, const DirHandle& folder, const std::string& name,
                 UnpackedPayload& out) {
  const int fd =
      ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  bool ok = fd >= 0 && CopyRecord(file, record, fd);
  // A failed close also marks the file as failed.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  // Only a file this call opened is unlinked.
  if (!ok && fd >= 0) ::unlinkat(folder.fd(), name.c_str(), 0);
  (ok ? out.written : out.failed).push_back(folder.path() + name);
}

}  // namespace

bool IsWorkspaceFileName(const std::string& name) {
  for (const char* own : {kSettingsPackName, kMediaListName, kMediaPackName, kFormFileName}) {
    if (SameText(name, own)) return true;
  }
  return false;
}

bool HasPayload(const std::string& program) { return FindPackStart(program).found; }

UnpackedPayload ExtractPayload(const std::string& program, const DirHandle& folder) {
  const FilePtr file(std::fopen(program.c_str(), "rb"));
  // A program that cannot be opened is treated like one with no marker, and both give the same
  // error.
  const PackStart start = file ? FindPackStart(file.get()) : PackStart{};
  if (!start.found) throw Error("No screensaver payload found in " + program);
  const std::vector<PackRecord> records =
      ReadPackRecords(file.get(), start, FileEnd(file.get()), 4, "payload");

  // Everything is checked before the first file is written.
  UnpackedPayload out;
  if (!records.empty()) {
    // The settings pack is read later, from its file: its sizes are checked now.
    const int64_t end = records[0].offset + records[0].size;
    // The search stays inside record 0's bytes, so a marker elsewhere in the program is not
    // mistaken for the settings pack. When no marker is found there, nothing is checked.
    const PackStart settings = FindPackStart(file.get(), records[0].offset, end);
    // The result is discarded: the call is made only for the errors it throws on damaged sizes.
    if (settings.found) ReadPackRecords(file.get(), settings, end, 3, "settings pack");
  }
  if (records.size() > 1) {
    if (records[1].size > static_cast<int64_t>(kMaxMediaListSize)) {
      throw Error("Damaged payload: the media list (record 2) holds " + std::to_string(records[1].size) +
                  " bytes, more than the " + std::to_string(kMaxMediaListSize) + " a list of names may take");
    }
    out.media_lines = SplitLines(ReadRecordText(file.get(), records[1]));
  }
  std::vector<std::string> targets;
  targets.reserve(out.media_lines.size());
  for (size_t i = 0; i < out.media_lines.size(); ++i) {
    const auto name = MediaTargetName(out.media_lines[i]);
    // A media name that equals a workspace file's name would overwrite that file, so the whole
    // payload is refused instead of the line being skipped.
    if (name && IsWorkspaceFileName(*name)) {
      throw Error("Damaged payload: line " + std::to_string(i + 1) + " of the media list names \"" + *name +
                  "\", a file of the unpacking itself");
    }
    // An unusable name becomes an empty string, so targets stays index-aligned with the media
    // records and skips them later.
    targets.push_back(name.value_or(std::string()));
  }
  std::vector<PackRecord> media;
  if (records.size() > 2) {
    const int64_t end = records[2].offset + records[2].size;
    const PackStart media_start = FindPackStart(file.get(), records[2].offset, end);
    if (media_start.found)
      media = ReadPackRecords(file.get(), media_start, end, targets.size(), "media pack");
  }

  // The media pack's slot is null because its records are written one by one below, not as a file.
  const char* record_names[] = {kSettingsPackName, kMediaListName, nullptr, kFormFileName};
  for (size_t i = 0; i < records.size(); ++i) {
    if (record_names[i]) WriteRecord(file.get(), records[i], folder, record_names[i], out);
  }
  for (size_t i = 0; i < media.size(); ++i) {
    // media never holds more entries than targets, since targets.size() was the number of records
    // asked for.
    if (!targets[i].empty()) WriteRecord(file.get(), media[i], folder, targets[i], out);
  }
  return out;
}

UnpackedPayload ExtractPayload(const std::string& program, const std::string& folder) {
  return ExtractPayload(program, DirHandle::Open(folder, true));
}

}  // namespace kv
