/*
 * Writes containers in the layout the header describes. The constructor sends the marker and the
 * count to the sink at once, and each record's 4-byte size goes out before its bytes.
 * records_left_ and bytes_left_ hold what the announced count and the current size still owe, so
 * the calls must run in this order: BeginRecord, Write until that record is spent, the next
 * record, and Finish last. WritePack and PackBytes drive the writer over whole strings, and
 * PackSize gives the same length without writing anything.
 */
#include "package/pack_writer.h"

#include <limits>

#include "base/error.h"
#include "package/pack_marker.h"

namespace kv {
namespace {

// The bound is the int32 maximum, so every field written here reads back as a non-negative signed
// 32-bit value.
constexpr uint64_t kLargestField = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

std::string Int32Bytes(uint64_t value, const char* what) {
  if (value > kLargestField) throw Error(std::string(what) + " too large: " + std::to_string(value));
  const auto v = static_cast<uint32_t>(value);
  std::string bytes(4, '\0');
  // The least significant byte comes first: 258 becomes the bytes 02 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

PackStreamWriter::PackStreamWriter(Sink sink, size_t record_count)
    : sink_(std::move(sink)), records_left_(record_count) {
  // The count is encoded before anything reaches the sink, so a count that is too large throws
  // with nothing written.
  const std::string count = Int32Bytes(record_count, "Pack record count");
  const PackMarkerBytes marker = PackMarker();
  sink_(std::string_view(reinterpret_cast<const char*>(marker.data()), marker.size()));
  sink_(count);
}

void PackStreamWriter::BeginRecord(uint64_t size) {
  if (bytes_left_ != 0) throw Error("Pack record begun before the previous one was complete");
  if (records_left_ == 0) throw Error("Pack record beyond the announced count");
  // The size is encoded and checked before the counters change, so a size that is too large throws
  // and leaves the writer as it was.
  sink_(Int32Bytes(size, "Pack record"));
  --records_left_;
  bytes_left_ = size;
}

void PackStreamWriter::Write(std::string_view bytes) {
  // This check runs before the subtraction, so bytes_left_ can never wrap below zero.
  if (bytes.size() > bytes_left_) throw Error("Pack record longer than announced");
  bytes_left_ -= bytes.size();
  sink_(bytes);
}

void PackStreamWriter::Record(std::string_view bytes) {
  BeginRecord(bytes.size());
  Write(bytes);
}

void PackStreamWriter::Finish() const {
  if (records_left_ != 0 || bytes_left_ != 0) throw Error("Pack ended before its last record was complete");
}

uint64_t PackSize(const std::vector<uint64_t>& record_sizes) {
  // The marker plus the 4-byte count, then 4 bytes of size for each record: records of 10 and 0
  // bytes give kPackMarkerSize + 4 + 14 + 4.
  uint64_t size = kPackMarkerSize + 4;
  for (const uint64_t record : record_sizes) size += 4 + record;
  return size;
}

void WritePack(std::string& out, const std::vector<std::string>& records) {
  PackStreamWriter writer([&out](std::string_view bytes) { out.append(bytes); }, records.size());
  for (const auto& record : records) writer.Record(record);
  writer.Finish();
}

std::string PackBytes(const std::vector<std::string>& records) {
  std::string out;
  WritePack(out, records);
  return out;
}

}  // namespace kv
