#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kv {

// Where a container starts inside a file.
struct PackStart {
  bool found = false;
  int64_t offset = 0;  // just past the marker
  int32_t count = 0;   // record count read there (0 when the file ends first)
};

// Scans forward from the first byte in large blocks for the first
// complete marker. A byte that breaks a partial match is not compared with
// the marker's first byte again.
PackStart FindPackStart(std::FILE* file);
PackStart FindPackStart(const std::string& path);
// The same within the bytes [begin, end) of the file: a container nested in
// a record of another one.
PackStart FindPackStart(std::FILE* file, int64_t begin, int64_t end);

// The size of the file (the end of a stream); -1 when it cannot be told.
int64_t FileEnd(std::FILE* file);

// One record's bytes inside the file.
struct PackRecord {
  int64_t offset = 0;
  int64_t size = 0;
};

// The first "wanted" records (at most the record count) of the container
// found at "start", every size checked against "end" before anything is
// copied. Throws kv::Error naming "what", the record and the sizes when the
// record count is negative or cut short, or a record's size is negative, cut
// short or larger than the bytes that remain.
std::vector<PackRecord> ReadPackRecords(std::FILE* file, const PackStart& start, int64_t end, size_t wanted,
                                        const std::string& what);

// Appends the record's bytes to "out" at its position. False when a write
// fails or the file no longer holds the whole record.
bool CopyRecord(std::FILE* file, const PackRecord& record, int out);

struct ExtractResult {
  bool found = false;                // the marker was found
  int32_t count = 0;                 // record count of the container
  std::vector<std::string> written;  // files created, in record order
  std::vector<std::string> failed;   // files that could not be created
};

// Writes record i to names[i] for i below the smaller of the record count and
// the number of names; existing files are overwritten. An empty name skips
// its record, as does a file that cannot be created or written (a partly
// written file is removed). Damaged sizes and counts throw kv::Error as in
// ReadPackRecords, before any file is touched.
ExtractResult ExtractPack(std::FILE* container, const std::vector<std::string>& names);
ExtractResult ExtractPack(const std::string& container, const std::vector<std::string>& names);

}  // namespace kv
