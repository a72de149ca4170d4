#include "package/pack_reader.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "base/error.h"
#include "package/pack_marker.h"

namespace kv {
namespace {

// The scan and the copy without a file descriptor go through a buffer this
// large: few system calls, and few fresh pages to touch at start.
constexpr size_t kBlock = size_t{64} << 10;
// The most one sendfile call is asked to move.
constexpr int64_t kMaxSendfile = int64_t{1} << 30;
constexpr int64_t kNoEnd = std::numeric_limits<int64_t>::max();

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
using Block = std::unique_ptr<uint8_t[]>;

Block NewBlock() { return std::make_unique_for_overwrite<uint8_t[]>(kBlock); }

int32_t Le32(const uint8_t* b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// The bytes at "offset", as many of "size" as the file holds.
size_t ReadAt(std::FILE* file, int64_t offset, uint8_t* out, size_t size) {
  if (fseeko(file, offset, SEEK_SET) != 0) return 0;
  return std::fread(out, 1, size, file);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The index just past the byte that completes the marker in this block, with
// the partial match carried in "match" from block to block. While no match is
// open only the marker's first byte matters, so the scan jumps between its
// occurrences; a byte that breaks a match is not compared with the first
// marker byte again.
std::optional<size_t> MarkerEnd(const uint8_t* block, size_t n, const PackMarkerBytes& marker,
                                size_t& match) {
  size_t i = 0;
  while (i < n) {
    if (match == 0) {
      const void* hit = std::memchr(block + i, marker[0], n - i);
      if (hit == nullptr) return std::nullopt;
      i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - block) + 1;
      match = 1;
      continue;
    }
    if (block[i++] != marker[match]) {
      match = 0;
    } else if (++match == marker.size()) {
      return i;
    }
  }
  return std::nullopt;
}

enum class Copied { kDone, kFailed, kUnsupported };

// Moves the record to "out" inside the kernel. kUnsupported, with nothing
// moved, when the files do not allow it.
Copied SendRecord(std::FILE* in, int out, const PackRecord& record) {
  const int in_fd = ::fileno(in);
  if (in_fd < 0) return Copied::kUnsupported;
  off_t position = record.offset;
  int64_t left = record.size;
  while (left > 0) {
    const ssize_t n = ::sendfile(out, in_fd, &position, static_cast<size_t>(std::min(left, kMaxSendfile)));
    if (n > 0) {
      left -= n;
      continue;
    }
    if (n == 0) return Copied::kFailed;  // the file ended early
    if (errno == EINTR) continue;
    if ((errno == EINVAL || errno == ENOSYS) && left == record.size) return Copied::kUnsupported;
    return Copied::kFailed;
  }
  return Copied::kDone;
}

// The same through a buffer, for a container without a file descriptor.
bool ReadRecord(std::FILE* in, int out, const PackRecord& record) {
  if (fseeko(in, record.offset, SEEK_SET) != 0) return false;
  const Block buffer = NewBlock();
  int64_t left = record.size;
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(left, kBlock));
    const size_t got = std::fread(buffer.get(), 1, want, in);
    if (got == 0 || !WriteAll(out, buffer.get(), got)) return false;
    left -= static_cast<int64_t>(got);
  }
  return true;
}

[[noreturn]] void Damaged(const std::string& what, const std::string& detail) {
  throw Error("Damaged " + what + ": " + detail);
}

}  // namespace

PackStart FindPackStart(std::FILE* file, int64_t begin, int64_t end) {
  PackStart start;
  const PackMarkerBytes marker = PackMarker();
  if (begin < 0 || fseeko(file, begin, SEEK_SET) != 0) return start;
  const Block block = NewBlock();
  int64_t position = begin;
  size_t match = 0;
  while (position < end) {
    const size_t n =
        std::fread(block.get(), 1, static_cast<size_t>(std::min<int64_t>(kBlock, end - position)), file);
    if (n == 0) return start;
    if (const auto marker_end = MarkerEnd(block.get(), n, marker, match)) {
      start.found = true;
      start.offset = position + static_cast<int64_t>(*marker_end);
      uint8_t count[4];
      if (end - start.offset >= 4 && ReadAt(file, start.offset, count, 4) == 4) start.count = Le32(count);
      return start;
    }
    position += static_cast<int64_t>(n);
  }
  return start;
}

PackStart FindPackStart(std::FILE* file) { return FindPackStart(file, 0, kNoEnd); }

PackStart FindPackStart(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return {};
  return FindPackStart(file.get());
}

int64_t FileEnd(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  return ftello(file);
}

std::vector<PackRecord> ReadPackRecords(std::FILE* file, const PackStart& start, int64_t end, size_t wanted,
                                        const std::string& what) {
  std::vector<PackRecord> records;
  uint8_t bytes[4];
  int64_t position = start.offset;
  const auto read_int = [&](const std::string& field) {
    const int64_t left = std::max<int64_t>(0, end - position);
    const size_t got = left < 4 ? 0 : ReadAt(file, position, bytes, 4);
    if (got != 4)
      Damaged(what, field + " is cut short: " + std::to_string(std::min<int64_t>(left, 4)) + " of 4 bytes");
    position += 4;
    return Le32(bytes);
  };
  const int32_t count = read_int("the record count");
  if (count < 0) Damaged(what, "negative record count " + std::to_string(count));
  const size_t n = std::min(static_cast<size_t>(count), wanted);
  records.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string record = "record " + std::to_string(i + 1) + " of " + std::to_string(count);
    const int32_t size = read_int("the size of " + record);
    if (size < 0) Damaged(what, record + " has a negative size " + std::to_string(size));
    if (size > end - position) {
      Damaged(what, record + " claims " + std::to_string(size) + " bytes, but only " +
                        std::to_string(end - position) + " remain");
    }
    records.push_back({position, size});
    position += size;
  }
  return records;
}

bool CopyRecord(std::FILE* file, const PackRecord& record, int out) {
  const Copied sent = SendRecord(file, out, record);
  if (sent != Copied::kUnsupported) return sent == Copied::kDone;
  return ReadRecord(file, out, record);
}

ExtractResult ExtractPack(std::FILE* container, const std::vector<std::string>& names) {
  ExtractResult result;
  const PackStart start = FindPackStart(container);
  if (!start.found) return result;
  result.found = true;
  result.count = start.count;
  const std::vector<PackRecord> records =
      ReadPackRecords(container, start, FileEnd(container), names.size(), "container");
  for (size_t i = 0; i < records.size(); ++i) {
    if (names[i].empty()) continue;
    const int fd = ::open(names[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0 && CopyRecord(container, records[i], fd);
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok && fd >= 0) ::unlink(names[i].c_str());
    (ok ? result.written : result.failed).push_back(names[i]);
  }
  return result;
}

ExtractResult ExtractPack(const std::string& container, const std::vector<std::string>& names) {
  FilePtr file(std::fopen(container.c_str(), "rb"));
  if (!file) return {};
  return ExtractPack(file.get(), names);
}

}  // namespace kv
