/*
 * Checks CheckOpenTarget, which takes a parameter and a workspace directory and returns either a
 * target to open or a refusal text. The test builds a workspace that holds documents, runnable
 * files recognised by extension, content or mode bits, and a symlink that leads outside. It then
 * runs a table of parameters through the function, comparing both the target and the refusal.
 * Accepted rows expect an empty refusal. Refused rows expect the trimmed parameter in double
 * quotes, then " was not opened: ", then the reason.
 */
#include "config/open_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/text.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

TEST(OpenTarget, WebAndMailAddressesAndWorkspaceDocumentsOnly) {
  TempDir dir;
  const std::string workspace = dir / "Sea";
  fs::create_directory(workspace);
  // The expected targets are built from the canonical workspace path, so a temp directory reached
  // through a symlink still yields matching strings.
  const std::string ws = fs::canonical(workspace).string();
  WriteFile(workspace + "/readme.txt", "Hello");
  WriteFile(workspace + "/Manual.PDF", "%PDF-1.4");
  WriteFile(workspace + "/run.desktop", "[Desktop Entry]\nExec=touch /tmp/x\n");
  WriteFile(workspace + "/entry.txt", "\n[Desktop Entry]\nExec=touch /tmp/x\n");
  WriteFile(workspace + "/tool.sh", "echo hi\n");
  WriteFile(workspace + "/script.txt", "#!/bin/sh\necho hi\n");
  WriteFile(workspace + "/prog.txt", "\x7F" "ELF\x02\x01\x01");
  WriteFile(workspace + "/page.html", "<p>");
  ::chmod((workspace + "/page.html").c_str(), 0755);
  WriteFile(dir / "outside.txt", "secret");
  // link.txt sits inside the workspace but resolves to outside.txt in the parent directory, and
  // the table expects it refused as not ours.
  fs::create_symlink(dir / "outside.txt", workspace + "/link.txt");

  const std::string notOpened = " was not opened: ";
  const std::string schemes =
      "only web addresses (http, https), mail addresses (mailto) and the screensaver's own documents are opened.";
  const std::string notOurs = "it is not a document of this screensaver.";
  const std::string neither = "it is neither a web address nor a document of this screensaver.";
  const std::string runnable = "it is not a document (programs, scripts and desktop entries are not opened).";
  const struct {
    std::string param, target, reason;
  } cases[] = {
      {"http://example.org/bob''s", "http://example.org/bob''s", ""},
      {" HTTPS://example.org ", "HTTPS://example.org", ""},
      {"mailto:bob@example.org", "mailto:bob@example.org", ""},
      {"www.example.org/about", "http://www.example.org/about", ""},
      {"readme.txt", ws + "/readme.txt", ""},
      {"README.TXT", ws + "/readme.txt", ""},
      {"docs\\Manual.pdf", "", neither},
      {"Manual.PDF", ws + "/Manual.PDF", ""},
      {ws + "/readme.txt", ws + "/readme.txt", ""},
      {"   ", "", ""},
      {"file:///etc/passwd", "", schemes},
      {"smb://server/share", "", schemes},
      {"vnd.example.handler:run", "", schemes},
      {"javascript:alert(1)", "", schemes},
      {"http:example.org", "", schemes},
      {"../outside.txt", "", notOurs},
      {"..\\..\\..\\..\\etc\\passwd", "", notOurs},
      {"/etc/passwd", "", notOurs},
      {"link.txt", "", notOurs},
      {"C:\\Windows\\notepad.exe", "", neither},
      {"missing.txt", "", neither},
      {"run.desktop", "", runnable},
      {"entry.txt", "", runnable},
      {"tool.sh", "", runnable},
      {"script.txt", "", runnable},
      {"prog.txt", "", runnable},
      {"page.html", "", runnable},
      {"http://example.org/\x01" "x", "", "it holds control characters."},
  };
  for (const auto& c : cases) {
    const OpenTarget open = CheckOpenTarget(c.param, workspace);
    EXPECT_EQ(open.target, c.target) << c.param;
    // An empty reason covers the accepted rows and also the blank "   " row, whose target and
    // refusal are both empty.
    if (c.reason.empty()) {
      EXPECT_EQ(open.refusal, "") << c.param;
    } else {
      // The quoted text is Trim(c.param), not the parameter as given, so surrounding spaces never
      // appear inside the quotes.
      EXPECT_EQ(open.refusal, "\"" + std::string(Trim(c.param)) + "\"" + notOpened + c.reason) << c.param;
    }
  }
  // Without a workspace no file is a document of the screensaver.
  EXPECT_EQ(CheckOpenTarget("readme.txt", "").refusal, "\"readme.txt\"" + notOpened + neither);
}

}  // namespace
}  // namespace kv
