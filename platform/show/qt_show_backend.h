#pragma once

#include <memory>
#include <string>

#include "base/clock.h"
#include "project/kvc_project.h"
#include "saver/platform_interfaces.h"

namespace kv {

class InputRouter;
class QtEventPump;
class SdlAudio;
class SdlMusicDevice;
class SdlSoundDevice;
class DiskFiles;

// The show's backend on this platform: Qt windows and events, the steady
// clock, SDL2_mixer sound and music, files on disk. The screen is either the
// desktop (every monitor covered) or a window given by id (xscreensaver
// style: drawn into at its size, its input left to the host). Needs a
// QtApplication.
class QtShowBackend final : public ShowBackend {
 public:
  enum class Target { kDesktop, kForeignWindow };
  // `windowId` is used for kForeignWindow only (0 = the root window).
  // `grabInput`: the desktop's show window holds the keyboard and pointer
  // grabs (see DesktopScreen). `setting` (borrowed; read when the desktop's
  // windows are made, after the preferences were applied) gives their title
  // (the product name) and what the monitors show. `fps`: the frame rate and
  // CPU load are drawn over the show (FpsOverlayScreen). Throws kv::Error
  // when the screen cannot be made.
  QtShowBackend(Target target, unsigned long windowId, const std::string& workspaceFolder,
                const std::string& programPath, bool grabInput = false, const TKVCSetting* setting = nullptr,
                bool fps = false);
  ~QtShowBackend() override;

  ShowScreen& Screen() override;
  EventPump& Events() override;
  Clock& Ticks() override { return clock_; }
  SoundDevice& Sound() override;
  MusicDevice& Music() override;
  ShowFiles& Files() override;

 private:
  std::unique_ptr<InputRouter> router_;
  std::unique_ptr<ShowScreen> screen_;
  std::unique_ptr<ShowScreen> overlay_;  // over screen_ with -fps
  std::unique_ptr<QtEventPump> pump_;
  SteadyClock clock_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlSoundDevice> sound_;
  std::unique_ptr<SdlMusicDevice> music_;
  std::unique_ptr<DiskFiles> files_;
  bool grabInput_ = false;
  const TKVCSetting* setting_ = nullptr;
  bool fps_ = false;
};

// What app calls. Each runs the show to its end (input, or SIGTERM/SIGINT/
// SIGHUP) and returns the exit code: 0, or 1 after writing the reason on
// stderr when the screen could not be made or no slide could be shown. The
// caller removes the workspace.
// - on the desktop, full screen on every monitor; message boxes are shown.
//   `grabInput` for the screensaver's own run: input ends the show whichever
//   client has the focus;
int RunShowOnDesktop(TKVCProject& project, const std::string& workspaceFolder, const std::string& programPath,
                     bool grabInput = false, bool fps = false);
// - inside X11 window `xid` (0 = the root window), at that window's size.
//   Nobody can see or answer a message box there: their texts go to stderr
//   only, and the show goes on or ends as it would after the box.
int RunShowInX11Window(TKVCProject& project, unsigned long xid, const std::string& workspaceFolder,
                       const std::string& programPath, bool fps = false);

}  // namespace kv
