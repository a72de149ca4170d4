/*
 * Tests ExtractPayload, which finds the pack appended to a program image and unpacks it into a
 * workspace folder. The first record, the settings pack, is written as KVC.res. The media list is
 * written as KVFilenames.res, and the form as KVGUI.wui. The media pack's records go to files
 * named by the last part of each list line. Lines that are unsafe or that match a workspace file
 * name are handled before anything is written, and damaged packs throw Error without writing any
 * file.
 */
#include "package/payload.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::Container;
using testing::kMarker;
using testing::Le32;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;

class ExtractPayloadTest : public ::testing::Test {
 protected:
  // The output folder ws is made before each test, so Listing(dir_ / "ws") shows exactly what the
  // unpacking wrote.
  void SetUp() override { std::filesystem::create_directory(dir_ / "ws"); }
  UnpackedPayload Unpack(const std::string& payload) {
    testing::WriteFile(dir_ / "Sea.scr", "program image" + payload);
    // Every payload is appended to "program image" in the same Sea.scr, and the output folder is
    // given with a trailing slash.
    return ExtractPayload(dir_ / "Sea.scr", dir_ / "ws/");
  }
  // The error text of an unpacking that must fail, having written nothing.
  std::string Refused(const std::string& payload) {
    try {
      Unpack(payload);
    } catch (const Error& e) {
      // Refusal must happen before any output, so the folder has to be empty even though part of
      // the payload could be read.
      EXPECT_TRUE(Listing(dir_ / "ws").empty()) << e.what();
      return e.what();
    }
    // Reaching this line means no exception was thrown. The empty return makes the caller's find()
    // check fail too.
    ADD_FAILURE() << "unpacked without an error";
    return {};
  }
  TempDir dir_;
};

TEST_F(ExtractPayloadTest, WritesTheRecordsAndTheMediaByNamePartOnce) {
  const auto result = Unpack(testing::Payload({"[FileList]\r\n", "", ""}, {"scenes\\Sea.KVP", "pics/b.jpg"},
                                              {"scene", "picture"}, "form"));
  // The media pack goes straight into the media files, not into a file of its own.
  EXPECT_EQ(Listing(dir_ / "ws"),
            (std::vector<std::string>{"KVC.res", "KVFilenames.res", "KVGUI.wui", "Sea.KVP", "b.jpg"}));
  EXPECT_EQ(ReadFile(dir_ / "ws/Sea.KVP"), "scene");
  EXPECT_EQ(ReadFile(dir_ / "ws/b.jpg"), "picture");
  EXPECT_EQ(ReadFile(dir_ / "ws/KVGUI.wui"), "form");
  // The list lines are written back joined with CRLF, each line ending in \r\n.
  EXPECT_EQ(ReadFile(dir_ / "ws/KVFilenames.res"), "scenes\\Sea.KVP\r\npics/b.jpg\r\n");
  EXPECT_EQ(result.media_lines, (std::vector<std::string>{"scenes\\Sea.KVP", "pics/b.jpg"}));
  EXPECT_EQ(result.written.size(), 5u);
}

TEST_F(ExtractPayloadTest, MoreLinesOrMoreRecordsGiveTheSmallerNumberOfFiles) {
  // There are 3 lines and 5 records, so 3 media files are written, plus the 3 fixed files, for 6
  // in total.
  Unpack(testing::Payload({"", "", ""}, {"1", "2", "3"}, {"a", "b", "c", "d", "e"}));
  EXPECT_EQ(Listing(dir_ / "ws").size(), 3u + 3u);
  // Removing names that were never written is harmless, because std::filesystem::remove just
  // returns false for them. This empties ws of media before the second run.
  for (const char* name : {"1", "2", "3", "4", "5"})
    std::filesystem::remove(dir_ / ("ws/" + std::string(name)));
  Unpack(testing::Payload({"", "", ""}, {"1", "2", "3", "4", "5"}, {"a", "b", "c"}));
  EXPECT_EQ(Listing(dir_ / "ws").size(), 3u + 3u);
  EXPECT_EQ(ReadFile(dir_ / "ws/3"), "c");
}

TEST_F(ExtractPayloadTest, UnsafeNamesAreSkippedAndNothingIsWrittenOutside) {
  // "..", ".", a name ending in a separator and a name with an embedded NUL are skipped.
  // "..\\..\\evil.txt" keeps only its last part and lands inside ws. So two media files are
  // written, 3 + 2 entries in all.
  Unpack(testing::Payload({"", "", ""},
                          {"..", "x\\", "..\\..\\evil.txt", ".", "ok.jpg", std::string("a\0b", 3)},
                          {"r1", "r2", "r3", "r4", "r5", "r6"}));
  EXPECT_EQ(ReadFile(dir_ / "ws/evil.txt"), "r3");
  EXPECT_EQ(ReadFile(dir_ / "ws/ok.jpg"), "r5");
  EXPECT_EQ(Listing(dir_.path()), (std::vector<std::string>{"Sea.scr", "ws"}));
  EXPECT_EQ(Listing(dir_ / "ws").size(), 3u + 2u);
}

// A media name equal to a file of the unpacking would overwrite the media
// pack or the list while they are read.
TEST_F(ExtractPayloadTest, MediaNamedLikeAWorkspaceFileIsADamagedPayload) {
  // The match ignores case and any folder part, so kvfilenames.RES and scenes\KVC.res are both
  // refused. The error names the list line.
  for (const std::string name : {"KVFiles.res", "kvfilenames.RES", "scenes\\KVC.res", "KVGUI.WUI"}) {
    const std::string error = Refused(testing::Payload({"", "", ""}, {"a.jpg", name}, {"x", "y"}));
    EXPECT_NE(error.find("line 2 of the media list"), std::string::npos) << error;
  }
  // Only whole names match: a longer name or a different name with the same start is not a
  // workspace file.
  EXPECT_FALSE(IsWorkspaceFileName("KVFiles.res.jpg"));
  EXPECT_FALSE(IsWorkspaceFileName("KVFinal.res"));
}

// Hostile payloads put together byte by byte: nothing is written for any.
TEST_F(ExtractPayloadTest, DamagedSizesAndCountsNameTheRecordAndWriteNothing) {
  const std::string inis = Container({"", "", ""});
  const std::string list = "a.jpg\r\nb.jpg\r\n";
  // Errors in the outer pack start with "Damaged payload", and errors inside the media pack start
  // with "Damaged media pack". The media pack is bounded by its own record: only 1 byte remains
  // for a record claiming 12, even though the form's 16 bytes follow in the file.
  const std::pair<std::string, std::string> cases[] = {
      {kMarker + Le32(-3), "Damaged payload: negative record count -3"},
      {kMarker + Le32(4) + Le32(static_cast<int32_t>(inis.size())) + inis + Le32(1 << 30) +
           std::string(4000, 'x'),
       "Damaged payload: record 2 of 4 claims 1073741824 bytes, but only 4000 remain"},
      // The media pack's second record runs past the end of its own record
      // into the form file that follows.
      {Container({inis, list, kMarker + Le32(2) + Le32(1) + "x" + Le32(12) + "y", "0123456789abcdef"}),
       "Damaged media pack: record 2 of 2 claims 12 bytes, but only 1 remain"},
      {Container({inis, list, kMarker + Le32(-1), ""}), "Damaged media pack: negative record count -1"},
      {Container({inis, list, kMarker + std::string("\x01", 1), "0\r\n"}),
       "Damaged media pack: the record count is cut short"},
  };
  for (const auto& [payload, reason] : cases) {
    const std::string error = Refused(payload);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(ExtractPayloadTest, ShortPayloadsAndMissingPayload) {
  // Only the settings pack: no media list, no media.
  testing::WriteFile(dir_ / "one.scr", "image" + Container({Container({"", "", ""})}));
  const auto result = ExtractPayload(dir_ / "one.scr", dir_ / "ws/");
  EXPECT_TRUE(result.media_lines.empty());
  EXPECT_EQ(Listing(dir_ / "ws"), std::vector<std::string>{"KVC.res"});

  testing::WriteFile(dir_ / "plain.scr", "just a program");
  // Without the marker, HasPayload is false and ExtractPayload throws instead of writing nothing.
  EXPECT_FALSE(HasPayload(dir_ / "plain.scr"));
  EXPECT_THROW(ExtractPayload(dir_ / "plain.scr", dir_ / "ws/"), Error);
}

}  // namespace
}  // namespace kv
