/*
 * Runs a configuration window built from a designed form. OpenDesignedWindow builds the window
 * from the session's form text, applies stored preferences to the project and makes the index map.
 * TfmKVConfigWindow then wires up the controls when the window is shown, keeps the selected
 * picture, runs the actions that controls name, and writes back the selection and the unchecked
 * pictures when the window closes. currentIndex_ is a position in this window's order, and
 * indexMap_ turns each such position into the author's position, which is what gets stored.
 * Questions, the show, documents and the wallpaper go through ConfigServices.
 */
#include "config/config_window.h"

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "config/form_classes.h"
#include "config/form_object.h"
#include "config/one_box_per_action.h"
#include "config/open_target.h"
#include "image/picture_loader.h"
#include "package/case_lookup.h"
#include "package/long_path.h"
#include "render/set_as_wallpaper.h"
#include "scene/project.h"

namespace kv {
namespace {

constexpr const char* kWallpaperQuestion =
    "You are about to set selected picture as a wallpaper.\r\nDo you want to proceed?";

// Whether a click on the control runs its action (a trait of its class).
bool RunsItsAction(const DesignedControl& control) {
  // A class name that FormClassOf does not know never runs an action.
  const std::optional<FormClass> cls = FormClassOf(control.ClassName());
  return cls && RunsActions(*cls);
}

// The file a project entry names: as written, else the same name in another
// letter case in its folder.
std::string ResolvePicture(const std::string& name) {
  // The error_code overload keeps exists from throwing; an error counts as not found.
  std::error_code error;
  if (std::filesystem::exists(name, error)) return name;
  const size_t slash = name.rfind('/');
  // For "pics/A.jpg" the folder searched is "pics/", and for "A.jpg" it is "./". When no file
  // matches, the name comes back unchanged, so a later load fails on the name as written.
  const std::string folder = slash == std::string::npos ? "./" : name.substr(0, slash + 1);
  return FindFileNoCase(folder, NamePart(name)).value_or(name);
}

// The picture the wallpaper is made of: a scene's background, or the
// decoded picture file. Throws kv::Error naming the file and the reason when
// it cannot be read.
Bitmap32 WallpaperPicture(const std::string& file) {
  const std::string path = ResolvePicture(file);
  const std::string name = NamePart(file);
  // The suffix is compared upper-cased, so "x.kvp" and "X.KVP" both count as scenes; a name
  // shorter than four characters counts as a picture.
  const bool scene = name.size() >= 4 && UpperCase(std::string_view(name).substr(name.size() - 4)) == ".KVP";
  if (!scene) {
    try {
      return LoadPicture(path);
    } catch (const Error& e) {
      throw Error("File: " + name + "\r\n" + e.what());
    }
  }
  TProject project;
  // A scene that loads but has an empty background also fails; when the loader gave no reason, a
  // generic one is used.
  if (!project.LoadFromFile(path) || project.Background.Empty()) {
    const std::string why = project.LastError().empty() ? "the scene has no picture" : project.LastError();
    throw Error("File: " + name + "\r\n" + why);
  }
  return std::move(project.Background);
}

// "Open URL": web and mail addresses and the workspace's documents go to the
// desktop; anything else is named in a box.
void OpenUrl(ConfigSession& session, const std::string& param) {
  // A refusal takes precedence over the target; when both are empty, nothing happens.
  const OpenTarget open = CheckOpenTarget(param, session.workspace);
  if (!open.refusal.empty()) {
    Messages().ShowError(open.refusal);
  } else if (!open.target.empty()) {
    session.services.OpenDocument(open.target);
  }
}

}  // namespace

TfmKVConfigWindow::TfmKVConfigWindow(ConfigSession& session, std::unique_ptr<DesignedWindow> window,
                                     TIndexMap indexMap)
    : session_(session), window_(std::move(window)), indexMap_(std::move(indexMap)) {
  // FormShow and FormClose run from the window's own show and close events.
  window_->SetOnShow([this] { FormShow(); });
  window_->SetOnClose([this] { FormClose(); });
}

int32_t TfmKVConfigWindow::PictureCount() const {
  return static_cast<int32_t>(session_.project.FileList.Names.size());
}

void TfmKVConfigWindow::FormShow() {
  const ProgramStart& start = session_.start;
  // When preferences do not apply, the stored unchecked list is not read and every grid item is
  // left unchecked.
  const bool apply = PreferencesApply(start.program, start.first_argument);
  currentIndex_ = 0;
  // "Index" holds the author's position of the picture; find it in this
  // window's order. Without one the window's first picture is selected.
  if (SelectedIndexStored(start))
    currentIndex_ = std::max(0, WindowPositionOf(indexMap_, ReadSelectedIndex(start)));
  const std::vector<std::string> unchecked =
      apply ? ReadUncheckedPictures(start) : std::vector<std::string>{};
  std::vector<std::string> files;
  // Names are resolved once, in project order, and every grid gets the same list.
  for (const std::string& name : session_.project.FileList.Names) files.push_back(ResolvePicture(name));

  // A grid's selection shows the picture in every preview already.
  previewsShown_ = false;
  for (DesignedControl* control : window_->Controls()) {
    const std::string className = control->ClassName();
    if (SameText(className, "TEdit")) control->MakeEditable();
    if (RunsItsAction(*control)) control->SetClickHandler([this, control] { RunAction(*control); });
    if (SameText(className, "TPageControl")) control->RepaintActivePage();
    if (ThumbnailGridView* grid = control->AsThumbnailGrid()) {
      grid->SetFiles(files);
      for (int32_t i = 0; i < PictureCount(); ++i) {
        // Unchecked pictures are stored as decimal author positions. If window position 2 maps to
        // author position 5, it is unchecked when "5" is listed.
        const std::string origin = std::to_string(indexMap_[static_cast<size_t>(i)]);
        const bool listed = std::find(unchecked.begin(), unchecked.end(), origin) != unchecked.end();
        grid->SetChecked(i, apply && !listed);
      }
      // The handler is set before SelectItem, so the initial selection also goes through
      // SelectPicture.
      grid->SetOnSelectItem([this](int32_t item) { SelectPicture(item); });
      grid->Repaint();
      if (PictureCount() > 0) grid->SelectItem(currentIndex_);
    }
    // Previews are filled from the first preview control only if nothing has shown them yet this
    // time.
    if (control->AsPreview() && !previewsShown_) ShowInPreviews();
    // Visibility comes from the lowest bit of Tag: Tag 3 is shown and Tag 2 is hidden. Tab sheets
    // keep their own visibility.
    if (!SameText(className, "TTabSheet")) control->SetVisible((control->Tag() & 1) != 0);
  }
}

void TfmKVConfigWindow::FormClose() {
  // The save runs only once, and RunAction ignores clicks once closed_ is set.
  if (closed_) return;
  closed_ = true;
  const ProgramStart& start = session_.start;
  // Both are written even when the first write fails; the same failure is
  // shown once.
  const OneBoxPerAction once;
  // The author's position is stored; with no pictures, 0 is stored.
  const int32_t origin = PictureCount() > 0 ? indexMap_[static_cast<size_t>(currentIndex_)] : 0;
  WriteSelectedIndex(origin, start);
  for (DesignedControl* control : window_->Controls()) {
    ThumbnailGridView* grid = control->AsThumbnailGrid();
    if (!grid) continue;
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < PictureCount(); ++i) {
      // Disabled items are not recorded even when unchecked. WriteUncheckedPictures is called once
      // for each grid.
      if (!grid->Checked(i) && grid->ItemEnabled(i)) positions.push_back(indexMap_[static_cast<size_t>(i)]);
    }
    WriteUncheckedPictures(positions, start);
  }
}

void TfmKVConfigWindow::SelectPicture(int32_t position) {
  // The position is clamped to the list. With 5 pictures, Next from 4 asks for 5 and stays at 4,
  // and Previous from 0 asks for -1 and becomes 0.
  if (position >= PictureCount()) position = PictureCount() - 1;
  if (position < 0) position = 0;
  currentIndex_ = position;
  ShowInPreviews();
}

void TfmKVConfigWindow::ShowInPreviews() {
  if (PictureCount() == 0) return;
  previewsShown_ = true;
  const std::string file =
      ResolvePicture(session_.project.FileList.Names[static_cast<size_t>(currentIndex_)]);
  for (DesignedControl* control : window_->Controls()) {
    PreviewView* preview = control->AsPreview();
    if (!preview) continue;
    try {
      preview->ShowFile(file);
    } catch (const Error& e) {
      Messages().ShowError(e.what());
      // The first failing preview stops the rest, so one box is shown per selection.
      return;
    }
  }
}

void TfmKVConfigWindow::RunAction(const DesignedControl& control) {
  if (closed_) return;
  // The form is matched to the window by name without regard to case; with no matching form, the
  // click does nothing.
  const TKVForm* form = nullptr;
  for (const auto& item : session_.forms.Items()) {
    if (SameText(item->Name, window_->Name())) {
      form = item.get();
      break;
    }
  }
  if (!form) return;
  const TAction* found = form->Actions.FindAction(control.Name());
  if (!found) return;
  // The action is copied so that placeholders are substituted without changing the stored list.
  TAction action = *found;
  action.Param1 = SubstitutePlaceholders(action.Param1, session_.project);
  action.Param2 = SubstitutePlaceholders(action.Param2, session_.project);
  action.Param3 = SubstitutePlaceholders(action.Param3, session_.project);

  switch (action.Kind) {
    case kActionOpenUrl:
      OpenUrl(session_, action.Param1);
      break;
    case kActionShowWindow:
      try {
        // Errors from a nested window are shown here instead of reaching the caller.
        ShowDesignedWindow(session_, action.Param1);
      } catch (const Error& e) {
        Messages().ShowError(e.what());
      }
      break;
    case kActionNextPicture:
      SelectPicture(currentIndex_ + 1);
      break;
    case kActionPreviousPicture:
      SelectPicture(currentIndex_ - 1);
      break;
    case kActionPreviewSelected:
      ShowSelectedPicture();
      break;
    case kActionOpenSetting:
      OpenSettings(session_.project, session_.start, session_.services);
      break;
    case kActionCloseWindow:
      window_->Close();
      break;
    case kActionSetWallpaper:
      SetSelectedAsWallpaper();
      break;
    // Kinds 7, 8 and any value above 9 do nothing.
    default:
      break;
  }
}

void TfmKVConfigWindow::ShowSelectedPicture() {
  if (PictureCount() == 0) return;
  const std::string& file = session_.project.FileList.Names[static_cast<size_t>(currentIndex_)];
  TKVCProject single = SinglePictureProject(session_.project, file);
  session_.services.RunShow(single);
}

void TfmKVConfigWindow::SetSelectedAsWallpaper() {
  // A No answer stops before any file is read.
  if (!session_.services.AskYesNo(kWallpaperQuestion)) return;
  if (PictureCount() == 0) return;
  try {
    const Bitmap32 picture =
        WallpaperPicture(session_.project.FileList.Names[static_cast<size_t>(currentIndex_)]);
    // The bitmap goes next to the program: a program at "/x/Bench.scr" gives "/x/Bench.scr.bmp".
    const std::string target = LongPath(session_.start.program) + ".bmp";
    DesktopWallpaper* desktop = session_.services.Desktop();
    if (!desktop) {
      // Without a desktop session the picture is only saved, and the box says so.
      SaveWallpaperBitmap(picture, target);
      Messages().Show("The picture was saved as " + target +
                      ". The desktop wallpaper was not changed: no desktop session whose wallpaper can be set "
                      "(GNOME, Cinnamon, KDE Plasma or Xfce) was found.");
      return;
    }
    const WallpaperResult result = SetAsWallpaper(picture, target, *desktop);
    // The reason from the result is appended to the message.
    if (!result.changed) {
      Messages().ShowError("The picture was saved as " + target + ". The wallpaper was not changed: " + result.reason);
    }
  } catch (const Error& e) {
    Messages().ShowError(e.what());
  }
}

void TfmKVConfigWindow::ShowModal() { window_->ShowModal(); }

std::unique_ptr<TfmKVConfigWindow> OpenDesignedWindow(ConfigSession& session, const std::string& formName) {
  // The name is trimmed, and an Error from finding the form, building its text or creating the
  // window is rethrown with the window's name.
  const std::string name(Trim(formName));
  std::unique_ptr<DesignedWindow> live;
  try {
    TKVForm form = session.forms.Find(name);
    const std::string text = SubstitutePlaceholders(BuildFormText(form), session.project);
    live = session.services.Windows().Create(ReadFormText(text));
  } catch (const Error& e) {
    throw Error("Cannot open the window \"" + name + "\": " + e.what());
  }

  // Applied preferences are copied into the session's project before the picture map is made, and
  // they remain there afterwards.
  const ReadPreferencesResult preferences = ReadPreferences(session.project, session.start);
  if (preferences.apply) CopyPreferencesToProject(preferences.values, session.project);
  TIndexMap map = PartitionPictures(session.project.FileList, session.origins);
  // The window is not shown here; the caller calls ShowModal.
  return std::make_unique<TfmKVConfigWindow>(session, std::move(live), std::move(map));
}

void ShowDesignedWindow(ConfigSession& session, const std::string& formName) {
  const ProgramStart& start = session.start;
  const std::string program = NamePart(start.program);
  // The title is set when the program name ends in ".SCR" (in any case) or the first argument is
  // "/C".
  const bool scr =
      program.size() >= 4 && UpperCase(std::string_view(program).substr(program.size() - 4)) == ".SCR";
  if (scr || start.first_argument == "/C")
    session.services.SetApplicationTitle(session.project.Setting.ProductName);
  // The window object is destroyed as soon as ShowModal returns.
  OpenDesignedWindow(session, formName)->ShowModal();
}

// Returns false only when the main window cannot be opened, after showing why.
bool OpenConfiguration(ConfigSession& session) {
  try {
    ShowDesignedWindow(session, "MainWindow");
  } catch (const Error& e) {
    Messages().ShowError(e.what());
    return false;
  }
  return true;
}

// The one-picture project has its single entry flagged "TRUE" and copies stretch, proportional and
// speed from the current project, with sound on and music off; every other setting keeps its
// default.
TKVCProject SinglePictureProject(const TKVCProject& current, const std::string& file) {
  TKVCProject single;
  single.FileList.Names = {file};
  single.FileList.Flags = {"TRUE"};
  single.Setting.Stretch = current.Setting.Stretch;
  single.Setting.Proportional = current.Setting.Proportional;
  single.Setting.Speed = current.Setting.Speed;
  single.Setting.Sound = true;
  single.Setting.Music = false;
  return single;
}

// Nothing is written on Cancel, when the dialog's OK was disabled, or when SettingsFromDialog
// yields no values.
void OpenSettings(const TKVCProject& project, const ProgramStart& start, ConfigServices& services) {
  SettingsDialogState state = FillSettingsDialog(ReadPreferences(project, start));
  if (!services.RunSettingsDialog(state) || !state.okEnabled) return;
  if (const std::optional<UserPreferences> values = SettingsFromDialog(state))
    WritePreferences(*values, start);
}

}  // namespace kv
