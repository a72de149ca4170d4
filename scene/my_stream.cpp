/*
 * Reads a regular file lazily into one byte vector whose capacity is reserved for the whole file
 * up front, so resizing never reallocates and spans handed out earlier stay valid. ReadSpan checks
 * each request against the file's size, has Load bring in at least 64 KiB more when needed, then
 * advances the position. ReadBuffer, ReadInteger and ReadSignature are built on ReadSpan.
 */
#include "scene/my_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "base/error.h"
#include "base/regular_file.h"
#include "scene/little_endian.h"

namespace kv {
namespace {

// The least the stream reads from the file at once.
constexpr int64_t kReadSpan = int64_t{64} << 10;

}  // namespace

// Delegates with own_bytes_ as the buffer, so this stream keeps its bytes itself.
TMyStream::TMyStream(const std::string& fileName) : TMyStream(fileName, own_bytes_) {}

TMyStream::TMyStream(const std::string& fileName, Bytes& buffer) : bytes_(buffer) {
  // Empties a caller's buffer, so a reused buffer starts at byte 0 in step with position 0.
  bytes_ = Bytes();
  // A FIFO or a device is refused rather than waited on.
  RegularFile file(fileName);
  if (!file.IsOpen()) throw Error("Cannot open file \"" + fileName + "\". " + file.Reason());
  size_ = file.Size();
  // From here file_ holds the open file, and the destructor closes it.
  file_ = file.ReleaseAsStream();
  if (file_ == nullptr) throw Error("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
  // Reads go straight into the buffer.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  try {
    // Reserving the full size keeps the buffer from moving later. On failure the file is closed
    // here, because a destructor does not run when a constructor throws.
    bytes_.reserve(static_cast<size_t>(size_));
  } catch (const std::bad_alloc&) {
    std::fclose(file_);
    file_ = nullptr;
    throw Error("Cannot open file \"" + fileName + "\". It is too large.");
  }
}

TMyStream::~TMyStream() {
  if (file_ != nullptr) std::fclose(file_);
}

void TMyStream::Load(int64_t end) {
  const auto loaded = static_cast<int64_t>(bytes_.size());
  if (end <= loaded) return;
  // Reads at least kReadSpan beyond what is loaded, but never past the file's size; e.g. with 10
  // bytes loaded and end 14 in a 100 KiB file, the target is 65546.
  const int64_t target = std::min(size_, std::max(end, loaded + kReadSpan));
  bytes_.resize(static_cast<size_t>(target));  // within the capacity: the buffer stays
  const auto wanted = static_cast<size_t>(target - loaded);
  const size_t got = std::fread(bytes_.data() + loaded, 1, wanted, file_);
  // A short read trims the buffer to what arrived, and fails only if bytes up to end are still
  // missing.
  if (got != wanted) {
    bytes_.resize(static_cast<size_t>(loaded) + got);
    if (static_cast<int64_t>(bytes_.size()) < end) throw Error("Read beyond end of file");
  }
}

std::span<const uint8_t> TMyStream::ReadSpan(int64_t n) {
  // Checked against size_ before Load, so an oversized request neither reads nor allocates.
  if (n < 0 || n > Remaining()) throw Error("Read beyond end of file");
  Load(position_ + n);
  const std::span<const uint8_t> span(bytes_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return span;
}

void TMyStream::ReadBuffer(void* buffer, int64_t n) {
  const std::span<const uint8_t> bytes = ReadSpan(n);
  // For n = 0 the span's pointer may be null, so memcpy is skipped.
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
}

int32_t TMyStream::ReadInteger() {
  // Four bytes, little-endian, taken as a signed 32-bit value.
  return LoadLe32(ReadSpan(4).data());
}

std::string TMyStream::ReadSignature() {
  const std::span<const uint8_t> bytes = ReadSpan(8);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace kv
