// kvtool unpack and info on damaged payloads: exit 1, a message that names
// the damage, nothing written.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::Listing;
using testing::TempDir;

// The kvtool binary is found under KV_BUILD_DIR, or relative to the current folder when that
// variable is unset.
std::string Kvtool() {
  const char* dir = std::getenv("KV_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/tools/kvtool/kvtool";
}

class KvtoolPayloadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::mkdir((dir_ / "run").c_str(), 0700), 0); }
  // Exit code; stderr in err_.
  int Run(const std::string& args) {
    // Every path is wrapped in single quotes for the shell, so paths holding a quote would break
    // the command. stdout goes to out.json and stderr to err.txt, which Run reads back after each
    // call.
    const std::string command = "env XDG_RUNTIME_DIR='" + dir_ / "run" + "' '" + Kvtool() + "' " + args +
                                " >'" + dir_ / "out.json" + "' 2>'" + dir_ / "err.txt" + "'";
    const int status = std::system(command.c_str());
    err_ = testing::ReadFile(dir_ / "err.txt").value_or("");
    // std::system returns a wait status, so the exit code is taken from it with WEXITSTATUS.
    return WEXITSTATUS(status);
  }
  TempDir dir_;
  std::string err_;
};

TEST_F(KvtoolPayloadTest, DamagedPayloadsExitOneNamingTheDamageAndWriteNothing) {
  const std::string inis = testing::Container({"[FileList]\r\na.jpg=1\r\n", "", ""});
  // Each case pairs a payload with text its error must contain: a reserved file name whose case
  // differs, an oversized record, a negative count, a one-byte count that is cut short, and a
  // damaged inner settings pack.
  const std::pair<std::string, std::string> cases[] = {
      {testing::Payload({"", "", ""}, {"a.jpg", "kvfiles.RES"}, {"a", "b"}), "names \"kvfiles.RES\""},
      {testing::kMarker + testing::Le32(4) + testing::Le32(static_cast<int32_t>(inis.size())) + inis +
           testing::Le32(1 << 30) + std::string(4096, 'x'),
       "record 2 of 4 claims 1073741824 bytes, but only 4096 remain"},
      {testing::kMarker + testing::Le32(-2), "negative record count -2"},
      {testing::kMarker + "\x04", "the record count is cut short"},
      {testing::Container({testing::kMarker + testing::Le32(3) + testing::Le32(70000), "a.jpg\r\n"}),
       "Damaged settings pack: record 1 of 3 claims 70000 bytes, but only 0 remain"},
  };
  for (const auto& [payload, reason] : cases) {
    testing::WriteFile(dir_ / "Sea.scr", "program" + payload);
    EXPECT_EQ(Run("unpack '" + dir_ / "Sea.scr" + "' '" + dir_ / "out" + "'"), 1) << reason;
    EXPECT_NE(err_.find(reason), std::string::npos) << err_;
    EXPECT_FALSE(testing::Exists(dir_ / "out")) << reason;
    EXPECT_EQ(Run("info '" + dir_ / "Sea.scr" + "'"), 1) << reason;
    EXPECT_NE(err_.find(reason), std::string::npos) << err_;
    // Neither the per-user "kvsaver-<euid>" folder nor the run folder may hold anything after
    // either command.
    EXPECT_TRUE(Listing(dir_ / "run/kvsaver-" + std::to_string(::geteuid())).empty()) << reason;
    EXPECT_TRUE(Listing(dir_ / "run").empty()) << reason;
  }
}

}  // namespace
}  // namespace kv
