/*
 * Tests DesktopWallpaperSetter through ScriptedRunner, which records every command line and
 * answers from scripted replies instead of running anything. The tests check which tool is chosen
 * from the desktop name, the exact command sequence for GNOME, KDE and XFCE, the fallback from the
 * KDE tool to qdbus, and the reason text for each refusal or failure. Apply must run nothing for
 * an unknown desktop or a relative path. FileUri's percent-encoding is checked directly.
 */
#include "platform/desktop/desktop_wallpaper_setter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Joins the arguments with single spaces and no quoting, so replies are keyed by this text and an
// argument containing spaces reads like several arguments.
std::string Join(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& a : argv) text += (text.empty() ? "" : " ") + a;
  return text;
}

// Answers a command by its whole text, else by its program, else with
// `unknownStatus`; logs every call.
class ScriptedRunner : public CommandRunner {
 public:
  struct Reply {
    int status = 0;
    std::string output;
  };
  // Output is cleared first, so an unscripted command yields empty output. The lookup tries the
  // whole command text, then the program name argv[0], then falls back to unknownStatus.
  int Run(const std::vector<std::string>& argv, std::string& output) override {
    const std::string call = Join(argv);
    calls.push_back(call);
    output.clear();
    if (const auto found = replies.find(call); found != replies.end()) {
      output = found->second.output;
      return found->second.status;
    }
    if (const auto found = programs.find(argv[0]); found != programs.end()) return found->second;
    return unknownStatus;
  }
  // The exact command text mapped to the status and output returned for it.
  std::map<std::string, Reply> replies;
  // The program name mapped to the status returned for any of its calls that have no exact reply.
  std::map<std::string, int> programs;
  int unknownStatus = 0;
  // Every call in order, as joined text.
  std::vector<std::string> calls;
};

TEST(FileUri, EncodesReservedBytes) {
  // A space becomes %20 and the percent sign becomes %25. Each é is encoded as its two UTF-8
  // bytes.
  EXPECT_EQ(FileUri("/home/me/My Pictures/100%_été.bmp"),
            "file:///home/me/My%20Pictures/100%25_%C3%A9t%C3%A9.bmp");
  // Unreserved characters and slashes stay as they are.
  EXPECT_EQ(FileUri("/a-b_c.d~"), "file:///a-b_c.d~");
}

// Desktop names are colon-separated lists. "ubuntu:GNOME" and "Budgie:GNOME" pick GNOME, and
// "LXQt:XFCE" picks XFCE through its later entry. Matching ignores case ("xfce"). Only the first
// command run is checked.
TEST(DesktopWallpaperSetter, PicksTheToolByDesktopName) {
  const std::pair<const char*, const char*> cases[] = {
      {"ubuntu:GNOME", "gsettings set org.gnome.desktop.background picture-uri file:///w.bmp"},
      {"Budgie:GNOME", "gsettings set org.gnome.desktop.background picture-uri file:///w.bmp"},
      {"X-Cinnamon", "gsettings set org.cinnamon.desktop.background picture-uri file:///w.bmp"},
      {"KDE", "plasma-apply-wallpaperimage /w.bmp"},
      {"xfce", "xfconf-query -c xfce4-desktop -l"},
      {"LXQt:XFCE", "xfconf-query -c xfce4-desktop -l"},
  };
  for (const auto& [desktop, first] : cases) {
    ScriptedRunner runner;
    // XFCE needs a listing with a last-image property to succeed (see the empty case at the end).
    // The other desktops never run this command.
    runner.replies["xfconf-query -c xfce4-desktop -l"] = {
        0, "/backdrop/screen0/monitor0/workspace0/last-image\n"};
    std::string reason;
    EXPECT_TRUE(DesktopWallpaperSetter(runner, desktop).Apply("/w.bmp", reason)) << desktop << ": " << reason;
    ASSERT_FALSE(runner.calls.empty()) << desktop;
    EXPECT_EQ(runner.calls.front(), first) << desktop;
  }
}

// An empty name and "LXQt" alone are refused before any command runs. A relative path is also
// refused, even on a supported desktop.
TEST(DesktopWallpaperSetter, UnknownDesktopsAndRelativePathsRunNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "XDG_CURRENT_DESKTOP is not set"},
      {"LXQt", "The desktop \"LXQt\" is not supported"},
  };
  for (const auto& [desktop, because] : cases) {
    ScriptedRunner runner;
    std::string reason;
    EXPECT_FALSE(DesktopWallpaperSetter(runner, desktop).Apply("/w.bmp", reason));
    EXPECT_THAT(reason, HasSubstr(because));
    EXPECT_THAT(runner.calls, IsEmpty());
  }
  ScriptedRunner runner;
  std::string reason;
  EXPECT_FALSE(DesktopWallpaperSetter(runner, "GNOME").Apply("pics/w.bmp", reason));
  EXPECT_THAT(reason, HasSubstr("absolute file path"));
  EXPECT_THAT(runner.calls, IsEmpty());
}

// GNOME sets both the light and dark picture URIs, then reads picture-options. Only 'wallpaper'
// (tiled) is rewritten to centered, while 'zoom' is left alone. The quotes and newline are read as
// gsettings prints them.
TEST(DesktopWallpaperSetter, GnomeSetsBothStylesAndTurnsTiledIntoCentred) {
  for (const char* options : {"'wallpaper'\n", "'zoom'\n"}) {
    ScriptedRunner runner;
    runner.replies["gsettings get org.gnome.desktop.background picture-options"] = {0, options};
    std::string reason;
    ASSERT_TRUE(DesktopWallpaperSetter(runner, "GNOME").Apply("/p/a b.bmp", reason)) << reason;
    std::vector<std::string> expected = {
        "gsettings set org.gnome.desktop.background picture-uri file:///p/a%20b.bmp",
        "gsettings set org.gnome.desktop.background picture-uri-dark file:///p/a%20b.bmp",
        "gsettings get org.gnome.desktop.background picture-options"};
    if (std::string(options) == "'wallpaper'\n") {
      expected.push_back("gsettings set org.gnome.desktop.background picture-options centered");
    }
    EXPECT_EQ(runner.calls, expected);
  }
}

// unknownStatus answers every command. 127 means not installed, another non-zero status gives
// "failed (exit status N)", and -1 gives "did not finish". For KDE, 127 also makes both qdbus
// names missing, which the message mentions.
TEST(DesktopWallpaperSetter, FailuresOfTheToolsAreReported) {
  struct Case {
    const char* desktop;
    int status;
    const char* because;
  } cases[] = {
      {"GNOME", 127, "gsettings is not installed; the wallpaper was not changed"},
      {"GNOME", 1, "gsettings failed (exit status 1); the wallpaper was not changed"},
      {"GNOME", -1, "gsettings did not finish; the wallpaper was not changed"},
      {"KDE", 127,
       "plasma-apply-wallpaperimage is not installed and no qdbus was found; the wallpaper was not changed"},
      {"XFCE", 127, "xfconf-query is not installed; the wallpaper was not changed"},
  };
  for (const Case& c : cases) {
    ScriptedRunner runner;
    runner.unknownStatus = c.status;
    std::string reason;
    EXPECT_FALSE(DesktopWallpaperSetter(runner, c.desktop).Apply("/w.bmp", reason)) << c.desktop;
    EXPECT_EQ(reason, c.because) << c.desktop;
  }
}

// The KDE tool exits with 1, so the setter falls back. qdbus is missing (127), so qdbus6 is tried
// and succeeds, which makes three calls. The quotes in the path appear as %22 inside the script's
// URI string.
TEST(DesktopWallpaperSetter, KdeFallsBackToThePlasmaScriptThroughQdbus) {
  const std::string path = "/p/say \"hi\".bmp";
  ScriptedRunner runner;
  runner.programs = {{"plasma-apply-wallpaperimage", 1}, {"qdbus", 127}, {"qdbus6", 0}};
  std::string reason;
  ASSERT_TRUE(DesktopWallpaperSetter(runner, "KDE").Apply(path, reason)) << reason;
  ASSERT_EQ(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls[0], "plasma-apply-wallpaperimage " + path);
  EXPECT_THAT(runner.calls[2],
              HasSubstr("qdbus6 org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript "));
  EXPECT_THAT(runner.calls[2], HasSubstr("d.writeConfig(\"Image\", \"file:///p/say%20%22hi%22.bmp\")"));

  // A qdbus that runs but fails stops the search.
  ScriptedRunner refusing;
  // The KDE tool is missing, but qdbus runs and exits with 2. Apply fails at once, and qdbus6 is
  // never tried.
  refusing.programs = {{"plasma-apply-wallpaperimage", 127}, {"qdbus", 2}};
  EXPECT_FALSE(DesktopWallpaperSetter(refusing, "KDE").Apply(path, reason));
  EXPECT_EQ(reason, "qdbus failed (exit status 2); the wallpaper was not changed");
  EXPECT_EQ(refusing.calls.size(), 2u);
}

// The listing holds two last-image properties, one image-style and an unrelated key. For each
// last-image the setter sets the picture and then reads image-style from the same folder, even
// when that property is not listed. Style 2 is set to 1, the tiled-to-centred turn named in the
// test, and style 5 is kept.
TEST(DesktopWallpaperSetter, XfceSetsEveryMonitorAndTurnsTiledIntoCentred) {
  ScriptedRunner runner;
  const std::string m0 = "/backdrop/screen0/monitor0/workspace0";
  const std::string m1 = "/backdrop/screen0/monitorHDMI-1/workspace0";
  runner.replies["xfconf-query -c xfce4-desktop -l"] = {
      0,
      m0 + "/last-image\n" + m0 + "/image-style\n" + m1 + "/last-image\n/backdrop/single-workspace-mode\n"};
  runner.replies["xfconf-query -c xfce4-desktop -p " + m0 + "/image-style"] = {0, "2\n"};
  runner.replies["xfconf-query -c xfce4-desktop -p " + m1 + "/image-style"] = {0, "5\n"};
  std::string reason;
  ASSERT_TRUE(DesktopWallpaperSetter(runner, "XFCE").Apply("/w.bmp", reason)) << reason;
  EXPECT_THAT(runner.calls, ElementsAre("xfconf-query -c xfce4-desktop -l",
                                        "xfconf-query -c xfce4-desktop -p " + m0 + "/last-image -s /w.bmp",
                                        "xfconf-query -c xfce4-desktop -p " + m0 + "/image-style",
                                        "xfconf-query -c xfce4-desktop -p " + m0 + "/image-style -s 1",
                                        "xfconf-query -c xfce4-desktop -p " + m1 + "/last-image -s /w.bmp",
                                        "xfconf-query -c xfce4-desktop -p " + m1 + "/image-style"));

  // A listing without any last-image property fails and names that property.
  ScriptedRunner empty;
  empty.replies["xfconf-query -c xfce4-desktop -l"] = {0, "/backdrop/single-workspace-mode\n"};
  EXPECT_FALSE(DesktopWallpaperSetter(empty, "XFCE").Apply("/w.bmp", reason));
  EXPECT_THAT(reason, HasSubstr("no last-image property"));
}

}  // namespace
}  // namespace kv
