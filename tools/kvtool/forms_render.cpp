// kvtool forms render: a designed window drawn as the configuration window
// opens it, without a screen.
#include "tools/kvtool/forms_render.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <memory>
#include <optional>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "config/controls/window_frame_rules.h"
#include "config/form_object.h"
#include "config/kv_forms.h"
#include "package/payload.h"
#include "platform/forms/designed_form_window.h"
#include "platform/forms/qt_designed_window_factory.h"
#include "project/kvc_project.h"
#include "project/preferences.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/scratch_folder.h"

namespace kv::tool {
namespace {

struct RenderOptions {
  std::string path;
  std::string form;
  std::string output;
  int32_t index = 0;
};

RenderOptions ParseOptions(const std::vector<std::string>& args) {
  RenderOptions options;
  bool has_form = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
      return args[++i];
    };
    if (arg == "--form") {
      options.form = value();
      has_form = true;
    } else if (arg == "-o") {
      options.output = value();
    } else if (arg == "--index") {
      const auto index = ParseInt32(value());
      if (!index) throw UsageError{"--index needs an integer"};
      options.index = *index;
    } else if (!arg.empty() && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else if (options.path.empty()) {
      options.path = arg;
    } else {
      throw UsageError{"unexpected argument " + arg};
    }
  }
  if (options.path.empty()) throw UsageError{"PATH is required"};
  if (!has_form) throw UsageError{"--form NAME is required"};
  if (options.output.empty()) throw UsageError{"-o OUT.png is required"};
  return options;
}

// The project's pictures as the window lists them: flagged "TRUE" first,
// then "FALSE", each with its position in the project's own list.
struct WindowList {
  std::vector<std::string> files;
  std::vector<int32_t> projectPositions;
};

WindowList PartitionPictures(const TKVCProject& project) {
  WindowList list;
  const auto& names = project.FileList.Names;
  for (const bool wanted : {true, false}) {
    for (size_t i = 0; i < names.size(); ++i) {
      const bool flagged = i < project.FileList.Flags.size() && project.FileList.Flags[i] == "TRUE";
      if (flagged != wanted) continue;
      list.files.push_back(names[i]);
      list.projectPositions.push_back(static_cast<int32_t>(i));
    }
  }
  return list;
}

// Shows, checks and selects as the window does when it opens.
void PrepareAsOpened(DesignedWindow& window, const WindowList& list, const std::vector<std::string>& unchecked,
                     bool preferences_apply, int32_t index) {
  const auto count = static_cast<int32_t>(list.files.size());
  index = std::max(0, std::min(index, count - 1));
  for (DesignedControl* control : window.Controls()) {
    if (ThumbnailGridView* grid = control->AsThumbnailGrid()) {
      grid->SetFiles(list.files);
      for (int32_t i = 0; i < count; ++i) {
        const std::string key = std::to_string(list.projectPositions[static_cast<size_t>(i)]);
        const bool unchecked_here = std::find(unchecked.begin(), unchecked.end(), key) != unchecked.end();
        grid->SetChecked(i, preferences_apply && !unchecked_here);
      }
      grid->Repaint();
      grid->SelectItem(index);
    }
    if (PreviewView* preview = control->AsPreview(); preview && count > 0) {
      try {
        preview->ShowFile(list.files[static_cast<size_t>(index)]);
      } catch (const Error& e) {
        Messages().ShowError(e.what());
      }
    }
    control->MakeEditable();
    control->RepaintActivePage();
    if (control->ClassName() != "TTabSheet") control->SetVisible((control->Tag() & 1) != 0);
  }
}

void Render(const RenderOptions& options) {
  // The media stay in the scratch folder while the window shows them.
  std::unique_ptr<ScratchFolder> scratch;
  TKVCProject project;
  std::string form_file = options.path;
  const bool screensaver = HasPayload(options.path);
  if (screensaver) {
    scratch = std::make_unique<ScratchFolder>("forms-render");
    ExtractPayload(options.path, scratch->path());
    project.LoadFromPack(scratch->path() + kSettingsPackName);
    for (auto& name : project.FileList.Names) name = scratch->path() + NamePart(name);
    form_file = scratch->path() + kFormFileName;
  }
  TKVForms forms;
  forms.LoadFromFile(form_file);
  TKVForm form = forms.Find(Utf8ToCp1252(options.form));
  std::string text = BuildFormText(form);
  if (screensaver) text = SubstitutePlaceholders(text, project);
  const FormObject tree = ReadFormText(text);

  QtDesignedWindowFactory factory;
  std::unique_ptr<DesignedWindow> window = factory.Create(tree);
  window->ApplyFrame(ResolveWindowFrame({window->NoFrame(), window->Sizeable(), window->ShowButtons(),
                                         window->MaximizeButton(), window->MinimizeButton(),
                                         window->MaximizeOnShow()}));
  const ProgramStart start{options.path, "/C"};
  const bool apply = screensaver && PreferencesApply(options.path, "/C");
  PrepareAsOpened(*window, PartitionPictures(project), apply ? ReadUncheckedPictures(start) : std::vector<std::string>{},
                  apply, options.index);

  QDialog& dialog = static_cast<QtDesignedWindow&>(*window).Dialog();
  dialog.show();
  QApplication::processEvents();
  const QImage image = dialog.grab().toImage();
  dialog.hide();
  if (!image.save(QString::fromStdString(options.output), "PNG")) {
    throw Error("kvtool forms render: cannot write " + options.output);
  }
}

}  // namespace

int RunFormsRender(const std::vector<std::string>& args) {
  const RenderOptions options = ParseOptions(args);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kvtool";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  Render(options);
  return 0;
}

KV_TOOL_COMMAND("forms render", "forms render PATH --form NAME -o OUT.png [--index N]",
                "a designed window as it opens, rendered offscreen to PNG (--index: the selected picture)",
                RunFormsRender);

}  // namespace kv::tool
