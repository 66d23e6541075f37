/*
 * Plays a storyboard from a script's Storyboard table. Load turns each table entry into a page.
 * GoToPage, NextPage and PrevPage only choose a pending page and its fades; Update does the rest
 * in a fixed order. While an exit fade runs the old page stays. When it ends, the next Update
 * makes the pending page current, rebuilds the stage if the background differs and starts the
 * page's audio, and only then does the enter fade run. Each Update also pans and zooms the stage
 * from the time spent on the page, and Render draws the stage under whichever fade is active.
 */
#include "gameflow/storyboard.h"

#include <algorithm>

#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/quad_builder.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace gameflow {

namespace {

float StoryClamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A zero or negative duration counts as already complete, so a page with PanDuration 0 sits at its
// end point at once; time 0.5 of duration 2 gives 0.25.
float StoryProgress(float time, float duration) {
  return duration > 0.0f ? StoryClamp01(time / duration) : 1.0f;
}

// Builds one quad in the scratch vertex buffer and draws it with the given texture; it does
// nothing when there is no graphics device.
void StoryDrawQuad(const Vec2& pos, const Vec2& size, const Vec2& uv1, const Vec2& uv2,
                   uint32_t colour, Image* image) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  ScreenVertex* vertices = GetScratchVertices();
  const int count = BuildQuad(pos, size, uv1, uv2, colour, vertices);
  graphics->SetTexture(0, image);
  graphics->DrawArray(vertices, static_cast<uint32_t>(count), GPT_TRIANGLELIST);
}

}  // namespace

// --- Transitions -----------------------------------------------------------------------------

bool StoryboardTransition::Update(float dt) {
  // OnDone runs in every update after the countdown has passed zero, not just once; the storyboard
  // resets a transition as soon as Update returns true.
  counter.Advance(dt);
  if (IsDone()) OnDone();
  return IsDone();
}

int32_t StoryboardTransitionFade::GetAlpha() const {
  // t is the elapsed fraction. With the 0.4 s duration and 0.1 s remaining, t is 0.75, giving
  // alpha 63 when fading in (opaque black to clear) and 191 when fading out. A negative remaining
  // time clamps t to 1.
  const float t =
      counter.duration > 0.0f ? StoryClamp01(1.0f - counter.remaining / counter.duration) : 1.0f;
  const auto alpha = static_cast<int32_t>((fadeIn ? 1.0f - t : t) * 255.0f);
  return std::clamp(alpha, 0, 255);
}

void StoryboardTransitionFade::Render() {
  // Alpha goes in the top byte and the colour bits stay zero, so this is an untextured black quad
  // over the unit rectangle.
  const uint32_t colour = static_cast<uint32_t>(GetAlpha()) << 24;
  StoryDrawQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), colour,
                nullptr);
}

// --- Storyboard ------------------------------------------------------------------------------

Storyboard::Storyboard() {
  // A story panel the UI manager already knows is reused, and kPanelFile is loaded only when there
  // is none. Without a panel every widget pointer stays null, and the methods that use them skip
  // those steps.
  ui::UIManager& manager = ui::UIManager::Instance();
  panel_ = manager.FindWidget("story");
  if (!panel_) {
    vfs::FileData file;
    if (vfs::FileSystem::Instance().Open(kPanelFile, file)) panel_ = manager.LoadPanel(file);
  }
  if (!panel_) return;
  textContainer_ = panel_->FindByName("story_text_container");
  text_ = panel_->FindByName("story_text");
  title_ = panel_->FindByName("story_title");
  controls_ = panel_->FindByName("story_controls");
  frame_ = panel_->FindByName("story_frame");
  if (controls_) {
    buttonLeft_ = controls_->FindByName("btn_left");
    buttonSkip_ = controls_->FindByName("btn_skip");
    buttonRight_ = controls_->FindByName("btn_right");
  }
}

Storyboard::~Storyboard() {
  // The panel belongs to the UI manager, so it is hidden rather than deleted.
  if (panel_) panel_->SetVisible(false);
}

void Storyboard::SetControlsActive(bool active) {
  if (controls_) controls_->SetActive(active);
}

void Storyboard::StopPageAudio() {
  audio::Audio& audio = audio::Audio::Instance();
  // -1 marks no playing channel. Both handles are set back, so a second call stops nothing.
  if (voiceoverHandle_ != -1) audio.StopChannel(static_cast<uint32_t>(voiceoverHandle_));
  if (soundHandle_ != -1) audio.StopChannel(static_cast<uint32_t>(soundHandle_));
  voiceoverHandle_ = -1;
  soundHandle_ = -1;
}

void Storyboard::Load(const std::string& path) {
  script::StateHolder::Load(path);
  {
    // A failed load, or a Storyboard global that is missing or not a table, returns here and
    // leaves the previous pages in place.
    LuaPlus::LuaObject table = HasState() ? GetObject("Storyboard") : LuaPlus::LuaObject();
    if (!table.IsTable()) {
      VLOG(MSG_ERROR, "unable to load Storyboard objects from " << path);
      return;
    }
    // The pending and current pages point into the old list: both are forgotten with it.
    current_ = nullptr;
    pending_ = nullptr;
    autoAsked_ = false;
    pages_.clear();
    // Lua arrays are 1-based. Entries that are not tables are skipped, and the defaults below
    // match those in StoryboardPage.
    const int count = table.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = table.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      auto page = std::make_unique<StoryboardPage>();
      page->name = script::ReadString(entry, "Name", "");
      page->background = script::ReadString(entry, "BGScene", "");
      page->text = script::ReadString(entry, "Text", "");
      page->title = script::ReadString(entry, "Title", "");
      page->fromX = script::ReadFloat(entry, "FromX", 0.0f);
      page->fromY = script::ReadFloat(entry, "FromY", 0.0f);
      page->toX = script::ReadFloat(entry, "ToX", 0.0f);
      page->toY = script::ReadFloat(entry, "ToY", 0.0f);
      page->enterEffect = script::ReadString(entry, "EnterEffect", "none");
      page->exitEffect = script::ReadString(entry, "ExitEffect", "none");
      page->panDuration = script::ReadFloat(entry, "PanDuration", 1.0f);
      page->sceneDuration = script::ReadFloat(entry, "SceneDuration", 0.0f);
      page->next = script::ReadString(entry, "Next", "");
      page->prev = script::ReadString(entry, "Prev", "");
      page->voiceover = script::ReadString(entry, "Voiceover", "");
      page->sound = script::ReadString(entry, "Sound", "");
      page->music = script::ReadString(entry, "Music", "");
      page->scaleDuration = script::ReadFloat(entry, "ScaleDuration", 0.5f);
      page->scaleFrom = script::ReadFloat(entry, "ScaleFrom", 1.2f);
      page->scaleTo = script::ReadFloat(entry, "ScaleTo", 1.2f);
      page->autoAdvance = script::ReadInt(entry, "AutoAdvance", 0);
      page->showUI = script::ReadBool(entry, "ShowUI", true);
      pages_.push_back(std::move(page));
    }
    if (pages_.empty()) VLOG(MSG_ERROR, "Storyboard object file empty (" << path);
  }
  // current_ was just cleared, so ShowPage returns at once. The stage stays blank until GoToPage
  // picks a page and Update makes it current.
  ResetStage();
  ShowPage(true);
  enter_.reset();
  exit_.reset();
  CloseState();
}

void Storyboard::Start() {
  ResetStage();
  ShowPage(true);
  SetControlsActive(true);
}

void Storyboard::ResetStage() {
  stage_.Clear();
  stage_.UnloadResources();
  stage_.SetBackgroundImage(GetBlankBackground());
  stage_.SetCameraPosition(Vec2(0.0f, 0.0f));
  SetText("", "");
}

std::unique_ptr<StoryboardTransition> Storyboard::MakeTransition(const std::string& effect) {
  // Effect names are compared without case. Any other name, including the default none, gives no
  // transition, so the page changes without a fade.
  if (util::EqualsNoCase(effect, "fadein")) return std::make_unique<StoryboardTransitionFade>(true);
  if (util::EqualsNoCase(effect, "fadeout")) {
    return std::make_unique<StoryboardTransitionFade>(false);
  }
  return nullptr;
}

bool Storyboard::GoToPage(const std::string& name) {
  // While either fade runs, the request is ignored but still reported as handled.
  if (enter_ || exit_) return true;
  const StoryboardPage* page = nullptr;
  for (const auto& each : pages_) {
    // The first page whose name matches without regard to case wins.
    if (util::EqualsNoCase(each->name, name)) {
      page = each.get();
      break;
    }
  }
  if (!page) return false;
  pending_ = page;
  enter_.reset();
  exit_.reset();
  // There is no exit fade when no page is current yet or when the target is the page already
  // shown.
  if (current_ && current_ != page) exit_ = MakeTransition(current_->exitEffect);
  enter_ = MakeTransition(page->enterEffect);
  // AutoAdvance 1 turns the controls off and any other value leaves them on; the back button shows
  // only when the target page has a Prev.
  SetControlsActive(page->autoAdvance != 1);
  if (buttonLeft_) buttonLeft_->SetVisible(!page->prev.empty());
  return true;
}

bool Storyboard::NextPage() {
  // A Next equal to END in any case, or no current page, ends the storyboard. A Next that names no
  // page returns false and leaves it running.
  if (current_ && !util::EqualsNoCase(current_->next, kEnd)) return GoToPage(current_->next);
  Finish();
  return false;
}

bool Storyboard::PrevPage() {
  if (current_ && !current_->prev.empty()) return GoToPage(current_->prev);
  return false;
}

void Storyboard::Finish() {
  SetControlsActive(false);
  StopPageAudio();
  // Only sets the flag, which the owner reads through IsFinished; the stage and panel are left as
  // they are.
  finished_ = true;
}

bool Storyboard::Update(float dt) {
  pageTime_ += dt;
  if (current_) {
    const StoryboardPage& page = *current_;
    // The camera moves linearly from the From point to the To point: PanDuration 2 and pageTime_
    // 0.5 give p 0.25, a quarter of the way.
    const float p = StoryProgress(pageTime_, page.panDuration);
    stage_.SetCameraPosition(
        Vec2(page.fromX + (page.toX - page.fromX) * p, page.fromY + (page.toY - page.fromY) * p));
    const float q = StoryProgress(pageTime_, page.scaleDuration);
    // Both zoom slots get the same value, going from ScaleFrom to ScaleTo over ScaleDuration; with
    // the defaults of 1.2 to 1.2 it stays constant.
    zoom_[0] = zoom_[1] = page.scaleFrom + (page.scaleTo - page.scaleFrom) * q;
    // Asked once, and only while no fade runs and no page waits, which would refuse it.
    const bool idle = !enter_ && !exit_ && !pending_;
    // Auto-advance waits for both the pan and the zoom to finish, and any non-zero AutoAdvance
    // value triggers it. On a page whose Next is END, NextPage finishes the storyboard.
    if (page.autoAdvance != 0 && idle && !autoAsked_ && p >= 1.0f && q >= 1.0f) {
      autoAsked_ = true;
      NextPage();
    }
  }
  stage_.Tick(dt);

  if (exit_) {
    // The controls stay off until the coming page has faded in: a click meant for the page
    // that is leaving is not taken by the next one.
    SetControlsActive(false);
    if (textContainer_) textContainer_->SetVisible(false);
    if (exit_->Update(dt)) {
      OnTransitionDone(exit_.get());
      exit_.reset();
    }
  } else if (!pending_) {
    // A page that advances by itself keeps its controls off (AutoAdvance 1).
    const bool controls = !current_ || current_->autoAdvance != 1;
    if (!enter_) {
      SetControlsActive(controls);
    } else if (enter_->Update(dt)) {
      SetControlsActive(controls);
      OnTransitionDone(enter_.get());
      enter_.reset();
    }
  } else {
    // This branch runs only after any exit fade has gone, and the enter fade made by GoToPage
    // waits until it clears pending_. Page time restarts, so pan and zoom begin again from the
    // page's From values.
    pageTime_ = 0.0f;
    autoAsked_ = false;
    // The stage is rebuilt only when the background name differs, so consecutive pages on one
    // background keep their loaded scene.
    const bool changed = !current_ || current_->background != pending_->background;
    current_ = pending_;
    ShowPage(changed);
    // The previous page's voice-over and sound stop before the new ones start. Music changes only
    // when the page names a track, so otherwise it carries over.
    StopPageAudio();
    audio::Audio& audio = audio::Audio::Instance();
    if (!current_->voiceover.empty()) {
      voiceoverHandle_ = static_cast<int32_t>(audio.PlaySample(current_->voiceover, 1.0f));
    }
    if (!current_->sound.empty()) {
      soundHandle_ = static_cast<int32_t>(audio.PlaySample(current_->sound, 1.0f));
    }
    if (!current_->music.empty()) {
      audio::AudioManager::Instance().SetMusicTrack(current_->music, true);
    }
    pending_ = nullptr;
  }

  if (panel_) {
    // While the stage editor is open, the panel is hidden and made inactive in every update; it is
    // shown again once the editor closes.
    if (stage_.HasEditor()) {
      panel_->SetVisible(false);
      panel_->SetActive(false);
    } else {
      panel_->SetVisible(true);
      panel_->SetActive(true);
      if (frame_ && current_ && !current_->showUI) frame_->SetVisible(false);
    }
  }
  return true;
}

void Storyboard::ShowPage(bool backgroundChanged) {
  // Without a current page nothing changes, not even the stage tick.
  if (!current_) return;
  SetText(current_->text, current_->title);
  if (backgroundChanged) {
    stage_.UnloadResources();
    stage_.Clear();
    // A page names a scene script or, without one, a picture: only a script that is there
    // is run, so a picture page logs no missing script.
    const std::string script = "storyboard/" + current_->background + ".lua";
    // The existence check uses the lower-cased path; the load uses the path as written.
    const bool hasScript = vfs::FileSystem::Instance().Exists(util::ToLower(script));
    LuaPlus::LuaState* state = hasScript ? script::CreateState(false) : nullptr;
    // A script that fails to load, or whose scene fails, falls back to treating the background
    // name as a picture.
    if (state && script::LoadScriptFile(state, script) && stage_.LoadFromScript(state)) {
      // The scene came from its script.
    } else {
      stage_.SetBackgroundImage(current_->background);
    }
    // The Lua state is only needed while loading, so it is destroyed here whichever way loading
    // went.
    if (state) LuaPlus::LuaState::Destroy(state);
    // A new scene starts at the page's From point, and Update pans from there.
    stage_.SetCameraPosition(Vec2(current_->fromX, current_->fromY));
  }
  stage_.Tick(0.0f);
}

void Storyboard::SetText(const std::string& text, const std::string& title) {
  if (!text_) return;
  std::string profileName;
  // The profile name, or an empty string when there is no profile, is the one parameter given to
  // the localised text.
  if (GameRMS* rms = GameRMS::Instance()) {
    if (const RMSProfile* profile = rms->GetCurrentProfile()) profileName = profile->name;
  }
  text_->SetTextW(text.empty() ? std::u16string() : lang::GetStringWithParams(text, {profileName}));
  if (title_) {
    // An empty title hides the title widget instead of showing blank text.
    if (title.empty()) {
      title_->SetVisible(false);
    } else {
      title_->SetText(title);
      title_->SetVisible(true);
    }
  }
  if (!textContainer_) return;
  // The source text is preferred, with the displayed text as a fallback. If both are empty, the
  // container is hidden and nothing is measured.
  std::u16string shown = text_->text.sourceText;
  if (shown.empty()) shown = text_->GetDisplayTextW();
  if (shown.empty()) {
    textContainer_->SetVisible(false);
    return;
  }
  textContainer_->SetVisible(true);
  if (Font* font = text_->text.font) {
    const Vec2 margin = text_->text.borderSize;
    Vec2 position;
    Vec2 measured(0.0f, 0.0f);
    // The text is measured wrapped to the widget's inner width. The widget's new height is the
    // measured height plus both margins, and the container changes by the same amount. With
    // measured 60, margin 5 and old height 40, the height becomes 70 and grow is 30, so a
    // container of 100 becomes 130.
    font->MeasureTextW(shown, Vec2(text_->size.x - 2.0f * margin.x, 1.0f), &position, &measured,
                       Font::kMeasureFlags);
    const float height = measured.y + 2.0f * margin.y;
    const float grow = height - text_->size.y;
    textContainer_->SetSize(Vec2(textContainer_->size.x, textContainer_->size.y + grow));
    text_->SetSize(Vec2(text_->size.x, height));
    text_->SetTextW(shown);
  }
}

void Storyboard::SetCameraPosition(float x, float y) {
  stage_.SetCameraPosition(Vec2(x, y));
}

bool Storyboard::Render() {
  // With the editor open, both layers draw at zoom 1 and no fade is drawn.
  if (stage_.HasEditor()) {
    stage_.RenderBackground(1.0f);
    stage_.RenderForeground(1.0f);
    return true;
  }
  stage_.RenderBackground(zoom_[1]);
  stage_.RenderForeground(zoom_[0]);
  // The exit fade is drawn first in preference; the enter fade is drawn only once the exit fade
  // has gone.
  if (exit_) {
    exit_->Render();
  } else if (enter_) {
    enter_->Render();
  }
  return true;
}

void Storyboard::DrawImage(Image* image, float x, float y, bool blend) {
  // Missing or empty images are skipped. When there is a frame widget, its rectangle replaces x, y
  // and the unit size.
  if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
  Vec2 pos(x, y);
  Vec2 size(1.0f, 1.0f);
  if (frame_) {
    pos = frame_->position;
    size = frame_->size;
  }
  const auto w = static_cast<float>(ScreenMetrics.width);
  const auto h = static_cast<float>(ScreenMetrics.height);
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  // In fit mode the blend flag is not used. For example, a 2560-pixel-wide picture on a
  // 1280-pixel-wide screen with frame width 0.5 gives u up to 0.5 / 2 = 0.25, so 640 texels fill
  // 640 pixels.
  if (fitImages) {
    // The part of the picture that covers the target at one texel per pixel.
    const Vec2 uv2(size.x / (static_cast<float>(image->GetWidth()) / w),
                   size.y / (static_cast<float>(image->GetHeight()) / h));
    StoryDrawQuad(pos, size, Vec2(0.0f, 0.0f), uv2, 0xFFFFFFFFu, image);
    return;
  }
  if (blend) {
    graphics->SetRenderState(6, 7);
    graphics->SetRenderState(7, 3);
  }
  // Otherwise the picture fills the unit rectangle at 0,0 and ignores x and y. v runs to h/w, for
  // example 720/1280 = 0.5625, so the image is sampled in the screen's aspect.
  StoryDrawQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f), Vec2(1.0f, h / w),
                0xFFFFFFFFu, image);
  if (blend) {
    graphics->SetRenderState(6, 7);
    graphics->SetRenderState(7, 8);
  }
}

}  // namespace gameflow
