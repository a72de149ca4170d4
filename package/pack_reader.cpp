#include "package/pack_reader.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "package/pack_marker.h"

namespace kv {
namespace {

// The scan and the copy without a file descriptor go through a buffer this
// large: few system calls, and few fresh pages to touch at start.
constexpr size_t kBlock = size_t{64} << 10;
// The most one sendfile call is asked to move.
constexpr int64_t kMaxSendfile = int64_t{1} << 30;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
using Block = std::unique_ptr<uint8_t[]>;

Block NewBlock() { return std::make_unique_for_overwrite<uint8_t[]>(kBlock); }

// A little-endian 32-bit integer, or no value when fewer than 4 bytes remain.
bool ReadInt32(std::FILE* file, int32_t& value) {
  uint8_t b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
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
std::optional<size_t> MarkerEnd(const uint8_t* block, size_t n, const PackMarkerBytes& marker, size_t& match) {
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

enum class Copied { kDone, kWriteFailed, kUnsupported };

// Moves up to "size" bytes from the container's position to "out" inside the
// kernel, stopping at the end of the file, and leaves the container just past
// the record (a failed write still consumes it). kUnsupported, with nothing
// moved, when the files do not allow it.
Copied SendRecord(std::FILE* in, int out, int64_t size) {
  const int in_fd = ::fileno(in);
  const off_t start = in_fd < 0 ? -1 : ftello(in);
  if (start < 0) return Copied::kUnsupported;
  off_t position = start;
  Copied result = Copied::kDone;
  int64_t left = size;
  while (left > 0) {
    const ssize_t n = ::sendfile(out, in_fd, &position, static_cast<size_t>(std::min(left, kMaxSendfile)));
    if (n > 0) {
      left -= n;
      continue;
    }
    if (n == 0) break;  // end of the file
    if (errno == EINTR) continue;
    if ((errno == EINVAL || errno == ENOSYS) && position == start) return Copied::kUnsupported;
    result = Copied::kWriteFailed;
    break;
  }
  // Past the record even when it was cut short: reads there find nothing, as
  // at the end of the file.
  if (fseeko(in, start + size, SEEK_SET) != 0) return Copied::kWriteFailed;
  return result;
}

// The same through a buffer, for a container without a file descriptor (or
// without a target: then its bytes are only consumed).
Copied ReadRecord(std::FILE* in, int out, int64_t size, Block& buffer) {
  if (!buffer) buffer = NewBlock();
  bool write_ok = true;
  int64_t left = size;
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(left, kBlock));
    const size_t got = std::fread(buffer.get(), 1, want, in);
    if (got == 0) break;
    if (out >= 0 && write_ok) write_ok = WriteAll(out, buffer.get(), got);
    left -= static_cast<int64_t>(got);
  }
  return write_ok ? Copied::kDone : Copied::kWriteFailed;
}

}  // namespace

PackStart FindPackStart(std::FILE* file) {
  PackStart start;
  const PackMarkerBytes marker = PackMarker();
  if (std::fseek(file, 0, SEEK_SET) != 0) return start;
  const Block block = NewBlock();
  int64_t position = 0;
  size_t match = 0;
  for (;;) {
    const size_t n = std::fread(block.get(), 1, kBlock, file);
    if (n == 0) return start;
    if (const auto end = MarkerEnd(block.get(), n, marker, match)) {
      start.found = true;
      start.offset = position + static_cast<int64_t>(*end);
      if (fseeko(file, start.offset, SEEK_SET) != 0 || !ReadInt32(file, start.count)) start.count = 0;
      return start;
    }
    position += static_cast<int64_t>(n);
  }
}

PackStart FindPackStart(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return {};
  return FindPackStart(file.get());
}

ExtractResult ExtractPack(std::FILE* container, const std::vector<std::string>& names) {
  ExtractResult result;
  const PackStart start = FindPackStart(container);
  if (!start.found) return result;
  result.found = true;
  result.count = start.count;
  if (start.count <= 0) return result;
  // Just past the record count.
  if (fseeko(container, start.offset + 4, SEEK_SET) != 0) return result;
  const size_t records = std::min(static_cast<size_t>(start.count), names.size());
  Block buffer;
  bool kernel_copy = true;
  for (size_t i = 0; i < records; ++i) {
    int32_t size = 0;
    if (!ReadInt32(container, size) || size < 0) size = 0;
    int fd = -1;
    if (!names[i].empty()) {
      fd = ::open(names[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
      (fd < 0 ? result.failed : result.written).push_back(names[i]);
    }
    Copied copied = Copied::kUnsupported;
    if (kernel_copy && fd >= 0) {
      copied = SendRecord(container, fd, size);
      kernel_copy = copied != Copied::kUnsupported;
    }
    if (copied == Copied::kUnsupported) copied = ReadRecord(container, fd, size, buffer);
    bool write_ok = copied == Copied::kDone;
    if (fd >= 0) {
      if (::close(fd) != 0) write_ok = false;
      if (!write_ok) {
        result.written.pop_back();
        result.failed.push_back(names[i]);
      }
    }
  }
  return result;
}

ExtractResult ExtractPack(const std::string& container, const std::vector<std::string>& names) {
  FilePtr file(std::fopen(container.c_str(), "rb"));
  if (!file) return {};
  return ExtractPack(file.get(), names);
}

}  // namespace kv
