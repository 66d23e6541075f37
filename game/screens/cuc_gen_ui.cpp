/*
 * Builds the game's minigame panels on the game screen's minigame sub-panel. The generic panel
 * runs a skip countdown of game variable 4 plus 30 s and fills a progress bar from it. When the
 * countdown runs out, the bar hides, the skip button turns on and a sparkle ticks and draws.
 * Opening a panel drops the tooltip, hides the inventory and slides away a shown level name, and
 * closing brings the name back. The page-flip panel captures the board as a page front when it
 * closes on a pending flip, then captures the back and turns the page when the next board opens.
 * The Simon-says panel fades the music while open and slides prefixed messages in through its own
 * sliding panel.
 */
#include "game/screens/cuc_gen_ui.h"

#include <algorithm>
#include <unordered_set>

#include "core/file_system.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_page_flip_book.h"
#include "game/screens/cuc_reward_items.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "particles/effect_store.h"
#include "particles/emitter_group.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_widget.h"

namespace {

// Game variable that adds seconds to the skip wait; every OnSkip in this file sets it back to 0.
constexpr int kSkipExtraVariable = 4;
// Speed handed to StartFlip for the page turn.
constexpr float kFlipSpeed = 1.0f;

// 1 - remaining / duration within 0..1; a countdown of no length is done.
float CountdownProgress(const math::Counter& counter) {
  // The negated test also catches a NaN duration. Example: duration 30, remaining 12 gives 1 - 0.4
  // = 0.6; remaining -1 (run out) gives 1.033, clamped to 1.
  if (!(counter.duration > 0.0f)) return 1.0f;
  return std::clamp(1.0f - counter.remaining / counter.duration, 0.0f, 1.0f);
}

// One template stands in as the factory's maker for each panel type, passing on the room and
// widget the factory gives.
template <typename Panel>
hom::HOMMinigameUIBase* MakePanel(hom::HOMRoom* room, ui::UIWidget* panel) {
  return new Panel(room, panel);
}

}  // namespace

// --- CucGenUI --------------------------------------------------------------------------------

CucGenUI::CucGenUI(hom::HOMRoom* room, ui::UIWidget* panel) : hom::HOMGenUI(room, panel) {}

CucGenUI::~CucGenUI() {
  // Only a sparkle Open took from the cache goes back to it.
  if (sparkle_) part2d::Part2DCache::Instance().Release(sparkle_);
}

void CucGenUI::Load() {
  // The panel is swapped for the game screen's minigame sub-panel (index 6) before the base Load
  // runs, so the base sees that widget.
  panel = CucGameUI::Instance().GetPanelWidget(kGameScreenPanel);
  hom::HOMGenUI::Load();
}

void CucGenUI::Open() {
  hom::HOMGenUI::Open();
  if (countdownEnabled_) {
    // Example: variable 4 at 10 gives a 40 s wait; at -30 it gives 0, and remaining is set to -1
    // so Update treats the wait as over.
    const float wait = static_cast<float>(GetGameVariable(kSkipExtraVariable)) + kSkipWait;
    countdown_.duration = wait;
    // A wait of no length has run out already.
    countdown_.remaining = wait > 0.0f ? wait : -1.0f;
  }
  // Each opening starts with the skip untaken, whatever an earlier run of this panel did.
  skipTaken_ = false;
  if (panel) {
    // A widget of that name that is not a progress bar gives null, and then no bar is driven.
    progress_ = dynamic_cast<ui::UIProgress*>(panel->FindProgress("skip_progress"));
    if (progress_) {
      progress_->SetProgress(CountdownProgress(countdown_));
      progress_->SetVisible(true);
    }
    // The skip button stays off until Update sees the countdown end.
    if (skipButton) skipButton->SetActive(false);
    ShowGoal();
  }
  // The sparkle is taken once and kept across reopenings, until the destructor releases it.
  if (!sparkle_) sparkle_ = part2d::Part2DCache::Instance().Acquire(kSparkleFile, 1, false);
  CucGameUI& gameUI = CucGameUI::Instance();
  gameUI.ShowMinigamePanel(kGameScreenPanel);
  gameUI.ShowInventoryPanel(false);
  // The board fills the play field: the level's name and the name of the thing pointed at
  // (which opened the board) would stand over it.
  gameUI.DropTooltip();
  // The name is hidden only when it stood shown or was sliding in; the flag lets RestoreLevelName
  // bring it back in just that case.
  const int32_t nameState = gameUI.GetSubPanel(kLevelNamePanel).state;
  levelNameHidden_ = gameUI.GetSubPanel(kLevelNamePanel).widget &&
                     (nameState == CucGameUI::kShown || nameState == CucGameUI::kSlidingIn);
  if (levelNameHidden_) gameUI.HidePanel(kLevelNamePanel);
}

void CucGenUI::ShowGoal() {
  ui::UIWidget* goal = panel->FindByName(kGoalWidget);
  if (!goal) return;
  // The goal is the text of the minigame's name + "_GOAL"; a minigame without one shows none
  // rather than its key.
  std::string key;
  if (minigame && minigame->data) key = minigame->data->Name + kGoalSuffix;
  // A minigame without data, or whose key has no text in the string table, gets an empty, hidden
  // goal line.
  if (key.empty() || lang::StrMan::Instance().GetString(key).empty()) {
    goal->SetText("");
    goal->SetVisible(false);
    return;
  }
  goal->SetText(key);
  goal->SetVisible(true);
}

void CucGenUI::Close() {
  hom::HOMGenUI::Close();
  CucGameUI::Instance().ShowMinigamePanel(0);
  RestoreLevelName();
}

void CucGenUI::RestoreLevelName() {
  // Clearing the flag keeps a second Close from showing the name again.
  if (levelNameHidden_) CucGameUI::Instance().ShowPanel(kLevelNamePanel);
  levelNameHidden_ = false;
}

void CucGenUI::Update(float dt) {
  hom::HOMGenUI::Update(dt);
  // While remaining is 0 or above, the countdown runs and the bar follows it. A taken skip freezes
  // the countdown but still refreshes the bar.
  if (countdown_.remaining >= 0.0f) {
    if (!skipTaken_) countdown_.Advance(dt);
    if (progress_) progress_->SetProgress(CountdownProgress(countdown_));
    return;
  }
  if (progress_) progress_->SetVisible(false);
  // This runs every frame after the wait, so the button turns back on unless the skip was taken.
  if (!skipTaken_ && skipButton) skipButton->SetActive(true);
  if (sparkle_) sparkle_->Tick(dt);
}

void CucGenUI::Draw() {
  hom::HOMGenUI::Draw();
  // Drawn after the base, so the sparkle lies over the panel.
  if (sparkle_) sparkle_->Render(Vec2(0.0f, 0.0f), 1.0f, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
}

bool CucGenUI::OnSkip() {
  SetGameVariable(kSkipExtraVariable, 0);
  skipTaken_ = true;
  // A remaining of -1 sends the next Update down the ended branch, where skipTaken_ keeps the
  // button off.
  if (countdownEnabled_) countdown_.remaining = -1.0f;
  return countdownEnabled_;
}

void CucGenUI::OnSkipPressed() {
  // Of these panels, only CucFTDUI and CucPageFlipUI answer true here.
  if (!HasChainSkip()) return;
  SkipChain();
  // The flag is set whether or not SkipChain found a further game; CucPageFlipUI::OnSkip then
  // pends no flip.
  chainSkipUsed_ = true;
}

void CucGenUI::OnClosePressed() {
  if (minigame && !minigame->solved) CucSpecialItems::Instance().CancelCompletions();
}

bool CucGenUI::SkipChain() {
  // Example: A (Type x, next B), B (Type x, next C), C (Type y). From A, last becomes "B"; from B,
  // last becomes "C"; C's type differs, so the walk stops and the holder completes as "C".
  if (!minigame || !holder || !minigame->data) return false;
  const hom::MinigameInfo* first = minigame->data;
  const hom::MinigameInfo* row = first;
  std::string last;
  // A chain that comes back to a row it has passed ends there.
  std::unordered_set<const hom::MinigameInfo*> visited{row};
  while (!row->NextGame.empty() && util::EqualsNoCase(row->Type, first->Type)) {
    const hom::MinigameInfo* next = hom::MinigameData::Instance().Find(row->NextGame);
    // A missing next row, or one already visited, stops the walk with last still naming the
    // previous step.
    if (!next || !visited.insert(next).second) break;
    last = row->NextGame;
    row = next;
  }
  // A first row with no NextGame leaves the holder untouched and returns false.
  if (last.empty()) return false;
  holder->completeWith = last;
  return true;
}

// --- CucPageFlipUI ---------------------------------------------------------------------------

CucPageFlipUI::~CucPageFlipUI() = default;

hom::HOMItem* CucPageFlipUI::FindCoveredItem() const {
  if (!minigame || !minigame->room) return nullptr;
  hom::HOMItem* top = nullptr;
  for (hom::HOMItem* item : minigame->room->Items.Items()) {
    // With >=, the later of two items on one layer wins; null entries are skipped.
    if (item && (!top || item->GetLayer() >= top->GetLayer())) top = item;
  }
  return top;
}

bool CucPageFlipUI::IsTurning() const {
  return GetPageFlipBook().GetState() == PageFlipBook::kTurning;
}

namespace {

void HideForCapture(hom::HOMItem* item, bool hide) {
  if (!item) return;
  item->SetRemoved(hide);
  item->OnVisibilityChanged();
}

}  // namespace

void CucPageFlipUI::Open() {
  PageFlipBook& book = GetPageFlipBook();
  // Only a front captured by an earlier Close gets a back captured and turned. Otherwise the book
  // is released, so no stale page turns.
  if (minigame && book.GetState() == PageFlipBook::kFrontCaptured) {
    covered_ = FindCoveredItem();
    // The top item's own removed state is put back afterwards, rather than just clearing it.
    const bool wasRemoved = covered_ && covered_->IsRemoved();
    HideForCapture(covered_, true);
    CucBookGameObj page(minigame);
    if (book.CaptureBack(page)) book.StartFlip(kFlipSpeed, false);
    HideForCapture(covered_, wasRemoved);
  } else {
    ReleasePageFlipBook();
  }
  // The capture happens before the generic opening hides the inventory, level name and tooltip.
  CucGenUI::Open();
}

void CucPageFlipUI::Close() {
  // flipPending_ comes from OnSkip: the game has a NextGame and no chain skip was used.
  if (flipPending_ && minigame) {
    if (!covered_) covered_ = FindCoveredItem();
    const bool wasRemoved = covered_ && covered_->IsRemoved();
    HideForCapture(covered_, true);
    CucBookGameObj page(minigame);
    PageFlipBook& book = GetPageFlipBook();
    if (book.Create(page)) book.CaptureFront(page);
    HideForCapture(covered_, wasRemoved);
    countdownEnabled_ = false;
  } else {
    ReleasePageFlipBook();
  }
  flipPending_ = false;
  covered_ = nullptr;
  // The capture runs before the base Close; the lines after repeat CucGenUI::Close's steps.
  hom::HOMGenUI::Close();
  CucGameUI::Instance().ShowMinigamePanel(0);
  RestoreLevelName();
}

void CucPageFlipUI::Update(float dt) {
  CucGenUI::Update(dt);
  if (IsTurning()) GetPageFlipBook().Update(dt);
}

void CucPageFlipUI::Draw() {
  hom::HOMGenUI::Draw();
  // The base draw is called directly, so this panel draws no sparkle; the turning page goes over
  // the board.
  if (IsTurning()) GetPageFlipBook().Render(Vec2(0.0f, 0.0f), 1.0f);
}

bool CucPageFlipUI::OnSkip() {
  // Example: NextGame set and no chain skip gives flipPending true and countdownEnabled false, so
  // the countdown is left as it was.
  flipPending_ = !chainSkipUsed_ && minigame && minigame->data && !minigame->data->NextGame.empty();
  countdownEnabled_ = !chainSkipUsed_ && !flipPending_;
  SetGameVariable(4, 0);
  skipTaken_ = true;
  if (countdownEnabled_) countdown_.remaining = -1.0f;
  return countdownEnabled_;
}

// The panel reports busy for as long as the page turns.
bool CucPageFlipUI::IsBusy() {
  return IsTurning();
}

// --- CucSimonSaysPanel -----------------------------------------------------------------------

CucSimonSaysPanel::CucSimonSaysPanel() {
  Setup();
}

// The panel outlives this game: it goes back to its open place, hidden, so that the next
// game's message takes that place as its own instead of where this one left it (slid out, or
// half way, which stood the next message off the screen or cut off at its left edge).
CucSimonSaysPanel::~CucSimonSaysPanel() {
  if (!widget) return;
  PlaceAt(openPos);
  widget->SetVisible(false);
}

void CucSimonSaysPanel::Setup() {
  ui::UIManager& manager = ui::UIManager::Instance();
  // A panel an earlier game loaded is reused; the file is read only when none is registered.
  widget = manager.FindPanel("simonsays");
  if (!widget) {
    vfs::FileData file;
    if (vfs::FileSystem::Instance().Open("ui/simonsays.ui", file)) widget = manager.LoadPanel(file);
  }
  if (widget) {
    text_ = widget->FindByName("message_txt");
    openPos = widget->position;
    // The closed place is the panel's own width left of x = 0, just off the screen at the open
    // height.
    closedPos = Vec2(-widget->size.x, widget->position.y);
    // An earlier game hid it on leaving; it waits left of the screen until a message comes.
    widget->SetVisible(true);
  }
  timer = math::Counter(kSlideTime, -1.0f);
  display_ = math::Counter(kShowTime, kShowTime);
  Snap(false);
}

void CucSimonSaysPanel::Update(float dt) {
  ui::UIListenerSlidingPanel::Update(dt);
  // The 4 s display counts only while the panel is fully open; once it reaches 0 or below, the
  // panel slides out.
  if (state != kOpen) return;
  display_.Advance(dt);
  if (display_.remaining <= 0.0f) Close();
}

void CucSimonSaysPanel::ShowText(const std::string& text) {
  if (text_) text_->SetText(text);
  Open();
  // Each message gets the full 4 s, even one that arrives while another shows.
  display_.remaining = display_.duration;
}

// --- CucSimonSaysUI --------------------------------------------------------------------------

CucSimonSaysUI::CucSimonSaysUI(hom::HOMRoom* room, ui::UIWidget* panel)
    : CucGenUI(room, panel), message_(std::make_unique<CucSimonSaysPanel>()) {}

CucSimonSaysUI::~CucSimonSaysUI() {
  // The message panel parks itself before the base destructor releases the sparkle.
  message_.reset();
}

void CucSimonSaysUI::Open() {
  CucGenUI::Open();
  // open_ gates ShowMessage, so messages from a closed board are dropped.
  open_ = true;
  hom::HOMAudioManager::Instance().FadeMusic(true);
}

void CucSimonSaysUI::Close() {
  open_ = false;
  hom::HOMGenUI::Close();
  CucGameUI::Instance().ShowMinigamePanel(0);
  RestoreLevelName();
  hom::HOMAudioManager::Instance().FadeMusic(false);
}

void CucSimonSaysUI::Update(float dt) {
  CucGenUI::Update(dt);
  if (message_) message_->Update(dt);
}

bool CucSimonSaysUI::OnSkip() {
  // This does not call CucGenUI::OnSkip: it repeats its steps and also raises the music again.
  SetGameVariable(4, 0);
  if (countdownEnabled_) countdown_.remaining = -1.0f;
  skipTaken_ = true;
  hom::HOMAudioManager::Instance().FadeMusic(false);
  return countdownEnabled_;
}

void CucSimonSaysUI::ShowMessage(const std::u16string& text, const std::u16string&) {
  if (!open_ || !minigame || !minigame->data || !message_) return;
  // Example: Name "sim01" and text "RED" show the string "sim01_RED".
  message_->ShowText(minigame->data->Name + "_" + util::WideToUtf8(text));
}

bool CucSimonSaysUI::IsMessageShown() const {
  // A panel still sliding in counts as shown.
  return message_ && (message_->state == ui::UIGenSlidingPanel::kOpening ||
                      message_->state == ui::UIGenSlidingPanel::kOpen);
}

void RegisterCucMinigamePanels() {
  hom::HOMMinigameUIFactory& factory = hom::HOMMinigameUIFactory::Instance();
  // "ui_ftd" builds CucFTDUI: the generic panel with a chain skip.
  factory.Add("ui_generic", &MakePanel<CucGenUI>, true);
  factory.Add("ui_pageflip", &MakePanel<CucPageFlipUI>, true);
  factory.Add("ui_simonsays", &MakePanel<CucSimonSaysUI>, true);
  factory.Add("ui_ftd", &MakePanel<CucFTDUI>, true);
}
