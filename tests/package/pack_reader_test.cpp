/*
 * Tests the pack reader, which works in two steps. FindPackStart scans a file for the marker and
 * returns whether it was found, the offset just past it and the 32-bit record count stored there.
 * ExtractPack reads the count and the size-prefixed records that follow, writes record i to the
 * i-th name and reports what it found, wrote and failed to write. Every ExtractPack test runs
 * twice, once on a file path and once on an fmemopen stream, so both read paths give the same
 * results.
 */
#include "package/pack_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "base/error.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::Container;
using testing::kMarker;
using testing::Le32;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// All scans reuse one file name in the same TempDir, so each case overwrites the bytes of the case
// before it.
PackStart Scan(const TempDir& dir, const std::string& bytes) {
  WriteFile(dir / "c.bin", bytes);
  return FindPackStart(dir / "c.bin");
}

// found, offset and count are compared field by field with the PackStart the scan returns. Cases
// that are not found expect offset 0 and count 0.
struct ScanCase {
  const char* what;
  std::string bytes;
  bool found;
  int64_t offset;
  int32_t count;
};

TEST(FindPackStart, ScanWithRestart) {
  const std::string k = kMarker.substr(0, 1);
  // The offset always points just past the marker. kMarker + Le32(4) gives 13, and 100 'x' bytes
  // in front give 100 + 13 = 113. After a lone first byte, matching restarts at the byte that
  // broke the match, and that byte is not tried as a new start. So k + kMarker is not found, while
  // a later full marker is found at 1 + 13 + 2 + 13 = 29. Fewer than four count bytes read as
  // count 0, and a negative count is returned as it is.
  const std::vector<ScanCase> cases = {
      {"at the start", kMarker + Le32(4), true, 13, 4},
      {"after other bytes", std::string(100, 'x') + kMarker + Le32(7), true, 113, 7},
      {"split across two blocks", std::string(995, 'x') + kMarker + Le32(2), true, 1008, 2},
      {"last byte ends the first block", std::string(988, 'x') + kMarker + Le32(3), true, 1001, 3},
      {"preceded by its own first byte", k + kMarker + Le32(1), false, 0, 0},
      {"own first byte, then a later marker", k + kMarker + "xx" + kMarker + Le32(9), true, 1 + 13 + 2 + 13,
       9},
      {"breaking byte is not retried", kMarker.substr(0, 4) + kMarker + Le32(1), false, 0, 0},
      {"first complete marker wins", kMarker + Le32(1) + kMarker + Le32(2), true, 13, 1},
      {"no count after the marker", kMarker + "\x01", true, 13, 0},
      {"negative count", kMarker + Le32(-5), true, 13, -5},
      {"only part of the marker", std::string(50, 'x') + kMarker.substr(0, 12), false, 0, 0},
      {"empty file", "", false, 0, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const PackStart start = Scan(dir, c.bytes);
    EXPECT_EQ(start.found, c.found) << c.what;
    EXPECT_EQ(start.offset, c.offset) << c.what;
    EXPECT_EQ(start.count, c.count) << c.what;
  }
}

// A file that cannot be opened reports not found rather than throwing.
TEST(FindPackStart, MissingFileIsNotFound) { EXPECT_FALSE(FindPackStart("/nonexistent/kv/c.bin").found); }

TEST(FindPackStart, LargeBlockBoundaries) {
  constexpr size_t kBlock = 64 << 10;
  const std::string k = kMarker.substr(0, 1);
  // kBlock is 64 KiB, so these cases put the marker and the count across a read boundary. For
  // "count split across the boundary", the offset is kBlock - 15 + 13 = kBlock - 2. The four count
  // bytes then straddle the boundary and must still read as 0x01020304. In a run of first bytes,
  // each pair is one started match and one breaking byte. An odd run of 3 * kBlock + 1 therefore
  // leaves the last byte as an open match that the rest of the marker completes, giving offset 3 *
  // kBlock + 13.
  const std::vector<ScanCase> cases = {
      {"split across the first block boundary", std::string(kBlock - 6, 'x') + kMarker + Le32(2), true,
       static_cast<int64_t>(kBlock + 7), 2},
      {"ends the first block", std::string(kBlock - 13, 'x') + kMarker + Le32(3), true,
       static_cast<int64_t>(kBlock), 3},
      {"starts the second block", std::string(kBlock, 'x') + kMarker + Le32(4), true,
       static_cast<int64_t>(kBlock + 13), 4},
      {"count split across the boundary", std::string(kBlock - 15, 'x') + kMarker + Le32(0x01020304), true,
       static_cast<int64_t>(kBlock - 2), 0x01020304},
      {"partial match carried over, then broken", std::string(kBlock - 5, 'x') + kMarker.substr(0, 5) + "y",
       false, 0, 0},
      // Each first byte that breaks a match is not retried: an odd run ends
      // in an open match, an even run does not.
      {"odd run of first bytes", std::string(3 * kBlock + 1, k[0]) + kMarker.substr(1) + Le32(5), true,
       static_cast<int64_t>(3 * kBlock + 13), 5},
      {"even run of first bytes", std::string(3 * kBlock, k[0]) + kMarker.substr(1) + Le32(5), false, 0, 0},
      {"far into the file", std::string(5 * kBlock + 123, 'x') + kMarker + Le32(6), true,
       static_cast<int64_t>(5 * kBlock + 136), 6},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const PackStart start = Scan(dir, c.bytes);
    EXPECT_EQ(start.found, c.found) << c.what;
    EXPECT_EQ(start.offset, c.offset) << c.what;
    EXPECT_EQ(start.count, c.count) << c.what;
  }
}

// Deleter for unique_ptr, so the fmemopen stream is closed on every return from Extract.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The container as a file on disk (copied by the kernel) or as a memory
// stream without a file descriptor (copied through a buffer).
enum class Source { kFile, kMemoryStream };

class ExtractPackTest : public ::testing::TestWithParam<Source> {
 protected:
  // Both branches receive the same bytes and names, so one test body checks both ExtractPack
  // overloads.
  ExtractResult Extract(const std::string& bytes, const std::vector<std::string>& names) {
    if (GetParam() == Source::kFile) {
      WriteFile(dir_ / "pack.bin", bytes);
      return ExtractPack(dir_ / "pack.bin", names);
    }
    // The bytes are copied into memory_, a member, because fmemopen reads from that buffer for as
    // long as the stream is open.
    memory_ = bytes;
    std::unique_ptr<std::FILE, FileCloser> stream(::fmemopen(memory_.data(), memory_.size(), "rb"));
    // If fmemopen fails, the test gets a default ExtractResult, and its expectations on found and
    // written then fail.
    if (!stream) return {};
    return ExtractPack(stream.get(), names);
  }
  std::string Name(int i) const { return dir_ / ("out" + std::to_string(i)); }
  TempDir dir_;
  std::string memory_;
};

// The name generator makes the instances read File and MemoryStream instead of numeric suffixes.
INSTANTIATE_TEST_SUITE_P(Sources, ExtractPackTest, ::testing::Values(Source::kFile, Source::kMemoryStream),
                         [](const auto& info) {
                           return info.param == Source::kFile ? "File" : "MemoryStream";
                         });

TEST_P(ExtractPackTest, RecordsOfChunkBoundarySizes) {
  const std::vector<std::string> records = {"", std::string(1001, 'a'), std::string(1002, 'b'), "xyz"};
  // The "program image" prefix puts the marker away from offset 0, and the record sizes 0, 1001
  // and 1002 include an empty record.
  const auto result = Extract("program image" + Container(records), {Name(0), Name(1), Name(2), Name(3)});
  EXPECT_TRUE(result.found);
  EXPECT_EQ(result.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadFile(Name(i)), records[static_cast<size_t>(i)]) << i;
}

TEST_P(ExtractPackTest, FewerOrMoreRecordsThanNames) {
  // With two records and three names, the first two files are written and the third name is never
  // created.
  Extract(Container({"1", "2"}), {Name(0), Name(1), Name(2)});
  EXPECT_EQ(ReadFile(Name(1)), "2");
  EXPECT_FALSE(testing::Exists(Name(2)));

  // With three records and one name, only the first record is written, and written lists just that
  // name.
  const auto result = Extract(Container({"a", "b", "c"}), {Name(5)});
  EXPECT_EQ(ReadFile(Name(5)), "a");
  EXPECT_EQ(result.written, std::vector<std::string>{Name(5)});
}

TEST_P(ExtractPackTest, NoMarkerOrNoRecordsWritesNothing) {
  // Both inputs leave nothing to extract: one has no marker and the other declares zero records.
  for (const std::string& bytes : {std::string("no marker here"), kMarker + Le32(0)}) {
    const auto result = Extract(bytes, {Name(0)});
    EXPECT_TRUE(result.written.empty());
    EXPECT_FALSE(testing::Exists(Name(0)));
  }
}

// Sizes and counts that do not fit what follows them: an error naming the
// record and the sizes, and not one file written (not even for the records
// in front of the damage).
TEST_P(ExtractPackTest, DamagedSizesAndCountsThrowAndWriteNothing) {
  // Each reason must appear in the thrown message. The 200000 case is 100000 bytes short. In the 1
  // << 30 case, record 1 is intact, yet the next check shows that even its file is not written.
  const std::pair<std::string, std::string> cases[] = {
      {kMarker + Le32(-1), "negative record count -1"},
      {kMarker + std::string("\x02\x00", 2), "the record count is cut short: 2 of 4 bytes"},
      {kMarker, "the record count is cut short: 0 of 4 bytes"},
      {kMarker + Le32(3) + Le32(10) + "abcd", "record 1 of 3 claims 10 bytes, but only 4 remain"},
      {kMarker + Le32(2) + Le32(1) + "a" + Le32(1 << 30) + std::string(4096, 'x'),
       "record 2 of 2 claims 1073741824 bytes, but only 4096 remain"},
      {kMarker + Le32(2) + Le32(200000) + std::string(100000, 'z'), "record 1 of 2 claims 200000 bytes"},
      {kMarker + Le32(2) + Le32(0) + Le32(-7) + "abc", "record 2 of 2 has a negative size -7"},
      {kMarker + Le32(2) + Le32(1) + "a" + std::string("\x01", 1), "the size of record 2 of 2 is cut short"},
  };
  for (const auto& [bytes, reason] : cases) {
    try {
      Extract(bytes, {Name(0), Name(1), Name(2)});
      ADD_FAILURE() << "no error for: " << reason;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
    // After each throw, the directory holds only the pack written for the file source and nothing
    // for the memory source, so no output file was created.
    EXPECT_EQ(
        testing::Listing(dir_.path()),
        (GetParam() == Source::kFile ? std::vector<std::string>{"pack.bin"} : std::vector<std::string>{}))
        << reason;
  }
}

TEST_P(ExtractPackTest, RecordsBeyondTheNamesAreNotRead) {
  // Count 5 with a single record present: only the first is wanted.
  const auto result = Extract(kMarker + Le32(5) + Le32(2) + "ok" + Le32(999), {Name(0)});
  EXPECT_EQ(result.written, std::vector<std::string>{Name(0)});
  EXPECT_EQ(ReadFile(Name(0)), "ok");
}

TEST_P(ExtractPackTest, SkippedOrUncreatableTargetsLeaveTheOthersInPlace) {
  const std::string bad = dir_ / "missing-folder/x";
  // An empty name skips its record, and a target whose folder does not exist goes into failed.
  // Neither stops record 3 from being written.
  const auto result = Extract(Container({"first", "second", "third"}), {"", bad, Name(2)});
  EXPECT_EQ(ReadFile(Name(2)), "third");
  EXPECT_EQ(result.failed, std::vector<std::string>{bad});
  EXPECT_EQ(result.written, std::vector<std::string>{Name(2)});
}

TEST_P(ExtractPackTest, RecordsLargerThanABlock) {
  constexpr size_t kBlock = 64 << 10;
  std::vector<std::string> records;
  for (const size_t size : {kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 17, size_t{2} << 20}) {
    std::string r(size, '\0');
    // The pattern i * 2654435761 >> 11 varies from byte to byte, so a chunk copied to the wrong
    // place or dropped changes the content.
    for (size_t i = 0; i < size; ++i) r[i] = static_cast<char>((i * 2654435761u) >> 11);
    records.push_back(std::move(r));
  }
  // The kBlock + 5 leading bytes put the container off block alignment, and the trailing bytes
  // after the last record must be ignored. The empty third name means only four files are written.
  const auto result = Extract(std::string(kBlock + 5, 'p') + Container(records) + "trailing",
                              {Name(0), Name(1), "", Name(3), Name(4)});
  EXPECT_EQ(result.written.size(), 4u);
  // EXPECT_TRUE on == reports only the index on failure, not records of up to 2 MiB.
  for (const int i : {0, 1, 3, 4}) EXPECT_TRUE(ReadFile(Name(i)) == records[static_cast<size_t>(i)]) << i;
}

TEST_P(ExtractPackTest, OverwritesFilesButNotThroughSymlinks) {
  WriteFile(Name(0), "an old and longer content");
  WriteFile(dir_ / "victim", "keep");
  // Name(1) is a symlink to victim, so writing through it would change victim.
  std::filesystem::create_symlink(dir_ / "victim", Name(1));
  const auto result = Extract(Container({"new", "evil"}), {Name(0), Name(1)});
  // "new" replacing a longer old content shows the existing file is truncated, not partly
  // overwritten.
  EXPECT_EQ(ReadFile(Name(0)), "new");
  EXPECT_EQ(ReadFile(dir_ / "victim"), "keep");
  EXPECT_EQ(result.failed, std::vector<std::string>{Name(1)});
}

}  // namespace
}  // namespace kv
