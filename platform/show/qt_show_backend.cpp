/*
 * Builds the show's platform pieces around one InputRouter: the event pump, the SDL audio, sound
 * and music devices, and the disk files. A foreign window gets its screen at construction, with
 * user input not forwarded; the desktop screen is made on the first Screen call from the setting's
 * title and monitor mode, and an FPS overlay wraps it when asked. The destructor tears the pieces
 * down in a fixed order. RunOn wraps one show run with termination-signal handling and message
 * boxes and turns a kv::Error into exit code 1.
 */
#include "platform/show/qt_show_backend.h"

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "platform/audio/sdl_audio.h"
#include "platform/audio/sdl_music_device.h"
#include "platform/audio/sdl_sound_device.h"
#include "platform/qt_message_box.h"
#include "platform/show/desktop_screen.h"
#include "platform/show/input_router.h"
#include "platform/show/qt_event_pump.h"
#include "platform/show/x11_window_screen.h"
#include "platform/termination_signals.h"
#include "saver/disk_files.h"
#include "saver/fps_overlay_screen.h"
#include "saver/run_show.h"

namespace kv {

QtShowBackend::QtShowBackend(Target target, unsigned long windowId, const std::string& workspaceFolder,
                             const std::string& programPath, bool grabInput, const TKVCSetting* setting, bool fps)
    : router_(std::make_unique<InputRouter>()), grabInput_(grabInput), setting_(setting), fps_(fps) {
  // The desktop's windows appear when the show first asks for its screen
  // (a project without files shows its message and no window); a host
  // window is checked at once.
  if (target == Target::kForeignWindow) {
    router_->SetForwardUserInput(false);
    screen_ = std::make_unique<X11WindowScreen>(windowId, *router_);
  }
  pump_ = std::make_unique<QtEventPump>(*router_);
  audio_ = std::make_unique<SdlAudio>();
  sound_ = std::make_unique<SdlSoundDevice>(*audio_);
  // The music callback goes through the router, so a notification outside a pump waits for the
  // next one.
  music_ = std::make_unique<SdlMusicDevice>(*audio_, [router = router_.get()] { router->MusicNotify(); });
  files_ = std::make_unique<DiskFiles>(workspaceFolder, programPath);
}

QtShowBackend::~QtShowBackend() {
  // The devices go before the audio they were built on, and the overlay before the screen it
  // wraps.
  music_.reset();
  sound_.reset();
  audio_.reset();
  pump_.reset();
  overlay_.reset();
  screen_.reset();
}

ShowScreen& QtShowBackend::Screen() {
  if (!screen_) {
    DesktopScreen::Options options;
    options.grabInput = grabInput_;
    if (setting_ != nullptr) {
      // The product name is converted from CP1252 to UTF-8; an empty name keeps the default title.
      if (!setting_->ProductName.empty()) options.title = QString::fromStdString(Cp1252ToUtf8(setting_->ProductName));
      options.monitors = MonitorModeFromSetting(setting_->Monitors);
    }
    screen_ = std::make_unique<DesktopScreen>(*router_, options);
  }
  // The overlay is made once and from then on returned instead of the screen.
  if (fps_ && !overlay_) overlay_ = std::make_unique<FpsOverlayScreen>(*screen_, clock_);
  return overlay_ ? *overlay_ : *screen_;
}

EventPump& QtShowBackend::Events() { return *pump_; }
SoundDevice& QtShowBackend::Sound() { return *sound_; }
MusicDevice& QtShowBackend::Music() { return *music_; }
ShowFiles& QtShowBackend::Files() { return *files_; }

namespace {

int RunOn(QtShowBackend::Target target, unsigned long xid, TKVCProject& project,
          const std::string& workspaceFolder, const std::string& programPath, bool grabInput, bool fps) {
  TerminationSignals termination;
  // Inside a host's window the texts of boxes go to stderr only (the default).
  QtMessageBox boxes;
  // Only the desktop target shows boxes; a foreign window keeps the stderr default.
  if (target == QtShowBackend::Target::kDesktop) SetMessages(&boxes);
  int code = 0;
  try {
    QtShowBackend backend(target, xid, workspaceFolder, programPath, grabInput, &project.Setting, fps);
    if (!RunShow(project, backend, programPath)) code = 1;
  } catch (const Error& e) {
    WriteToStderr(e.what());
    code = 1;
  }
  // Boxes are unset before the local `boxes` goes out of scope.
  SetMessages(nullptr);
  return code;
}

}  // namespace

int RunShowOnDesktop(TKVCProject& project, const std::string& workspaceFolder, const std::string& programPath,
                     bool grabInput, bool fps) {
  return RunOn(QtShowBackend::Target::kDesktop, 0, project, workspaceFolder, programPath, grabInput, fps);
}

int RunShowInX11Window(TKVCProject& project, unsigned long xid, const std::string& workspaceFolder,
                       const std::string& programPath, bool fps) {
  return RunOn(QtShowBackend::Target::kForeignWindow, xid, project, workspaceFolder, programPath, false, fps);
}

}  // namespace kv
