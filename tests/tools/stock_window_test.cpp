// The generated configuration window: a form file the screensaver reads, in
// which every control that has an action is of a class that runs actions,
// laid out for the number of pictures and the project's names.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "tests/tools/tool_runner.h"

namespace kv::testing {
namespace {

namespace fs = std::filesystem;

// The classes whose clicks run the control's action.
const std::set<std::string> kActingClasses = {"TLabel", "TMyShape", "TPanel", "TMyBevel",
                                              "TImage", "TBitBtn",  "TMyButton"};

class StockWindowTest : public ::testing::Test {
 protected:
  // Packs a project of `pictures` entries with the stock window; returns
  // `forms info` of one of its windows.
  std::string FormsInfo(int pictures, const std::string& general, const std::string& form) {
    const std::string project = dir_ / ("p" + std::to_string(pictures));
    fs::create_directory(project);
    std::string ini = "[FileList]\n";
    for (int i = 0; i < pictures; ++i) {
      ini += "P" + std::to_string(i) + ".JPG=1\n";
      WriteFile(project + "/P" + std::to_string(i) + ".JPG", "x");
    }
    WriteFile(project + "/project.ini", ini + general);
    const std::string scr = dir_ / "Out.scr";
    const ToolRun pack = RunKvtool("pack " + Quote(project) + " -o " + Quote(scr) + " --stock-window", dir_.path());
    EXPECT_EQ(pack.code, 0) << pack.err;
    const ToolRun info = RunKvtool("forms info " + Quote(scr) + " --form " + form, dir_.path());
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.out.find("\"error\": null"), std::string::npos) << info.err;
    return info.out;
  }

  TempDir dir_;
};

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

TEST_F(StockWindowTest, EveryActionBelongsToAControlThatRunsIt) {
  const std::string general = "[General]\nProductName=Lakes\nPublisher=Ann\nWebsite=https://example.org\n";
  for (const char* form : {"MainWindow", "About"}) {
    const std::string info = FormsInfo(5, general, form);
    const std::string tree = info.substr(info.find("\"form\": {"));
    const std::string forms = info.substr(0, info.find("\"form\": {"));
    // The actions of this form are listed in its definition's entry.
    const size_t entry = forms.find(std::string("\"name\": \"") + form + "\"");
    ASSERT_NE(entry, std::string::npos);
    const std::string actions = forms.substr(entry, forms.find("]", entry) - entry);
    const std::vector<std::string> keys = Matches(actions, "\"key\": \"([^\"]+)\"");
    EXPECT_FALSE(keys.empty()) << form;
    for (const std::string& key : keys) {
      const std::vector<std::string> classes =
          Matches(tree, "\"name\": \"" + key + "\",\\s*\"class\": \"([^\"]+)\"");
      ASSERT_EQ(classes.size(), 1u) << form << ": no control " << key;
      EXPECT_TRUE(kActingClasses.count(classes[0])) << form << ": " << key << " is a " << classes[0];
    }
  }
}

TEST_F(StockWindowTest, GrowsWithThePicturesAndLeavesOutMissingNames) {
  const std::string few = FormsInfo(3, "", "MainWindow");
  const std::string many = FormsInfo(40, "", "MainWindow");
  const auto width = [](const std::string& info) {
    return std::stoi(Matches(info, "\"ClientWidth\": (\\d+)").at(0));
  };
  EXPECT_GT(width(many), width(few));
  // Without a publisher or web site, no line is left saying "by" nothing.
  for (const char* absent : {"lblWebsite", "lblSubtitle"}) {
    EXPECT_EQ(few.find(absent), std::string::npos) << absent;
  }
  const std::string named = FormsInfo(3, "[General]\nPublisher=Ann\nWebsite=https://example.org\n", "MainWindow");
  for (const char* present : {"lblWebsite", "lblSubtitle"}) {
    EXPECT_NE(named.find(present), std::string::npos) << present;
  }
  // A name such as "Sun & Sea" keeps its "&": labels take no accelerator.
  EXPECT_EQ(Matches(named, "\"ShowAccelChar\": (true)").size(), 0u);
  EXPECT_GE(Matches(named, "\"ShowAccelChar\": (false)").size(), 4u);
}

}  // namespace
}  // namespace kv::testing
