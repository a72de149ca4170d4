/*
 * Reads and writes the program's ini file of user settings and moves its "Setting" and "Files"
 * values between that file and the project. The configuration-window operations get the path from
 * ApplyingPath, which is empty unless the program name ends in ".SCR" or the first argument is
 * "/C"; reads then return defaults or the project's values, and writes succeed without touching
 * the disk. Every read goes through Load, which turns a read failure into an empty ini plus a
 * message. Every write goes through Update, which loads the file, edits it in memory and writes
 * the whole text back. ApplyPreferencesToProject is the show's path: it uses the file whenever it
 * exists and reports problems on stderr.
 */
#include "project/preferences.h"

#include <cstdlib>
#include <set>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/message_box.h"
#include "base/speed_scale.h"
#include "base/text.h"
#include "base/user_file.h"
#include "package/long_path.h"

namespace kv {
namespace {

constexpr const char* kSetting = "Setting";
constexpr const char* kFiles = "Files";
// Far more than nine values and a list of unchecked pictures ever take.
constexpr size_t kMaxPreferencesBytes = 1 << 20;
// A new file's mode before the umask: it holds only what the user chose.
constexpr mode_t kNewFileMode = 0644;

// Guards every use of SpeedScale[]: an index from the file or from the window is used only when it
// lies inside the table, otherwise the current speed stays.
bool ValidSpeedIndex(int32_t index) { return index >= 0 && index < static_cast<int32_t>(SpeedScale.size()); }

// The index of the SpeedScale value nearest to the percentage (the lower on a tie).
int32_t NearestSpeedIndex(int32_t percent) {
  int32_t best = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(SpeedScale.size()); ++i) {
    // Only a strictly smaller distance replaces best, so a tie keeps the lower index; int64_t
    // keeps the difference from overflowing for extreme percentages such as INT32_MIN.
    if (std::abs(int64_t{SpeedScale[i]} - percent) < std::abs(int64_t{SpeedScale[best]} - percent)) best = i;
  }
  return best;
}

// The preferences file as read: an empty ini (Exists() false) when there is
// none, or when it could not be read (`problem` then says why).
struct PreferencesFile {
  IniFile ini;
  std::string problem;
};

PreferencesFile Load(const std::string& path) {
  PreferencesFile file;
  try {
    // A missing file gives no value and leaves the default ini, whose Exists() is false; only
    // kv::Error is caught, so any other exception passes through.
    if (const std::optional<std::string> text = ReadUserFile(path, kMaxPreferencesBytes))
      file.ini = IniFile::FromText(*text);
  } catch (const Error& e) {
    file.problem = e.what();
  }
  return file;
}

// The configuration window reads the file several times; what is wrong with
// it is shown once.
IniFile LoadForTheWindow(const std::string& path) {
  PreferencesFile file = Load(path);
  // The set lives for the whole process and holds message texts, so the same problem is shown
  // once, while a different problem text is shown again.
  static std::set<std::string> shown;
  if (!file.problem.empty() && shown.insert(file.problem).second)
    Messages().ShowError(file.problem + "\r\nThe saved settings are not used.");
  return std::move(file.ini);
}

// Reads the file, lets `edit` change it and writes it back. A file that could
// not be read is never replaced. "Unable to write to <path>" and the reason
// are shown when it fails.
template <typename Edit>
bool Update(const std::string& path, Edit edit) {
  PreferencesFile file = Load(path);
  std::string problem = file.problem;
  // The edit is applied only to a file that loaded cleanly; otherwise writing would replace the
  // unreadable file with one holding just the edited keys.
  if (problem.empty()) {
    edit(file.ini);
    try {
      // The whole ini text is written, so keys and sections that the edit did not touch are kept.
      WriteUserFileAtomic(path, file.ini.Text(), kNewFileMode);
      return true;
    } catch (const Error& e) {
      problem = e.what();
    }
  }
  // Both a failed load and a failed write end here, each with its own reason on the second line.
  Messages().Show("Unable to write to " + path + "\r\n" + problem);
  return false;
}

// The preferences file when the configuration window may use it.
std::string ApplyingPath(const ProgramStart& start) {
  // Empty also when PreferencesPath is empty because the program file does not exist, so callers
  // test one condition.
  if (!PreferencesApply(start.program, start.first_argument)) return {};
  return PreferencesPath(start.program);
}

}  // namespace

std::string PreferencesPath(const std::string& program) {
  const std::string path = LongPath(program);
  if (path.empty()) return {};
  // When there is no '/', rfind returns npos and npos + 1 wraps around to 0.
  const size_t name_start = path.rfind('/') + 1;  // 0 when there is no "/"
  // The name needs at least two characters so that the search, which starts before the final
  // character, stays meaningful; a dot left of name_start lies in a folder name and is ignored, so
  // "/d/v.1/saver" gives "/d/v.1/saver.ini".
  if (path.size() - name_start >= 2) {
    const size_t dot = path.rfind('.', path.size() - 2);
    if (dot != std::string::npos && dot >= name_start) return path.substr(0, dot) + ".ini";
  }
  return path + ".ini";
}

bool PreferencesApply(const std::string& program, const std::string& first_argument) {
  const std::string name = NamePart(program);
  // Compares the last four characters of the name part without regard to case.
  const bool scr = name.size() >= 4 && SameText(std::string_view(name).substr(name.size() - 4), ".SCR");
  return scr || SameText(first_argument, "/C");
}

ReadPreferencesResult ReadPreferences(const TKVCProject& project, const ProgramStart& start) {
  const TKVCSetting& s = project.Setting;
  ReadPreferencesResult result;
  UserPreferences& v = result.values;
  // Encodes the two flags as one value: no Stretch gives 0, Stretch with Proportional gives 2,
  // Stretch alone gives 1.
  v.ImageSize = !s.Stretch ? 0 : s.Proportional ? 2 : 1;
  v.ImageMode = s.ShowImageMode;
  const int32_t speed = SpeedScaleIndex(s.Speed);
  // The project stores a percentage; a negative result means it is not in SpeedScale, and the
  // value then snaps to the nearest entry.
  v.Speed = speed >= 0 ? speed : NearestSpeedIndex(s.Speed);
  v.Sound = s.Sound;
  v.Music = s.Music;
  v.Transition = s.Transition;
  v.Duration = s.Duration;
  v.DirectX = s.DirectX;
  v.DirectXQuality = s.DirectXQuality;

  result.apply = PreferencesApply(start.program, start.first_argument);
  if (!result.apply) return result;
  const IniFile ini = LoadForTheWindow(PreferencesPath(start.program));
  if (!ini.Exists()) return result;
  v.ImageSize = ini.ReadInteger(kSetting, "ImageSize", v.ImageSize);
  v.ImageMode = ini.ReadInteger(kSetting, "ImageMode", v.ImageMode);
  const int32_t file_speed = ini.ReadInteger(kSetting, "Speed", v.Speed);
  // A speed index from the file that lies outside SpeedScale keeps the index derived from the
  // project.
  if (ValidSpeedIndex(file_speed)) v.Speed = file_speed;
  v.Sound = ini.ReadBool(kSetting, "Sound", v.Sound);
  v.Music = ini.ReadBool(kSetting, "Music", v.Music);
  v.Transition = ini.ReadBool(kSetting, "Transition", v.Transition);
  v.Duration = ini.ReadInteger(kSetting, "Duration", v.Duration);
  v.DirectX = ini.ReadBool(kSetting, "DirectX", v.DirectX);
  v.DirectXQuality = ini.ReadInteger(kSetting, "DirectXQuality", v.DirectXQuality);
  return result;
}

void CopyPreferencesToProject(const UserPreferences& values, TKVCProject& project) {
  TKVCSetting& s = project.Setting;
  s.ShowImageMode = values.ImageMode;
  s.Duration = values.Duration;
  s.Sound = values.Sound;
  s.Music = values.Music;
  s.Transition = values.Transition;
  if (ValidSpeedIndex(values.Speed)) s.Speed = SpeedScale[static_cast<size_t>(values.Speed)];
  // Any value above 0 stretches; only 2 also keeps proportions.
  s.Stretch = values.ImageSize > 0;
  s.Proportional = values.ImageSize == 2;
}

bool WritePreferences(const UserPreferences& values, const ProgramStart& start) {
  const std::string path = ApplyingPath(start);
  if (path.empty()) return true;
  // Speed is written as an index into SpeedScale, the form ReadPreferences reads back.
  return Update(path, [&](IniFile& ini) {
    ini.WriteInteger(kSetting, "ImageSize", values.ImageSize);
    ini.WriteInteger(kSetting, "ImageMode", values.ImageMode);
    ini.WriteInteger(kSetting, "Speed", values.Speed);
    ini.WriteBool(kSetting, "Sound", values.Sound);
    ini.WriteBool(kSetting, "Music", values.Music);
    ini.WriteBool(kSetting, "Transition", values.Transition);
    ini.WriteInteger(kSetting, "Duration", values.Duration);
    ini.WriteBool(kSetting, "DirectX", values.DirectX);
    ini.WriteInteger(kSetting, "DirectXQuality", values.DirectXQuality);
  });
}

int32_t ReadSelectedIndex(const ProgramStart& start) {
  const std::string path = ApplyingPath(start);
  if (path.empty()) return 0;
  // A missing key also gives 0; SelectedIndexStored tells the two cases apart.
  return LoadForTheWindow(path).ReadInteger(kSetting, "Index", 0);
}

bool SelectedIndexStored(const ProgramStart& start) {
  const std::string path = ApplyingPath(start);
  return !path.empty() && LoadForTheWindow(path).Value(kSetting, "Index").has_value();
}

bool WriteSelectedIndex(int32_t index, const ProgramStart& start) {
  const std::string path = ApplyingPath(start);
  if (path.empty()) return true;
  return Update(path, [&](IniFile& ini) { ini.WriteInteger(kSetting, "Index", index); });
}

std::vector<std::string> ReadUncheckedPictures(const ProgramStart& start) {
  const std::string path = ApplyingPath(start);
  if (path.empty()) return {};
  return LoadForTheWindow(path).ReadSection(kFiles);
}

bool WriteUncheckedPictures(const std::vector<int32_t>& positions, const ProgramStart& start) {
  const std::string path = ApplyingPath(start);
  if (path.empty()) return true;
  return Update(path, [&](IniFile& ini) {
    // The section is emptied first so that positions checked again since the last write disappear;
    // each unchecked position becomes a key with an empty value.
    ini.EraseSection(kFiles);
    for (const int32_t position : positions) ini.WriteString(kFiles, std::to_string(position), "");
  });
}

void ApplyPreferencesToProject(TKVCProject& project, const std::string& program) {
  const std::string path = PreferencesPath(program);
  if (path.empty()) return;
  const PreferencesFile file = Load(path);
  // After a failed read the ini is empty, so the next check returns and the project keeps its
  // settings.
  if (!file.problem.empty()) WriteToStderr(file.problem + " The saved settings are not used.");
  const IniFile& ini = file.ini;
  if (!ini.Exists()) return;
  TKVCSetting& s = project.Setting;
  // -1 marks "absent" for ImageSize and Speed: an absent ImageSize leaves Stretch and Proportional
  // unchanged, and an absent Speed fails ValidSpeedIndex.
  const int32_t image_size = ini.ReadInteger(kSetting, "ImageSize", -1);
  const int32_t image_mode = ini.ReadInteger(kSetting, "ImageMode", s.ShowImageMode);
  const int32_t speed = ini.ReadInteger(kSetting, "Speed", -1);
  const bool sound = ini.ReadBool(kSetting, "Sound", s.Sound);
  const bool music = ini.ReadBool(kSetting, "Music", s.Music);
  const bool transition = ini.ReadBool(kSetting, "Transition", s.Transition);
  const int32_t duration = ini.ReadInteger(kSetting, "Duration", s.Duration);
  int32_t index = ini.ReadInteger(kSetting, "Index", 0);
  // DirectX and its quality fall back to fixed values, not to the project's values.
  const bool direct_x = ini.ReadBool(kSetting, "DirectX", true);
  const int32_t quality = ini.ReadInteger(kSetting, "DirectXQuality", 1);
  const std::vector<std::string> unchecked = ini.ReadSection(kFiles);

  auto& flags = project.FileList.Flags;
  const auto count = static_cast<int32_t>(flags.size());
  // An out-of-range selection falls back to entry 0; with an empty list the check below then fails
  // because 0 is not below 0.
  if (index < 0 || index >= count) index = 0;
  // Mode 3 keeps only the selected entry, and only when it is already "TRUE": flags
  // TRUE,TRUE,FALSE with index 1 become FALSE,TRUE,FALSE.
  if (image_mode == 3 && index < count && flags[static_cast<size_t>(index)] == "TRUE") {
    for (int32_t i = 0; i < count; ++i) flags[static_cast<size_t>(i)] = i == index ? "TRUE" : "FALSE";
  } else if (image_mode == 2) {
    for (const auto& key : unchecked) {
      // Keys that are not numbers, or that lie outside the list, are skipped.
      const auto position = ParseInt32(key);
      if (position && *position >= 0 && *position < count) flags[static_cast<size_t>(*position)] = "FALSE";
    }
  }

  s.ShowImageMode = image_mode;
  s.Duration = duration;
  s.Sound = sound;
  s.Music = music;
  s.Transition = transition;
  s.DirectX = direct_x;
  s.DirectXQuality = quality;
  // Monitors is read only here; the configuration window neither reads nor writes it.
  s.Monitors = ini.ReadInteger(kSetting, "Monitors", s.Monitors);
  if (ValidSpeedIndex(speed)) s.Speed = SpeedScale[static_cast<size_t>(speed)];
  if (image_size != -1) {
    s.Stretch = image_size > 0;
    s.Proportional = image_size == 2;
  }
}

}  // namespace kv
