/*
 * Checks that the pack writers produce the same bytes as the test fixture's own container builder,
 * and that ExtractPack reads their output back. PackStreamWriter sends bytes to a callback. It is
 * told the record count when it is built and each record's size before that record's data. It
 * throws Error on any write, record or finish that breaks those announcements. Nesting works
 * because an inner writer's callback can feed the outer writer's current record.
 */
#include "package/pack_writer.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "package/pack_marker.h"
#include "package/pack_reader.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

TEST(PackMarker, IsTheFixedThirteenBytes) {
  const PackMarkerBytes marker = PackMarker();
  EXPECT_EQ(std::string(marker.begin(), marker.end()), testing::kMarker);
}

TEST(PackWriter, MatchesTheIndependentWriterAndReadsBack) {
  const std::vector<std::string> records = {"", "one", std::string(3000, '\xFF')};
  // Byte-for-byte equality with testing::Container covers an empty record and 3000 bytes of 0xFF.
  EXPECT_EQ(PackBytes(records), testing::Container(records));

  testing::TempDir dir;
  std::string file = "leading bytes";
  // The pack is added after "leading bytes" that file already holds, so ExtractPack must find the
  // marker past them.
  WritePack(file, records);
  testing::WriteFile(dir / "p", file);
  const auto result = ExtractPack(dir / "p", {dir / "0", dir / "1", dir / "2"});
  EXPECT_EQ(result.count, 3);
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(testing::ReadFile(dir / std::to_string(i)), records[i]);
}

// A container written record by record, with a container nested in one of
// its records, equals the one made from whole records; the announced sizes
// are held to.
TEST(PackStreamWriter, StreamsNestedContainersAndHoldsToTheAnnouncedSizes) {
  const std::vector<std::string> inner = {"abc", "", std::string(70000, 'z')};
  std::string streamed;
  // The callback gets every piece of output, and 3 is the number of records the outer writer will
  // accept.
  PackStreamWriter outer([&](std::string_view b) { streamed.append(b); }, 3);
  outer.Record("settings");
  // PackSize gives the length of a whole container with records of 3, 0 and 70000 bytes, so the
  // outer record is announced at the exact size the nested writer will produce.
  outer.BeginRecord(PackSize({3, 0, 70000}));
  // The nested writer's output goes through outer.Write, so it becomes the body of the outer
  // writer's second record.
  PackStreamWriter nested([&](std::string_view b) { outer.Write(b); }, inner.size());
  for (const auto& record : inner) {
    nested.BeginRecord(record.size());
    // The 70000-byte record arrives in 4096-byte pieces, and the empty record gets no Write call.
    for (size_t at = 0; at < record.size(); at += 4096) nested.Write(std::string_view(record).substr(at, 4096));
  }
  nested.Finish();
  outer.Record("form");
  outer.Finish();
  EXPECT_EQ(streamed, testing::Container({"settings", testing::Container(inner), "form"}));

  std::string sink;
  const auto append = [&](std::string_view b) { sink.append(b); };
  PackStreamWriter longer(append, 2);
  longer.BeginRecord(2);
  // Three bytes into a record announced as two throws, and the record then stays incomplete, so
  // the next BeginRecord and Finish also throw.
  EXPECT_THROW(longer.Write("abc"), Error);
  EXPECT_THROW(longer.BeginRecord(1), Error);  // the first record is not complete
  EXPECT_THROW(longer.Finish(), Error);
  PackStreamWriter counted(append, 1);
  counted.Record("x");
  EXPECT_THROW(counted.Record("y"), Error);
  // A size of 2^31 is refused as soon as it is announced, before any data is written.
  EXPECT_THROW(PackStreamWriter(append, 1).BeginRecord(uint64_t{1} << 31), Error);
}

}  // namespace
}  // namespace kv
