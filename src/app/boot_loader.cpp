/*
 * Runs the boot splash. A Lua file's Pages table lists the pages; each is made by type name
 * through BootStateFactory, then given its times, sound and skip settings. A page passes through
 * its fade-in, stay and fade-out counters in turn and is finished once all three are done; the
 * loader then starts the next page, and is done after the last. Key and button releases set an
 * atomic skip request, which the next Tick turns into cutting the current page short. Tick also
 * advances the clock and sound and, unless the splash task runs, pumps the window messages itself.
 */
#include "app/boot_loader.h"

#include <cmath>
#include <utility>

#include "app/app_base.h"
#include "app/loading_task.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "ui/sound_output.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"

namespace {

// Builds one page type; the factory constructor registers one of these per type name.
template <typename T>
std::unique_ptr<BootLoaderState> MakeBootPage(BootLoader* owner) {
  return std::make_unique<T>(owner);
}

}  // namespace

// --- Pages -----------------------------------------------------------------------------------

BootLoaderState::BootLoaderState(BootLoader* owner) : owner_(owner) {}

BootLoaderState::~BootLoaderState() {
  // A channel of 0 means no sound was started; otherwise the page's sound stops when the page
  // goes.
  if (soundChannel == 0) return;
  if (ui::SoundOutput* sound = ui::SoundOutput::Get()) {
    sound->StopChannel(static_cast<uint32_t>(soundChannel));
  }
}

void BootLoaderState::SetTimes(float stayTime, float fadeInTime, float fadeOutTime) {
  stay = math::Counter(stayTime, stayTime);
  fadeIn = math::Counter(fadeInTime, fadeInTime);
  fadeOut = math::Counter(fadeOutTime, fadeOutTime);
}

void BootLoaderState::SetSound(const std::string& name, float soundTime) {
  soundName = name;
  // A negative sound time starts the sound as the fade-in ends. For example, a SoundTime of -1
  // with a 0.5 s fade-in plays after 0.5 s.
  const float delay = soundTime < 0.0f ? fadeIn.duration : soundTime;
  soundDelay = math::Counter(delay, delay);
}

void BootLoaderState::Tick(float dt) {
  // Only one phase advances per tick, so time left over in a tick is not carried into the next
  // phase.
  if (!fadeIn.IsFinished()) {
    fadeIn.Advance(dt);
  } else if (!stay.IsFinished()) {
    stay.Advance(dt);
  } else if (!fadeOut.IsFinished()) {
    fadeOut.Advance(dt);
  }
  if (fadeIn.IsFinished() && stay.IsFinished() && fadeOut.IsFinished()) finished_ = true;

  // The sound delay advances alongside the phases. The sample plays once, on the tick its delay
  // finishes, and its channel is kept for the destructor to stop.
  if (!soundName.empty() && !soundDelay.IsFinished()) {
    soundDelay.Advance(dt);
    if (soundDelay.IsFinished()) {
      if (ui::SoundOutput* sound = ui::SoundOutput::Get()) {
        soundChannel = static_cast<int32_t>(sound->PlaySample(soundName, 1.0f));
      }
    }
  }
}

float BootLoaderState::GetFade() const {
  if (!fadeIn.IsFinished()) return fadeIn.GetProgress();
  if (!stay.IsFinished()) return 1.0f;
  return 1.0f - fadeOut.GetProgress();
}

void BootLoaderSprite::Load(const std::string& imageName) {
  BootLoaderState::Load(imageName);
  sprite_.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  sprite_.GetSize(naturalSize_, 1.0f);
}

void BootLoaderSprite::Tick(float dt) {
  BootLoaderState::Tick(dt);
  sprite_.Animate(dt);
}

void BootLoaderSprite::Render() {
  const float fade = GetFade();
  // Centres the image in the unit screen: a 0.4 by 0.3 image is placed at (0.3, 0.35).
  const Vec2 position(0.5f - naturalSize_.x * 0.5f, 0.5f - naturalSize_.y * 0.5f);
  // The fade scales the red, green and blue channels while alpha stays at 1.
  sprite_.SetRect(position, naturalSize_, 0.0f, PackColorARGB(fade, fade, fade, 1.0f));
  sprite_.Render();
}

BootLoaderVideo::BootLoaderVideo(BootLoader* owner) : BootLoaderState(owner) {}

BootLoaderVideo::~BootLoaderVideo() = default;

void BootLoaderVideo::Load(const std::string& imageName) {
  BootLoaderState::Load(imageName);
  video_.reset();
  if (AppBase* app = AppBase::Get()) video_ = app->OpenBootVideo(imageName);
  // A video sets its stay to its frame count over kFramesPerSecond; without a video, the page
  // keeps the script's times.
  if (video_) {
    const float length = static_cast<float>(video_->GetFrameCount()) / kFramesPerSecond;
    stay = math::Counter(length, length);
  }
}

bool BootLoaderVideo::ReachedEnd() const {
  if (!video_) return true;
  // The play time times this factor, floored, is the frame index; the video counts as ended once
  // that index reaches the frame count.
  const auto frame = static_cast<int32_t>(std::floor(video_->GetPlayTime() * 29.999998f));
  return frame >= video_->GetFrameCount();
}

void BootLoaderVideo::Tick(float dt) {
  BootLoaderState::Tick(dt);
  if (!video_) return;
  // The video plays during the stay, and also during the fade-in when PlayDuringFadeIn is set.
  // Reaching its end cuts the stay short; at other times it is ticked with no time, so it holds
  // its frame.
  if ((fadeIn.IsFinished() || playDuringFadeIn) && !stay.IsFinished()) {
    video_->Tick(dt);
    if (ReachedEnd()) stay.remaining = -1.0f;
  } else {
    video_->Tick(0.0f);
  }
}

void BootLoaderVideo::Render() {
  if (video_) video_->Render();
  // During the stay the video shows uncovered; during the fades a full-screen black quad with
  // alpha of one minus the fade covers it.
  if (fadeIn.IsFinished() && !stay.IsFinished()) return;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  const float alpha = 1.0f - GetFade();
  ScreenVertex quad[6];
  const int count = BuildQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f),
                              Vec2(1.0f, 1.0f), PackColorARGB(0.0f, 0.0f, 0.0f, alpha), quad);
  graphics->SetTexture(0, nullptr);
  graphics->DrawArray(quad, static_cast<uint32_t>(count), GPT_TRIANGLELIST);
}

BootStateFactory& BootStateFactory::Instance() {
  static BootStateFactory factory;
  return factory;
}

BootStateFactory::BootStateFactory() {
  // These are the type names Pages entries use; any other name makes Create return none, and that
  // entry is dropped.
  Register("sprite", &MakeBootPage<BootLoaderSprite>);
  Register("video", &MakeBootPage<BootLoaderVideo>);
}

// --- The loader ------------------------------------------------------------------------------

// Made on the splash's worker while the main thread delivers input: it joins the devices
// already deaf, and leaves them before anything of it goes.
BootLoader::BootLoader(bool skippable)
    : input::KeyboardListener(false), input::MouseListener(false), skippable_(skippable) {}

BootLoader::~BootLoader() {
  LeaveKeyboardDevice();
  LeaveMouseDevice();
  // Pages first: their sounds stop and their videos go back while the hooks still stand.
  pages_.clear();
}

void BootLoader::SetListening(bool on) {
  // Both listeners switch together; they start disabled and are enabled on the first Tick.
  input::KeyboardListener::SetEnabled(on);
  input::MouseListener::SetEnabled(on);
}

void BootLoader::Load(const std::string& fileName) {
  LuaPlus::LuaState* state = script::CreateState(false);
  // When the state cannot be made or the file fails to load, no pages are added.
  if (!state || !script::LoadScriptFile(state, fileName)) {
    VLOG(MSG_ERROR, "Unable to load bootloader files from file " << fileName << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadState(state);
  LuaPlus::LuaState::Destroy(state);
}

void BootLoader::ReadState(LuaPlus::LuaState* state) {
  {
    LuaPlus::LuaObject list = script::GetGlobal(state, "Pages");
    // A Pages value that is not a table gives no pages. Entries are read from 1 to the table's
    // length, and entries that are not tables are skipped.
    const int count = list.IsTable() ? list.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = list.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      const std::string type = script::ReadString(entry, "Type", "sprite");
      const std::string image = script::ReadString(entry, "Image", "");
      std::unique_ptr<BootLoaderState> page = BootStateFactory::Instance().Create(type, this);
      if (!page) {
        VLOG(MSG_ERROR, "unable to create Visual object object " << type);
        VLOG(MSG_ERROR, "Invalid bootloader state : " << type << " found. Dropping");
        continue;
      }
      page->typeName = type;
      page->Load(image);
      // Validity is known only after Load; an invalid page is dropped before any of its times are
      // read.
      if (!page->IsValid()) continue;
      // Each script time defaults to the page's current duration, so a video's stay, set from its
      // length in Load, stands unless StayTime is given.
      const float stayTime = script::ReadFloat(entry, "StayTime", page->stay.duration);
      const float fadeInTime = script::ReadFloat(entry, "FadeIn", page->fadeIn.duration);
      const float fadeOutTime = script::ReadFloat(entry, "FadeOut", page->fadeOut.duration);
      page->SetTimes(stayTime, fadeInTime, fadeOutTime);
      page->SetSound(script::ReadString(entry, "Sound", ""),
                     script::ReadFloat(entry, "SoundTime", -1.0f));
      page->allowSkip = script::ReadBool(entry, "AllowSkip", true);
      page->playDuringFadeIn = script::ReadBool(entry, "PlayDuringFadeIn", false);
      pages_.push_back(std::move(page));
    }
  }
}

void BootLoader::GoToPage(int32_t index) {
  // Stepping past the last page, or starting with no pages, stops listening and marks the loader
  // done.
  if (!ValidIndex(index)) {
    SetListening(false);
    done_ = true;
    return;
  }
  currentPage_ = index;
  pages_[static_cast<size_t>(index)]->Start();
  skipping_ = false;
  // A request left from the page before does not cut this one.
  skipRequested_.store(false);
}

void BootLoader::Tick() {
  GameClock& clock = GameClock::Instance();
  clock.Update();
  const float dt = clock.frameTime;
  // A negative lastTime_ marks the first tick, so listening starts here rather than in the
  // constructor.
  if (lastTime_ < 0.0f) SetListening(true);
  lastTime_ = clock.totalTime;
  if (ui::SoundOutput* sound = ui::SoundOutput::Get()) sound->Update(dt);
  // The first page starts on the first tick; with no pages, GoToPage(0) ends the loader at once.
  if (currentPage_ == -1) GoToPage(0);
  if (done_) return;

  // exchange reads and clears the request together, so one release causes one skip even when input
  // arrives on another thread.
  if (skipRequested_.exchange(false)) Skip();
  if (ValidIndex(currentPage_)) {
    BootLoaderState* page = pages_[static_cast<size_t>(currentPage_)].get();
    page->Tick(dt);
    // A finished page is replaced by the next one within the same tick.
    if (page->IsFinished()) GoToPage(currentPage_ + 1);
  }
  // On the splash task's worker the main thread pumps the messages (only it may) and hands
  // the quit flag over through the task, which stops the loop itself.
  if (TaskLoader::IsTaskRunning()) return;
  AppBase* app = AppBase::Get();
  WindowHandler* handler = app ? app->GetWindowHandler() : nullptr;
  if (!handler) return;
  handler->SleepIfInactive();
  handler->PumpMessages(dt);
  // The handler's quit flag ends the splash as well.
  if (handler->quit) done_ = true;
}

void BootLoader::Render() {
  if (done_ || !ValidIndex(currentPage_)) return;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  // The filter is forced on for the splash and restored afterwards, so the caller's setting is
  // kept.
  const bool bilinear = graphics->IsBilinear();
  graphics->SetBilinearFilter(true);
  graphics->SetDefaultRenderStates();
  graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
  // Drawing and presenting happen only when BeginFrame succeeds; the clear to black is done either
  // way.
  if (graphics->BeginFrame()) {
    pages_[static_cast<size_t>(currentPage_)]->Render();
    dd::DebugDraw::Instance().Render();
    graphics->EndFrame();
    graphics->Present();
  }
  graphics->SetBilinearFilter(bilinear);
}

void BootLoader::Skip() {
  // A page is skipped once; skipping_ is cleared only when GoToPage starts the next page.
  if (skipping_) return;
  if (!ValidIndex(currentPage_)) {
    skipping_ = true;
    return;
  }
  BootLoaderState* page = pages_[static_cast<size_t>(currentPage_)].get();
  // A page that disallows skipping leaves skipping_ clear, so a later request is tried again.
  if (!page->allowSkip) return;
  if (!page->fadeIn.IsFinished()) {
    // Skipping mid-fade-in shortens the fade-out by the fade-in's progress: 40% progress with a 1
    // s fade-out leaves 0.4 s remaining.
    page->fadeOut.remaining = page->fadeIn.GetProgress() * page->fadeOut.duration;
  }
  // A negative remaining time marks the fade-in and the stay as finished, so the next Tick goes
  // straight to the fade-out.
  page->fadeIn.remaining = -1.0f;
  page->stay.remaining = -1.0f;
  skipping_ = true;
}

void BootLoader::OnKeyUp(const input::KeyRecord& /*key*/) {
  // A key release only sets the request flag, which Tick acts on in its own thread.
  if (skippable_) RequestSkip();
}

void BootLoader::OnButtonUp(const input::ButtonRecord& /*button*/, const Vec2& /*position*/) {
  if (skippable_) RequestSkip();
}
