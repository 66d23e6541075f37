/*
 * Plays a chain of storyboard slides, each naming an optional video, text, sounds and music,
 * linked by their Next names. Start walks the chain from a named slide, binds the panel's buttons
 * and shows the first slide. Update fades each slide's video in, plays it through, waits out its
 * duration and fade-out, then moves to the next slide, while Render turns the fades into a grey
 * tint. Videos come from the shared cache, and each one is given back before the next is taken and
 * again in the destructor.
 */
#include "cutscene/video_storyboard.h"

#include <algorithm>
#include <chrono>

#include "shell/game_app.h"
#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "core/file_system.h"
#include "core/log.h"
#include "cutscene/video.h"
#include "graphics/graphics.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace cutscene {

namespace {

int64_t StoryboardWallSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void StoryboardStopChannel(int64_t handle) {
  // A handle of -1 stands for no channel, so a slide with no sound stops nothing.
  if (handle != -1) audio::Audio::Instance().StopChannel(static_cast<uint32_t>(handle));
}

int64_t StoryboardPlay(const std::string& name) {
  // An empty name plays nothing and yields -1, which the stop helper skips.
  if (name.empty()) return -1;
  return audio::Audio::Instance().PlaySample(name, 1.0f);
}

}  // namespace

// --- Slides ----------------------------------------------------------------------------------

VideoStoryboardData& VideoStoryboardData::Instance() {
  static VideoStoryboardData data;
  // The slides table is read once, the first time the instance is asked for; later changes need an
  // explicit Reload.
  static const bool loaded = (data.Reload(), true);
  (void)loaded;
  return data;
}

bool VideoStoryboardData::Reload() {
  return LoadTable(kPath, "VideoStoryboard");
}

void VideoStoryboardData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto slide = std::make_unique<VideoStoryboardSlide>();
  slide->name = script::ReadString(entry, "Name", "");
  slide->next = script::ReadString(entry, "Next", "");
  slide->video = script::ReadString(entry, "Video", "");
  slide->text = script::ReadString(entry, "Text", "");
  slide->title = script::ReadString(entry, "Title", "");
  slide->autoAdvance = script::ReadBool(entry, "AutoAdvance", true);
  slide->fadeIn = script::ReadFloat(entry, "FadeIn", 0.5f);
  slide->fadeOut = script::ReadFloat(entry, "FadeOut", 0.5f);
  slide->duration = script::ReadFloat(entry, "Duration", -1.0f);
  slide->showUI = script::ReadBool(entry, "ShowUI", true);
  slide->voiceover = script::ReadString(entry, "Voiceover", "");
  slide->sound = script::ReadString(entry, "Sound", "");
  slide->music = script::ReadString(entry, "Music", "");
  slide->panel = script::ReadString(entry, "UIPanel", "story");
  // The key is copied before the move, because the moved-from pointer cannot be read once
  // AddRecord takes it.
  const std::string key = slide->name;
  AddRecord(key, std::move(slide));
}

// --- Storyboard ------------------------------------------------------------------------------

VideoStoryboard::VideoStoryboard() = default;

VideoStoryboard::~VideoStoryboard() {
  // The delegates are cleared first, so no widget can call back into this object once it is gone.
  BindButtons(false);
  VideoCache::Instance().Release(video_);
  video_ = nullptr;
}

void VideoStoryboard::BindButtons(bool bind) {
  // The release handler is cleared on all eight widgets before the buttons are rebound, so no
  // stale binding from an earlier start is left behind.
  ui::UIWidget* widgets[] = {panel_, textContainer_, text_,       title_,
                             frame_, buttonRight_,   buttonLeft_, buttonSkip_};
  for (ui::UIWidget* w : widgets) {
    if (w) w->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  }
  if (!bind) return;
  if (buttonRight_) {
    buttonRight_->SetEventDelegate(ui::kEventLmbRelease,
                                   ui::EventDelegate::Make<&VideoStoryboard::OnRightButton>(this));
  }
  if (buttonLeft_) {
    buttonLeft_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&VideoStoryboard::OnLeftButton>(this));
  }
  if (buttonSkip_) {
    buttonSkip_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&VideoStoryboard::OnSkipButton>(this));
  }
}

void VideoStoryboard::OnRightButton(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  Next();
}

void VideoStoryboard::OnLeftButton(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  Prev();
}

void VideoStoryboard::OnSkipButton(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  Finish();
}

void VideoStoryboard::Start(const std::string& name) {
  startName_ = name;
  slides_.clear();
  index_ = 0;
  finished_ = false;
  VideoStoryboardData& data = VideoStoryboardData::Instance();
  if (VideoStoryboardSlide* first = data.Find(name)) {
    ui::UIManager& manager = ui::UIManager::Instance();
    panel_ = manager.FindWidget(first->panel);
    // A panel that is not yet open is loaded from "ui/<panel>.ui".
    if (!panel_) {
      vfs::FileData file;
      if (vfs::FileSystem::Instance().Open("ui/" + first->panel + ".ui", file)) {
        panel_ = manager.LoadPanel(file);
      }
    }
    if (panel_) {
      textContainer_ = panel_->FindByName("story_text_container");
      text_ = panel_->FindByName("story_text");
      title_ = panel_->FindByName("story_title");
      frame_ = panel_->FindByName("story_frame");
      buttonRight_ = panel_->FindByName("btn_right");
      buttonLeft_ = panel_->FindByName("btn_left");
      buttonSkip_ = panel_->FindByName("btn_skip");
      BindButtons(true);
    }
    for (VideoStoryboardSlide* slide = first; slide;) {
      // A Next name that leads back to a slide already in the list would make the chain endless,
      // so the walk stops there and the list keeps the slides it already has.
      if (std::find(slides_.begin(), slides_.end(), slide) != slides_.end()) {
        VLOG(MSG_BADDATA,
             "SOMEONE MANAGED TO LOOP THE CUTSCENE ON " << slide->name << ". CHECK THE DATA.");
        break;
      }
      slides_.push_back(slide);
      slide = slide->next.empty() ? nullptr : data.Find(slide->next);
    }
  }
  // With no slide of that name the list stays empty, and ShowSlide only stops the sounds.
  ShowSlide();
  startTime_ = StoryboardWallSeconds();
}

void VideoStoryboard::ShowSlide() {
  if (index_ >= GetSlideCount()) {
    Stop();
    return;
  }
  current_ = slides_[static_cast<size_t>(index_)];
  // A slide with no video keeps showing the previous slide's video.
  if (!current_->video.empty()) {
    VideoCache& cache = VideoCache::Instance();
    // Giving the old video back before acquiring the new one lets the cache hand the same video
    // back, rewound, when consecutive slides name the same file.
    cache.Release(video_);
    video_ = cache.Acquire(current_->video);
    if (!video_) {
      VLOG(MSG_ERROR, "Next video isn't valid! : " << current_->video);
      // The slide's text, sounds and counters are left as they were when the video cannot be
      // loaded.
      return;
    }
  }
  if (text_) ui::SetTextF(text_, "%s", current_->text.c_str());
  if (title_) ui::SetTextF(title_, "%s", current_->title.c_str());
  if (buttonRight_) buttonRight_->SetVisible(index_ < GetSlideCount());
  if (buttonLeft_) buttonLeft_->SetVisible(index_ > 0);
  StoryboardStopChannel(voiceover_);
  voiceover_ = StoryboardPlay(current_->voiceover);
  StoryboardStopChannel(sound_);
  sound_ = StoryboardPlay(current_->sound);
  fadeIn_ = math::Counter(current_->fadeIn, current_->fadeIn);
  fadeOut_ = math::Counter(current_->fadeOut, current_->fadeOut);
  if (current_->duration > 0.0f) {
    duration_ = math::Counter(current_->duration, current_->duration);
  } else {
    duration_.remaining = -1.0f;
  }
  // The video starts black so that it does not flash at full brightness before the first fade-in
  // render.
  if (video_ && current_->fadeIn > 0.0f) video_->tint = math::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  if (!current_->music.empty())
    audio::AudioManager::Instance().SetMusicTrack(current_->music, true);
  // Looping is turned off so the video can reach its last frame and the slide can end.
  if (video_) video_->looping = false;
}

bool VideoStoryboard::Update(float dt) {
  if (!video_) return false;
  fadeIn_.Advance(dt);
  if (!fadeIn_.IsFinished()) {
    // A zero step during the fade-in holds the video at its first frame while it brightens.
    video_->Tick(0.0f);
    return true;
  }
  video_->Tick(dt);
  duration_.Advance(dt);
  // A slide advances only after its video has reached its frame count, then its duration has run
  // out, then its fade-out has finished.
  if (video_->GetFrame() < video_->frameCount) return true;
  if (!duration_.IsFinished()) return true;
  fadeOut_.Advance(dt);
  if (!fadeOut_.IsFinished()) return true;
  ++index_;
  ShowSlide();
  // The new video is ticked once with zero time so that its objects are placed before the first
  // render.
  if (video_) video_->Tick(0.0f);
  return true;
}

void VideoStoryboard::Render(const Vec2& origin, float scale) {
  if (Graphics* graphics = Graphics::Instance()) graphics->SetDefaultRenderStates();
  if (!video_) return;
  float v = 1.0f;
  if (!fadeIn_.IsFinished()) {
    // Brightness rises with the fade-in progress and, once the video has ended, falls with the
    // fade-out: a fade-out progress of 0.25 gives 0.75.
    v = fadeIn_.GetProgress();
  } else if (video_->GetFrame() >= video_->frameCount) {
    v = 1.0f - fadeOut_.GetProgress();
  }
  video_->tint = math::Vec4(v, v, v, 1.0f);
  video_->Render(origin, scale);
}

void VideoStoryboard::RenderDebug(const Vec2& origin, float scale) {
  FontManager::Instance().DrawTextF(Vec2(0.85f, 0.05f), "Video storyboard time %i secs",
                                    static_cast<int>(StoryboardWallSeconds() - startTime_));
  if (video_) video_->RenderDebug(origin, scale);
}

void VideoStoryboard::Next() {
  // Moving on from the last slide ends the storyboard instead.
  if (index_ < GetSlideCount() - 1) {
    ++index_;
    ShowSlide();
  } else {
    Finish();
  }
}

void VideoStoryboard::Prev() {
  if (index_ > 0) {
    --index_;
    ShowSlide();
  }
}

void VideoStoryboard::Finish() {
  // Setting the index past the end makes any later ShowSlide only stop the sounds; the video stays
  // held until another slide or the destructor gives it back.
  index_ = GetSlideCount();
  finished_ = true;
  Stop();
}

void VideoStoryboard::StopSounds() {
  StoryboardStopChannel(voiceover_);
  StoryboardStopChannel(sound_);
}

void VideoStoryboard::Stop() {
  StopSounds();
  // The total wall-clock time is logged only under the cheat profile.
  if (g_app && g_app->IsCheatProfile()) {
    VLOG(MSG_COMMENT, startName_ << " video storyboard total time is "
                                 << (StoryboardWallSeconds() - startTime_) << " sec.");
  }
}

void VideoStoryboard::ShowPanel(bool show) {
  if (!panel_) return;
  panel_->SetVisible(show);
  // A shown panel is also raised above the other widgets.
  if (show) ui::UIManager::Instance().BringToFront(panel_);
}

}  // namespace cutscene
