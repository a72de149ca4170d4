// Slide sequencing: play list, choice and loading of slides, the frame loop.
#include <exception>
#include <optional>
#include <utility>

#include "base/message_box.h"
#include "base/random.h"
#include "base/rounding.h"
#include "base/text.h"
#include "image/picture_loader.h"
#include "project/playlist.h"
#include "render/anim_engine.h"
#include "render/fit_scene.h"
#include "render/stretch_to_fit.h"
#include "saver/kvfm_scr_svr.h"
#include "saver/quality_frame_size.h"
#include "scene/project.h"

namespace kv {
namespace {


// The extension of a path's file name, from its last "." (empty when none).
std::string Extension(const std::string& path) {
  // NamePart comes first, so a dot in a folder name never counts: "shots.old/photo" gives an empty
  // extension, and "photo.final.jpg" gives ".jpg".
  const std::string name = NamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsPictureFile(const std::string& path) {
  // The match ignores letter case ("x.Jpg" becomes ".JPG"). Only these three extensions count as
  // pictures; LoadSlide treats every other file as a scene.
  const std::string ext = UpperCase(Extension(path));
  return ext == ".JPG" || ext == ".BMP" || ext == ".GIF";
}

}  // namespace

void TKVfmScrSvr::CopySettings() {
  const TKVCSetting& s = project_.Setting;
  stretch_ = s.Stretch;
  proportional_ = s.Proportional;
  // The setting named Random decides whether slides advance by themselves at all. The order of
  // slides comes from image_mode_ in PickNextSlide.
  auto_advance_ = s.Random;
  duration_ = s.Duration;
  speed_ = s.Speed;
  image_mode_ = s.ShowImageMode;
  transition_ = s.Transition;
  transition_time_ = s.TransitionTime;
  sound_ = s.Sound;
}

void TKVfmScrSvr::BuildPlaylist() { playlist_ = kv::BuildPlaylist(project_); }

void TKVfmScrSvr::PickNextSlide() {
  const auto count = static_cast<int32_t>(playlist_.size());
  // Modes 0 and 2 pick at random. Every other mode steps through the play list in order.
  if (image_mode_ == 0 || image_mode_ == 2) {
    if (count < 2) {
      playlist_index_ = 0;
      return;
    }
    // A draw that repeats the current index is drawn again, so with three slides and index 1,
    // every draw of 1 is rejected. With fewer than two slides there is nothing else to pick, so
    // the index is 0.
    int32_t next = Random(count);
    while (next == playlist_index_) next = Random(count);
    playlist_index_ = next;
    return;
  }
  // In order, the index wraps at the end: with 3 slides, 2 goes to 0, and the starting index -1
  // also gives 0.
  playlist_index_ = playlist_index_ + 1 >= count ? 0 : playlist_index_ + 1;
}

bool TKVfmScrSvr::LoadSlide() {
  // The screen is about to show something else, so a later DrawAndPace must not reuse the old
  // still picture.
  still_on_screen_ = {};
  const bool loaded = IsPictureFile(next_file_) ? LoadPictureSlide() : LoadSceneSlide();
  if (loaded) {
    current_file_ = next_file_;
    // The fitted size is recorded only after a success. FollowScreenSize compares the screen
    // against it, so a failed load changes nothing there.
    fitted_width_ = ScreenWidth();
    fitted_height_ = ScreenHeight();
  }
  return loaded;
}

bool TKVfmScrSvr::FollowScreenSize() {
  ShowScreen& screen = backend_.Screen();
  // TrackSize comes first so that the size read below is the current one.
  screen.TrackSize();
  // The scaled surface fits every frame to its window by itself.
  if (use_directx_ || current_file_.empty()) return false;
  if (screen.ScreenWidth() == fitted_width_ && screen.ScreenHeight() == fitted_height_) return false;
  // LoadSlide loads next_file_, so the current file is loaded under that name for a moment, and
  // the chosen next slide is put back afterwards.
  const std::string chosen = next_file_;
  next_file_ = current_file_;
  try {
    LoadSlide();
  } catch (...) {
    // The slide stays at its old size; the next pass tries again.
  }
  next_file_ = chosen;
  // The refitted slide may cover less of the screen than the old one did, so the rest is
  // blackened. The result is true even when the reload threw, because the screen was cleared
  // anyway.
  screen.ClearToBlack();
  still_on_screen_ = {};
  return true;
}

bool TKVfmScrSvr::TryLoadSlide() {
  std::string reason;
  try {
    if (LoadSlide()) return true;
    // A false result carries its reason in scene_error_; a picture that cannot be decoded arrives
    // as an exception instead.
    reason = scene_error_;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "Unknown error";
  }
  // Each slide that fails is named once; the show goes on without it.
  if (failed_slides_.emplace(playlist_index_, reason).second) {
    WriteToStderr("kvsaver: slide " + Cp1252ToUtf8(NamePart(next_file_)) + " cannot be shown: " +
                  Cp1252ToUtf8(reason));
  }
  return false;
}

void TKVfmScrSvr::ReportNothingToShow() {
  // Without automatic advance only the first slide is ever shown.
  const bool allFailed =
      failed_slides_.size() >= playlist_.size() || (!auto_advance_ && !failed_slides_.empty());
  // nothing_shown_ makes this report happen once. A non-empty current_file_ means some slide was
  // shown, so there is nothing to report. Example: 4 slides with 3 failed is not yet all of them,
  // unless automatic advance is off.
  if (nothing_shown_ || !current_file_.empty() || !allFailed) return;
  nothing_shown_ = true;
  // The map is ordered, so the slide named is the failed one with the lowest play-list index.
  const auto& [index, reason] = *failed_slides_.begin();
  Messages().ShowError("None of the pictures can be shown.\r\n" +
                       NamePart(playlist_[static_cast<size_t>(index)]) + ": " + reason);
  RequestClose();
}

bool TKVfmScrSvr::LoadPictureSlide() {
  // A name that differs from the file's only in letter case still finds it.
  const std::optional<std::string> path = backend_.Files().Find(next_file_);
  const Bitmap32 loaded = LoadPicture(path ? *path : next_file_);
  const int32_t sw = ScreenWidth();
  const int32_t sh = ScreenHeight();
  int32_t width = loaded.Width();
  int32_t height = loaded.Height();
  // On the scaled surface the slide size is the screen size. The picture is stretched to the
  // quality size when one is set; otherwise picture_ keeps whatever size it already had.
  if (use_directx_) {
    width = sw;
    height = sh;
    if (const std::optional<FrameSize> q = QualityFrameSize(project_.Setting.DirectXQuality)) {
      picture_.SetSize(q->Width, q->Height);
    }
    StretchToFit(loaded, picture_);
  } else if (stretch_) {
    const int32_t pw = loaded.Width();
    const int32_t ph = loaded.Height();
    width = sw;
    height = sh;
    // The picture keeps its shape inside the screen. Screen 1920x1080 with picture 1600x600:
    // 600*1920/1080 = 1066 < 1600, so the height becomes 1920/2.667 = 720. With picture 800x600,
    // 1066 >= 800, so the width becomes 1080*1.333 = 1440.
    if (proportional_ && pw > 0 && ph > 0 && sh > 0) {
      const double r = static_cast<double>(pw) / ph;
      if (static_cast<int64_t>(ph) * sw / sh < pw) {
        height = RoundHalfEven(sw / r);
      } else {
        width = RoundHalfEven(sh * r);
      }
    }
    picture_.SetSize(width, height);
    StretchToFit(loaded, picture_);
  } else {
    // The picture keeps its own size; DrawAndPace centres it.
    picture_ = loaded;
  }
  is_picture_ = true;
  slide_width_ = width;
  slide_height_ = height;
  // Picture slides have no scene sounds, so the previous scene's sounds stop. This path always
  // returns true; its failures leave as exceptions.
  StopSceneSounds();
  return true;
}

bool TKVfmScrSvr::LoadSceneSlide() {
  scene_error_.clear();
  const std::optional<std::string> path = backend_.Files().Find(next_file_);
  if (!path) {
    scene_error_ = "Cannot open file \"" + next_file_ + "\". It is not a regular file or does not exist.";
    return false;
  }
  auto loaded = std::make_unique<TProject>();
  // On any failure the new project is dropped and scene_, engine_ and current_file_ stay on the
  // slide already shown.
  if (!loaded->LoadFromFile(*path) || loaded->Background.Empty()) {
    scene_error_ = loaded->LastError().empty() ? "\"" + *path + "\" holds no scene." : loaded->LastError();
    return false;
  }
  // The speed is set before fitting and before the engine prepares the scene.
  loaded->SetSpeed(speed_);
  int32_t width = loaded->Background.Width();
  int32_t height = loaded->Background.Height();
  // On the scaled surface the slide size is the screen size. The scene itself is refitted only
  // when a quality size is set.
  if (use_directx_) {
    width = ScreenWidth();
    height = ScreenHeight();
    if (const std::optional<FrameSize> q = QualityFrameSize(project_.Setting.DirectXQuality)) {
      FitScene(proportional_, *loaded, q->Width, q->Height);
    }
  } else if (stretch_) {
    FitScene(proportional_, *loaded, ScreenWidth(), ScreenHeight());
    width = loaded->Background.Width();
    height = loaded->Background.Height();
  }
  // The engine moves to the new scene before the old one is freed.
  std::swap(scene_, loaded);
  engine_->AttachScene(*scene_);
  // Weather is off while Prepare runs, and afterwards it follows the new scene's Weather.Kind.
  engine_->SetWeather(false);
  engine_->Prepare();
  engine_->SetWeather(scene_->Weather.Kind > 0);
  loaded.reset();
  is_picture_ = false;
  slide_width_ = width;
  slide_height_ = height;
  // Sounds load only after the engine has the new scene. UpdateSceneSounds then starts the looping
  // sounds at once.
  if (sound_) {
    StopSceneSounds();
    LoadSceneSounds();
    UpdateSceneSounds();
  }
  return true;
}

void TKVfmScrSvr::IdleFrame() {
  Clock& clock = backend_.Ticks();
  try {
    if (sound_) UpdateSceneSounds();
    if (auto_advance_) {
      // Whole seconds since the slide started: with duration_ 30, the next slide comes once 30000
      // ms have passed, or at once when advance_now_ is set.
      const int64_t elapsed = (clock.TickCount() - slide_start_) / 1000;
      if (advance_now_ || elapsed >= duration_) {
        PickNextSlide();
        next_file_ = playlist_[static_cast<size_t>(playlist_index_)];
        // When the same file is picked again (a one-slide play list, for example), nothing is
        // reloaded, but the slide clock still restarts.
        if (next_file_ != current_file_) {
          // A slide that cannot be shown ends the pass; the slide clock
          // stays, so the next pass picks another one.
          if (!TryLoadSlide()) {
            ReportNothingToShow();
            PaceRestOfFrame();
            return;
          }
          if (transition_) {
            try {
              RunTransition(transition_time_);
            } catch (...) {
              // The new slide stays for its whole time, without a transition.
              slide_start_ = clock.TickCount();
              advance_now_ = false;
              throw;
            }
          } else {
            // Without a transition, a smaller new slide would leave parts of the old one on
            // screen, so the screen is blackened first.
            backend_.Screen().ClearToBlack();
            still_on_screen_ = {};
          }
        }
        slide_start_ = clock.TickCount();
        advance_now_ = false;
      }
    }
    FollowScreenSize();
    // Nothing is drawn until a first slide could be loaded.
    if (current_file_.empty()) {
      ReportNothingToShow();
      PaceRestOfFrame();
      return;
    }
    // Only scenes move, so the engine steps once per drawn frame; a picture needs no step.
    if (!is_picture_) engine_->Step();
    DrawAndPace();
  } catch (...) {
    // Any failure ends just this pass, still paced, so the idle loop never spins without pause.
    PaceRestOfFrame();
  }
}

void TKVfmScrSvr::DrawAndPace() {
  int32_t x = 0;
  int32_t y = 0;
  // Offsets centre the slide. Screen 1920 wide with slide 1440 gives x = 240. A full stretch
  // without keeping the shape fills the screen from 0,0.
  if (!stretch_ || proportional_) {
    x = TruncDiv(ScreenWidth() - slide_width_, 2);
    y = TruncDiv(ScreenHeight() - slide_height_, 2);
  }
  const bool again = is_picture_ && still_on_screen_.shown && still_on_screen_.x == x && still_on_screen_.y == y;
  DrawFrame(x, y, is_picture_ ? picture_ : engine_->CurrentFrame(), again);
  // A scene frame stores shown = false, so only a picture can be presented again.
  still_on_screen_ = {is_picture_, x, y};
  PaceRestOfFrame();
}

void TKVfmScrSvr::PaceRestOfFrame() { PaceFrame(last_frame_time_, true); }

void TKVfmScrSvr::PaceFrame(uint32_t& last, bool sleepWithoutDisplay) {
  ShowScreen& screen = backend_.Screen();
  Clock& clock = backend_.Ticks();
  // The display cannot tell when it wants a frame. The frame loop sleeps out the rest of 33 ms (10
  // ms spent gives a 23 ms sleep), while transition steps go on at once.
  if (!screen.RequestFrame()) {
    const uint32_t spent = clock.TickCount() - last;
    if (sleepWithoutDisplay && spent < kFrameTimeMs) clock.Sleep(kFrameTimeMs - spent);
    last = clock.TickCount();
    return;
  }
  constexpr uint32_t kLongest = kFrameTimeMs + kDisplayPatienceMs;
  // The wait lasts at least 33 ms, then until the display wants a frame or 133 ms have passed.
  // Example: at 50 ms with no request, the next wait is at most 83 ms.
  for (uint32_t spent = clock.TickCount() - last;
       spent < kFrameTimeMs || (spent < kLongest && !screen.FrameWanted()); spent = clock.TickCount() - last) {
    backend_.Events().WaitMessage((spent < kFrameTimeMs ? kFrameTimeMs : kLongest) - spent);
  }
  last = clock.TickCount();
}

void TKVfmScrSvr::DrawFrame(int32_t x, int32_t y, const Bitmap32& frame, bool again) {
  ShowScreen& screen = backend_.Screen();
  // The scaled surface fits the frame to its window by itself, so it is drawn at the origin.
  // Nothing is drawn when the surface cannot draw.
  if (use_directx_) {
    x = 0;
    y = 0;
    if (!screen.CanDraw()) return;
  }
  if (again) {
    screen.PresentAgain(x, y, frame);
  } else {
    screen.Present(x, y, frame);
  }
}

}  // namespace kv
