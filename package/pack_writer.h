#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// A container of the given records: the marker, the record count, then each
// record's size and bytes (integers 32-bit little-endian). Throws kv::Error
// when a record or the count does not fit below 2^31.
std::string PackBytes(const std::vector<std::string>& records);

// Appends PackBytes(records) to out.
void WritePack(std::string& out, const std::vector<std::string>& records);

// The size of a container whose records have the given sizes.
uint64_t PackSize(const std::vector<uint64_t>& record_sizes);

// Writes a container record by record into a sink, so that no record needs
// to be held whole: each record's size is given before its bytes. Throws
// kv::Error for a size or count from 2^31 up, for more bytes than the record
// announced, and when a record is begun or the container finished before the
// one before it was complete.
class PackStreamWriter {
 public:
  using Sink = std::function<void(std::string_view bytes)>;

  // Writes the marker and the record count.
  PackStreamWriter(Sink sink, size_t record_count);

  void BeginRecord(uint64_t size);
  void Write(std::string_view bytes);
  // A whole record: BeginRecord(bytes.size()) and Write(bytes).
  void Record(std::string_view bytes);
  // Checks that every announced record was written.
  void Finish() const;

 private:
  Sink sink_;
  size_t records_left_;
  uint64_t bytes_left_ = 0;
};

}  // namespace kv
