/*
 * Plays one story at a time through a single player created on first use. Start splits
 * "name[type]" and has the story factory build that kind, falling back to the page storyboard. It
 * then finds or loads the story panel, binds its skip, back and forward buttons, and starts the
 * story at its name. Update advances the cool-down and the story, and marks the end once the story
 * is at its end and no longer busy, showing the summary popup when the story asks for one.
 * RefreshUI, called on start and on every render, switches between the full frame and the bare
 * text line according to the current page. Stop finishes an unfinished story, hides the panel and
 * unmutes the audio loops. HOMStoryboardStory and HOMVideoStory adapt gameflow::Storyboard and
 * cutscene::VideoStoryboard to the HOMStory calls.
 */
#include "hom/room/hom_story_player.h"

#include "audio/audio_manager.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "cutscene/video_storyboard.h"
#include "gameflow/storyboard.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_story_summary.h"
#include "ui/keyboard_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// Never destroyed at exit: overlays and the popup manager may still ask for it then, and its
// story holds widgets the interface has already deleted.
HOMStoryPlayer*& StoryPlayerSlot() {
  // This is a plain pointer: Instance() fills it with new, and only ResetInstance() deletes it.
  static HOMStoryPlayer* player = nullptr;
  return player;
}

// These are the creators the factory registers under "storyboard" and "video".
std::unique_ptr<HOMStory> CreateStoryboardStory(HOMStoryPlayer* player) {
  return std::make_unique<HOMStoryboardStory>(player);
}

std::unique_ptr<HOMStory> CreateVideoStory(HOMStoryPlayer* player) {
  return std::make_unique<HOMVideoStory>(player);
}

// Null widgets are skipped, so a panel file that lacks a named widget only loses that widget's
// show and hide.
void StoryShow(ui::UIWidget* widget, bool show) {
  if (widget) widget->SetVisible(show);
}

}  // namespace

// --- Page storyboard -------------------------------------------------------------------------

HOMStoryboardStory::HOMStoryboardStory(HOMStoryPlayer* player) : HOMStory(player) {}

HOMStoryboardStory::~HOMStoryboardStory() = default;

// content_ stays null until CreateContent runs. CreateStory calls it right after making the story,
// so this assert reports use of a story built some other way.
bool HOMStoryboardStory::HasContent() const {
  if (content_) return true;
  PROGRAMMER_ASSERT();
  return false;
}

void HOMStoryboardStory::CreateContent() {
  content_ = std::make_unique<gameflow::Storyboard>();
  content_->fitImages = true;
  // The storyboard's panel is made visible before its pages are loaded from kFile.
  if (ui::UIWidget* panel = content_->GetPanel()) panel->SetVisible(true);
  content_->Load(std::string(kFile));
}

void HOMStoryboardStory::Start(const std::string& name) {
  if (HasContent()) content_->GoToPage(name);
}

// End and Skip both finish the storyboard, so IsAtEnd becomes true.
void HOMStoryboardStory::End() {
  if (HasContent()) content_->Finish();
}

void HOMStoryboardStory::Update(float dt) {
  if (HasContent()) content_->Update(dt);
}

void HOMStoryboardStory::Render(const Vec2& /*origin*/, float /*scale*/) {
  if (HasContent()) content_->Render();
}

void HOMStoryboardStory::Skip() {
  if (HasContent()) content_->Finish();
}

void HOMStoryboardStory::Prev() {
  if (HasContent()) content_->PrevPage();
}

void HOMStoryboardStory::Next() {
  if (HasContent()) content_->NextPage();
}

bool HOMStoryboardStory::IsAtEnd() {
  return HasContent() && content_->IsFinished();
}

bool HOMStoryboardStory::IsBusy() {
  if (!HasContent()) return false;
  // Busy during an enter or exit transition or while a page change is pending. The player holds
  // the end back until this is false, so the last page's exit transition is allowed to play out.
  return content_->GetEnterTransition() || content_->GetExitTransition() ||
         content_->GetPendingPage();
}

bool HOMStoryboardStory::ShowUI() {
  // Without content or a current page the frame is shown.
  if (!HasContent()) return true;
  const gameflow::StoryboardPage* page = content_->GetCurrentPage();
  return !page || page->showUI;
}

bool HOMStoryboardStory::AutoAdvance() {
  if (!HasContent()) return false;
  const gameflow::StoryboardPage* page = content_->GetCurrentPage();
  // Without a page nothing auto-advances here, unlike the video story, which auto-advances when it
  // has no slide.
  return page && page->autoAdvance != 0;
}

std::string HOMStoryboardStory::GetText() {
  if (!HasContent()) return std::string();
  const gameflow::StoryboardPage* page = content_->GetCurrentPage();
  return page ? page->text : std::string();
}

background::BGScene* HOMStoryboardStory::GetInputReceiver() {
  return HasContent() ? &content_->GetStage() : nullptr;
}

// --- Video storyboard ------------------------------------------------------------------------

HOMVideoStory::HOMVideoStory(HOMStoryPlayer* player) : HOMStory(player) {}

HOMVideoStory::~HOMVideoStory() {
  // The video panel is hidden when the story goes, since End is not called if the story already
  // stood at its end.
  if (content_) content_->ShowPanel(false);
}

void HOMVideoStory::CreateContent() {
  content_ = std::make_unique<cutscene::VideoStoryboard>();
}

void HOMVideoStory::Start(const std::string& name) {
  // Before CreateContent every call on this story does nothing.
  if (!content_) return;
  content_->Start(name);
  content_->ShowPanel(true);
}

void HOMVideoStory::End() {
  if (!content_) return;
  content_->Finish();
  content_->ShowPanel(false);
}

void HOMVideoStory::Update(float dt) {
  if (content_) content_->Update(dt);
}

void HOMVideoStory::Render(const Vec2& origin, float scale) {
  if (!content_) return;
  content_->Render(origin, scale);
  if (debug_) RenderDebug(origin, scale);
}

void HOMVideoStory::RenderDebug(const Vec2& origin, float scale) {
  if (content_) content_->RenderDebug(origin, scale);
}

void HOMVideoStory::Skip() {
  if (content_) content_->Finish();
}

void HOMVideoStory::Prev() {
  if (content_) content_->Prev();
}

void HOMVideoStory::Next() {
  if (content_) content_->Next();
}

bool HOMVideoStory::IsAtEnd() {
  // Without content the story counts as ended, so the player ends at once. Otherwise the index has
  // passed the last slide; for example, index 3 of 3 slides is the end.
  return !content_ || content_->GetIndex() >= content_->GetSlideCount();
}

bool HOMVideoStory::WantsSummary() {
  // The summary is requested only once the video storyboard reports itself finished, which is a
  // separate test from the slide index used by IsAtEnd.
  return content_ && content_->IsFinished();
}

bool HOMVideoStory::ShowUI() {
  const cutscene::VideoStoryboardSlide* slide = content_ ? content_->GetCurrentSlide() : nullptr;
  return !slide || slide->showUI;
}

bool HOMVideoStory::AutoAdvance() {
  const cutscene::VideoStoryboardSlide* slide = content_ ? content_->GetCurrentSlide() : nullptr;
  return !slide || slide->autoAdvance;
}

std::string HOMVideoStory::GetText() {
  const cutscene::VideoStoryboardSlide* slide = content_ ? content_->GetCurrentSlide() : nullptr;
  return slide ? slide->text : std::string();
}

// --- Factory ---------------------------------------------------------------------------------

HOMStoryFactory& HOMStoryFactory::Instance() {
  static HOMStoryFactory factory;
  return factory;
}

HOMStoryFactory::HOMStoryFactory() {
  ResetToDefaults();
}

void HOMStoryFactory::ResetToDefaults() {
  // This re-registers both kinds under their names; the third argument is passed as the factory
  // expects.
  Register("storyboard", &CreateStoryboardStory, true);
  Register("video", &CreateVideoStory, true);
}

// --- Player ----------------------------------------------------------------------------------

HOMStoryPlayer& HOMStoryPlayer::Instance() {
  HOMStoryPlayer*& slot = StoryPlayerSlot();
  // The first call creates the player; it is never deleted at exit, as the slot's comment
  // explains.
  if (!slot) slot = new HOMStoryPlayer();
  return *slot;
}

HOMStoryPlayer* HOMStoryPlayer::Existing() {
  // Unlike Instance(), this never creates a player.
  return StoryPlayerSlot();
}

void HOMStoryPlayer::ResetInstance() {
  HOMStoryPlayer*& slot = StoryPlayerSlot();
  delete slot;
  slot = nullptr;
}

// The story summary popup joins the popup container here once it exists.
HOMStoryPlayer::HOMStoryPlayer() = default;

HOMStoryPlayer::~HOMStoryPlayer() = default;

void HOMStoryPlayer::DeleteStory() {
  // Only the story goes; the panel and widget pointers stay for the next CreateStory.
  story_.reset();
}

void HOMStoryPlayer::SetText2() {
  // text2_ needs both the widget and a story to be set.
  if (text2_ && story_) text2_->SetText(story_->GetText());
}

void HOMStoryPlayer::Start(const std::string& specification) {
  // active_ is cleared only by Stop, so an ended but unstopped story also blocks a new Start.
  if (active_) return;
  story_.reset();
  // For example, "intro[video]" gives storyName_ "intro" and storyType_ "video". Any type the
  // factory does not know falls back to the page storyboard in CreateStory.
  util::SplitEnclosed(specification, '[', ']', storyName_, storyType_);
  CreateStory(storyType_);
  if (!story_) {
    // Nothing to play: whoever waits for the end sees it at once.
    ended_ = true;
    return;
  }
  story_->Start(storyName_);
  SetText2();
  // This restarts the advance cool-down with the same values that the forward button and the
  // overlay's click use.
  cooldown_ = math::Counter(kAdvanceCooldown, kAdvanceCooldown);
  active_ = true;
  ended_ = false;
  // This is paired with MuteLoops(false) in Stop.
  audio::AudioManager::Instance().MuteLoops(true);
  // The story's frame (text, Skip, the arrows) lies over the game's own bars.
  if (panel_) ui::UIManager::Instance().BringToFront(panel_);
  // The refresh happens here, so the frame and text match the first page before the first Render.
  RefreshUI();
}

void HOMStoryPlayer::CreateStory(const std::string& type) {
  // The old story is dropped before the new one is made; the developer recreate key goes through
  // here too.
  story_.reset();
  HOMStoryFactory& factory = HOMStoryFactory::Instance();
  story_ = factory.Create(type, this);
  // For an unknown type the page storyboard is used.
  if (!story_) story_ = factory.Create("storyboard", this);
  if (!story_) {
    PROGRAMMER_ASSERT();
    return;
  }
  story_->CreateContent();
  ui::UIManager& manager = ui::UIManager::Instance();
  // A panel already loaded under kPanelName is reused; otherwise it is loaded from kPanelFile. If
  // that fails, every widget pointer stays null and the story plays without a frame.
  panel_ = manager.FindPanel(kPanelName);
  if (!panel_) {
    vfs::FileData file;
    if (vfs::FileSystem::Instance().Open(kPanelFile, file)) panel_ = manager.LoadPanel(file);
  }
  // All pointers are cleared first, so none are left from an earlier panel when a lookup fails.
  mainFrame_ = buttonSkip_ = buttonLeft_ = buttonRight_ = textContainer_ = text2_ = nullptr;
  if (!panel_) return;
  mainFrame_ = panel_->FindByName("story_main_frame");
  buttonSkip_ = panel_->FindByName("btn_skip");
  buttonLeft_ = panel_->FindByName("btn_left");
  buttonRight_ = panel_->FindByName("btn_right");
  textContainer_ = panel_->FindByName("story_text_container");
  text2_ = panel_->FindByName("story_text2");
  if (buttonSkip_) {
    // The delegates are bound to this player; it lives until ResetInstance.
    buttonSkip_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&HOMStoryPlayer::OnSkipClicked>(this));
  }
  if (buttonLeft_) {
    buttonLeft_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&HOMStoryPlayer::OnBackClicked>(this));
  }
  if (buttonRight_) {
    buttonRight_->SetEventDelegate(
        ui::kEventLmbRelease, ui::EventDelegate::Make<&HOMStoryPlayer::OnForwardClicked>(this));
  }
}

void HOMStoryPlayer::Update(float dt) {
  // Once ended, nothing advances until a new Start.
  if (!active_ || ended_) return;
  cooldown_.Advance(dt);
  if (story_) story_->Update(dt);
  // The end is taken only when the story is at its end and not busy. For example, after Next on
  // the last page, the exit transition must finish before ended_ is set.
  if (!story_ || !story_->IsAtEnd() || story_->IsBusy()) return;
  ended_ = true;
  // The summary popup is looked up by the story's name and shows only if a summary record exists.
  if (story_->WantsSummary()) ShowStorySummary(storyName_);
}

void HOMStoryPlayer::Render(bool force) {
  // force draws a story that Stop has already made inactive; without a story nothing is drawn.
  if ((!active_ && !force) || !story_) return;
  RefreshUI();
  story_->Render(Vec2(0.0f, 0.0f), 1.0f);
}

void HOMStoryPlayer::RefreshUI() {
  if (!story_) return;
  SetText2();
  // Without a main frame no widget is toggled, but the story is still told of the refresh.
  if (mainFrame_) {
    if (story_->ShowUI()) {
      StoryShow(mainFrame_, true);
      StoryShow(text2_, false);
      StoryShow(textContainer_, true);
    } else {
      // With the frame hidden, the bare text line replaces the text container, and the right arrow
      // shows only on pages that do not advance by themselves. In the frame branch the arrow is
      // left as it was.
      StoryShow(mainFrame_, false);
      StoryShow(text2_, true);
      StoryShow(textContainer_, false);
      StoryShow(buttonRight_, !story_->AutoAdvance());
    }
  }
  story_->OnUIRefreshed();
}

void HOMStoryPlayer::Next() {
  // IsPlaying needs an active, unended player with a story.
  if (!IsPlaying()) return;
  story_->Next();
  SetText2();
}

void HOMStoryPlayer::OnSkipClicked(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  if (IsPlaying()) story_->Skip();
}

void HOMStoryPlayer::OnBackClicked(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  if (IsPlaying()) story_->Prev();
}

void HOMStoryPlayer::OnForwardClicked(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  // Clicks during the cool-down are dropped; each accepted click restarts it.
  if (!IsPlaying() || !cooldown_.IsFinished()) return;
  Next();
  cooldown_ = math::Counter(kAdvanceCooldown, kAdvanceCooldown);
}

void HOMStoryPlayer::Stop() {
  // Stop on an inactive player does nothing, so Close after the story has already stopped changes
  // nothing here.
  if (!active_) return;
  // A story already at its end is not ended a second time.
  if (story_ && !story_->IsAtEnd()) story_->End();
  StoryShow(panel_, false);
  active_ = false;
  // ended_ is set so the overlay's UpdateAnims sees the end.
  ended_ = true;
  audio::AudioManager::Instance().MuteLoops(false);
}

void HOMStoryPlayer::OnKey(const input::KeyRecord& key) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  // Developer keys are checked before the skip rule; HOMSysOpt may be null, in which case every
  // key skips.
  if (options && options->IsDeveloperMode()) {
    if (key.code == kKeyRecreate) {
      // This builds a fresh story of the same type and looks up the panel widgets again, without
      // calling Start on it.
      CreateStory(storyType_);
      return;
    }
    if (key.code == kKeyDebugText) {
      if (story_) story_->ToggleDebug();
      return;
    }
  }
  // Any other key skips the story.
  if (IsPlaying()) Stop();
}

}  // namespace hom
