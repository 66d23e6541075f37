/*
 * Implements the three end-delay kinds and the factory that makes them from a kind text. The
 * minigame calls Start, then Update every frame, Skip on a click (force clear) or on its own skip
 * (force set), and Reset before playing the delay again. Update is what turns a run-out timer, a
 * played-out effect or a video at its last frame into finished, and it then calls OnFinished.
 * OnFinished fires the open-minigames end event and clears the click prompt, while the default
 * kind's Start also fires the start event. The factory keeps one creator per hashed kind name.
 */
#include "hom/minigame/hom_end_delay.h"

#include "core/hash.h"
#include "core/log.h"
#include "cutscene/video.h"
#include "graphics/graphics.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// With no options object the wait falls back to 2 seconds.
float EndDelayDefaultSeconds() {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options ? options->GetEndDelayTime() : 2.0f;
}

const MinigameInfo* EndDelayRecord(const HOMMinigameBase* minigame) {
  return minigame ? minigame->data : nullptr;
}

std::string EndDelayRecordName(const HOMMinigameBase* minigame) {
  const MinigameInfo* record = EndDelayRecord(minigame);
  return record ? record->Name : std::string();
}

// The creators registered under the built-in kind names; each returns a new delay for the given
// minigame.
HOMMinigameEndDelay* MakeDefaultEndDelay(HOMMinigameBase* minigame) {
  return new HOMMinigameEndDelay(minigame);
}
HOMMinigameEndDelay* MakeGraphFXEndDelay(HOMMinigameBase* minigame) {
  return new HOMMinigameEndDelayGraphFX(minigame);
}
HOMMinigameEndDelay* MakeVideoEndDelay(HOMMinigameBase* minigame) {
  return new HOMMinigameEndDelayVideo(minigame);
}

}  // namespace

// ---- "default" ----

HOMMinigameEndDelay::HOMMinigameEndDelay(HOMMinigameBase* minigame)
    : minigame(minigame), timer(EndDelayDefaultSeconds(), EndDelayDefaultSeconds()) {}

// A record's positive WinDelay replaces the options' time, e.g. WinDelay 3.5 gives duration 3.5.
// With ClickContinue set, timed turns false, so the countdown stops and only Skip can end the
// delay.
void HOMMinigameEndDelay::Start() {
  if (const MinigameInfo* record = EndDelayRecord(minigame)) {
    if (record->WinDelay > 0.0f) {
      timer.duration = record->WinDelay;
      timer.remaining = record->WinDelay;
    }
    timed = !record->ClickContinue;
  }
  // Resetting remaining here makes a restart wait the full duration even when an earlier run was
  // cut short.
  timer.remaining = timer.duration;
  running = true;
  UpdatePrompt();
  HOMOpenMinigames::Instance().onEndDelayStarted.Fire(minigame, nullptr);
}

void HOMMinigameEndDelay::Reset() {
  finished = false;
  running = false;
  timer.remaining = timer.duration;
}

bool HOMMinigameEndDelay::Skip(bool force) {
  // While not running, a plain click only reports whether the delay has already run out, and it
  // does not start it.
  if (!running && !force) return timer.remaining < 0.0f;
  running = true;
  const MinigameInfo* record = EndDelayRecord(minigame);
  // A forced skip or a ClickContinue record drops the timer below zero. The next Update then sees
  // it and finishes, since Skip itself does not set finished.
  if (force || (record && record->ClickContinue)) timer.remaining = -1.0f;
  return timer.remaining < 0.0f;
}

void HOMMinigameEndDelay::Update(float dt) {
  if (finished || !running) return;
  // The end test is strict. With duration 2 and steps of 0.5, remaining goes 1.5, 1.0, 0.5, 0.0,
  // -0.5, so the delay finishes on the fifth Update, not the fourth.
  if (timed) timer.remaining -= dt;
  if (timer.remaining < 0.0f) {
    finished = true;
    OnFinished();
  } else {
    // The 4-second tooltip is shown again on every unfinished frame, so it stays up for as long as
    // the delay runs.
    UpdatePrompt();
  }
}

void HOMMinigameEndDelay::UpdatePrompt() {
  const MinigameInfo* record = EndDelayRecord(minigame);
  // Only ClickContinue records with a room get a prompt; the other delays leave tooltips alone.
  if (!minigame || !minigame->room || !record || !record->ClickContinue) return;
  // A short empty tooltip of the same priority takes the prompt down.
  if (finished) {
    minigame->room->ShowTooltip(std::string(), 0.1f, 9999);
  } else {
    minigame->room->ShowTooltip("CLICK_TO_CONTINUE", 4.0f, 9999);
  }
}

void HOMMinigameEndDelay::OnFinished() {
  // The guard keeps the end event from firing for a delay that has not finished.
  if (!finished) return;
  UpdatePrompt();
  HOMOpenMinigames::Instance().onEndDelayEnded.Fire(minigame, nullptr);
}

// ---- "graphfx" ----

HOMMinigameEndDelayGraphFX::HOMMinigameEndDelayGraphFX(HOMMinigameBase* minigame)
    : HOMMinigameEndDelay(minigame) {
  // This kind ends when its effects finish or are skipped, not by the timer.
  timed = false;
}

void HOMMinigameEndDelayGraphFX::Start() {
  // An empty parameter marks the delay finished without running it. Update then returns early, so
  // OnFinished and its end event do not follow.
  if (param.empty()) {
    VLOG(MSG_BADDATA,
         "No graphfx file specified for minigame " << EndDelayRecordName(minigame) << " !!!");
    finished = true;
    return;
  }
  // The parameter names the effect file, e.g. "graphfx[win]" loads "effects/win.lua".
  effects.Load("effects/" + param + ".lua");
  running = true;
  UpdatePrompt();
}

void HOMMinigameEndDelayGraphFX::Reset() {
  HOMMinigameEndDelay::Reset();
  effects.Reset();
  skipped = false;
}

bool HOMMinigameEndDelayGraphFX::Skip(bool force) {
  if (!running && !force) return skipped;
  running = true;
  // An unforced skip only takes while the effects loop; a one-shot effect has to play out.
  skipped = force || effects.looping;
  return skipped;
}

void HOMMinigameEndDelayGraphFX::Update(float dt) {
  if (!running) return;
  effects.Update(dt);
  // Finished is recomputed on every frame from the skip flag and the effects' own state.
  finished = skipped || effects.IsFinished();
  if (finished) {
    OnFinished();
  } else {
    UpdatePrompt();
  }
}

void HOMMinigameEndDelayGraphFX::DrawTop(const Vec2& offset, float scale) {
  if (running) effects.Render(offset, scale);
}

// ---- "video" ----

HOMMinigameEndDelayVideo::HOMMinigameEndDelayVideo(HOMMinigameBase* minigame)
    : HOMMinigameEndDelay(minigame) {
  timed = false;
}

HOMMinigameEndDelayVideo::~HOMMinigameEndDelayVideo() {
  // The video came from the cache, so it goes back there instead of being deleted.
  if (video) cutscene::VideoCache::Instance().Release(video);
}

bool HOMMinigameEndDelayVideo::AtLastFrame() const {
  // The video counts as done once its frame reaches frameCount; without a video this is false.
  return video && video->GetFrame() >= video->frameCount;
}

void HOMMinigameEndDelayVideo::Start() {
  if (param.empty()) {
    VLOG(MSG_BADDATA,
         "No video file specified for minigame " << EndDelayRecordName(minigame) << " !!!");
    finished = true;
    return;
  }
  // A restart after Reset keeps the video it already holds.
  if (!video) video = cutscene::VideoCache::Instance().Acquire("cutscenes/" + param + ".lua");
  // If the cache cannot supply the video, the delay ends at once, just as with an empty parameter.
  if (!video) {
    finished = true;
    return;
  }
  running = true;
  UpdatePrompt();
}

void HOMMinigameEndDelayVideo::Reset() {
  HOMMinigameEndDelay::Reset();
  // The kept video is rewound so that the next Start plays it from its first frame.
  if (video) video->SetFrame(0);
  skipped = false;
}

bool HOMMinigameEndDelayVideo::Skip(bool force) {
  if (!running && !force) return skipped;
  running = true;
  // Clicks only end the video once it is at its last frame; a forced skip ends it at any point.
  skipped = force || AtLastFrame();
  return skipped;
}

void HOMMinigameEndDelayVideo::Update(float dt) {
  if (!running) return;
  if (video) video->Tick(dt);
  finished = skipped || AtLastFrame();
  if (finished) {
    OnFinished();
  } else {
    UpdatePrompt();
  }
}

void HOMMinigameEndDelayVideo::DrawTop(const Vec2& offset, float scale) {
  if (!running || !video) return;
  Graphics* g = Graphics::Instance();
  // Drawn into the overlay animation's picture, the video must leave its alpha alone.
  const bool intoImage = minigame && minigame->drawingIntoImage && g;
  // The mask leaves out alpha and is put back to all channels right after the render.
  if (intoImage) g->SetRenderState(GRS_COLORWRITE, GCW_RED | GCW_GREEN | GCW_BLUE);
  video->Render(offset, scale);
  if (intoImage) g->SetRenderState(GRS_COLORWRITE, GCW_ALL);
}

// ---- factory ----

void SplitKindText(const std::string& text, std::string& kind, std::string& param) {
  // The text splits at the first "[" and the last "]". For example, "video[intro]" gives kind
  // "video" and param "intro", and "graphfx[a" gives param "a". In "x]y[z" the "]" lies before the
  // "[", so the param is just "z".
  const size_t open = text.find('[');
  if (open == std::string::npos) {
    kind = text;
    param.clear();
    return;
  }
  kind = text.substr(0, open);
  const size_t close = text.rfind(']');
  param = (close != std::string::npos && close > open) ? text.substr(open + 1, close - open - 1)
                                                       : text.substr(open + 1);
}

HOMEndDelayFactory& HOMEndDelayFactory::Instance() {
  // A function-local static, built on first use; its constructor registers the built-in kinds.
  static HOMEndDelayFactory factory;
  return factory;
}

void HOMEndDelayFactory::RegisterBuiltIns() {
  Add("default", &MakeDefaultEndDelay, false);
  Add("graphfx", &MakeGraphFXEndDelay, false);
  Add("video", &MakeVideoEndDelay, false);
}

void HOMEndDelayFactory::Add(const std::string& kind, Creator creator, bool replace) {
  // An empty name or a null creator is ignored. The name is hashed with case ignored, so "Video"
  // and "video" share one entry.
  if (kind.empty() || !creator) return;
  const uint32_t key = HashName(kind, true);
  auto it = creators_.find(key);
  if (it == creators_.end()) {
    creators_.emplace(key, creator);
  } else if (replace) {
    it->second = creator;
  }
}

// The parameter is set on the made delay before the caller starts it.
HOMMinigameEndDelay* HOMEndDelayFactory::Create(const std::string& text,
                                                HOMMinigameBase* minigame) const {
  std::string kind;
  std::string param;
  SplitKindText(text, kind, param);
  auto it = creators_.find(HashName(kind, true));
  if (it == creators_.end()) {
    // The fallback drops the parameter meant for the unknown kind.
    it = creators_.find(HashName("default", true));
    // For example, "sparkle[x]" with no "sparkle" kind gives a "default" delay with an empty
    // param, not "x".
    param.clear();
  }
  // Null comes back only when "default" is gone too, e.g. after Clear.
  if (it == creators_.end()) return nullptr;
  HOMMinigameEndDelay* made = it->second(minigame);
  if (made) made->param = param;
  return made;
}

}  // namespace hom
