#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "image/large_block_allocator.h"

namespace kv {

// A scene file opened for reading as a stream of bytes. The file is read in
// large spans into one buffer that never moves, so pictures can be taken as
// views into it. Every read is exact: fewer bytes left than asked for raises
// kv::Error("Read beyond end of file") without reading (or allocating)
// anything.
class TMyStream {
 public:
  using Bytes = std::vector<uint8_t, LargeBlockAllocator<uint8_t>>;

  // Raises kv::Error when the file cannot be opened.
  explicit TMyStream(const std::string& fileName);
  // Reads into `buffer` (emptied first), which may outlive the stream: it
  // then holds the bytes read so far and keeps the views valid.
  TMyStream(const std::string& fileName, Bytes& buffer);
  ~TMyStream();
  TMyStream(const TMyStream&) = delete;
  TMyStream& operator=(const TMyStream&) = delete;

  void ReadBuffer(void* buffer, int64_t n);
  int32_t ReadInteger();
  // The next 8 bytes as a text.
  std::string ReadSignature();
  // The next n bytes as a view into the buffer (n checked first).
  std::span<const uint8_t> ReadSpan(int64_t n);

  int64_t Position() const { return position_; }
  int64_t Size() const { return size_; }
  int64_t Remaining() const { return size_ - position_; }

 private:
  // Makes the first `end` bytes of the file present in the buffer.
  void Load(int64_t end);

  Bytes own_bytes_;
  Bytes& bytes_;  // capacity: the file's size; size: the bytes read so far
  std::FILE* file_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

}  // namespace kv
