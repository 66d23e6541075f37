/*
 * Runs the lifecycle that every minigame shares. The constructor registers the minigame with the
 * open-minigames list, and the destructor removes it and frees the owned layout, item animation,
 * delays and editor. Begin opens the panel, builds the items, shows the hint and starts the timer;
 * End undoes these steps in roughly the reverse order. Update drives a pending skip, the item
 * animation, the front task of the queue, the delays, the panel and the editor. The item event
 * handlers pass each event to the open-minigames signals, audio, item animation, panel and the
 * item record's actions.
 */
#include "hom/minigame/hom_minigame.h"

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/log.h"
#include "hom/core/hom_game_rms.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_editor.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// The function-local static lets the accessors below return a reference that stays valid even when
// there is no record.
const std::string& MinigameEmptyText() {
  static const std::string empty;
  return empty;
}

// The developer menu is added in Begin and removed in End only under this switch; with no options
// object the switch counts as off.
bool MinigameDeveloperSwitch() {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options && options->IsDeveloperMode();
}

Achievements* MinigameAchievements() {
  return g_app ? g_app->GetAchievements() : nullptr;
}

}  // namespace

HOMMinigameBase::HOMMinigameBase(HOMRoom* minigameRoom) : room(minigameRoom) {
  CheckFullScreen();
  HOMOpenMinigames::Instance().Add(this);
}

// ui is not deleted because it belongs to the holder. ClearTasks gets false here, while End passes
// true.
HOMMinigameBase::~HOMMinigameBase() {
  ClearTasks(false);
  HOMOpenMinigames::Instance().Remove(this);
  delete editor;
  delete layout;
  delete itemAnim;
  delete endDelay;
  delete roundDelay;
  itemRecords.clear();
}

// Answers false when there is no panel, or when the panel shows no list (it is only refreshed
// then). The old lines are dropped only on the true path, so AddItemListLine always appends to a
// fresh list.
bool HOMMinigameBase::StartItemList() {
  if (!ui) return false;
  if (!ui->ShowsItemList()) {
    ui->RefreshItems();
    return false;
  }
  itemRecords.clear();
  return true;
}

// Each line sits behind its own unique_ptr, so the returned reference stays valid while more lines
// are pushed and the vector reallocates. It becomes invalid once StartItemList or the destructor
// clears itemRecords.
MinigameListRecord& HOMMinigameBase::AddItemListLine(HOMItem* item) {
  auto line = std::make_unique<MinigameListRecord>();
  const ItemInfo* info = item->GetRecord();
  line->text = item->GetName();
  line->key = info ? info->Name : item->GetName();
  line->record = info;
  itemRecords.push_back(std::move(line));
  return *itemRecords.back();
}

// The panel receives raw pointers into itemRecords. They point at lines this object still owns,
// and they remain valid only until the next StartItemList.
void HOMMinigameBase::PublishItemList() {
  if (!ui) return;
  std::vector<MinigameListRecord*> list;
  list.reserve(itemRecords.size());
  for (auto& line : itemRecords) list.push_back(line.get());
  ui->SetItemList(list.data(), static_cast<int32_t>(list.size()), false);
}

const std::string& HOMMinigameBase::GetDataName() const {
  return data ? data->Name : MinigameEmptyText();
}

const std::string& HOMMinigameBase::GetGameType() const {
  return data ? data->Type : MinigameEmptyText();
}

bool HOMMinigameBase::DisablesGenericSound() const {
  return data && data->DisableGenericSound;
}

// LoadParams runs only with a record, so overrides can rely on data being set when they call
// GetParam.
void HOMMinigameBase::LoadData(const MinigameInfo* record) {
  data = record;
  if (data) LoadParams();
}

// itemList is reset first, so a record with no list, or a name the lookup cannot find, leaves it
// null rather than stale.
void HOMMinigameBase::FindItemList(const MinigameInfo* record) {
  itemList = nullptr;
  if (!record || record->ItemList.empty()) return;
  itemList = ItemListData::Instance().Find(record->ItemList);
  if (!itemList) {
    VLOG(MSG_BADDATA, "Warning! Could not find itemlist " << record->ItemList << " for minigame "
                                                          << record->Name << " !!!");
  }
}

// The panel is opened and SetupItems is run before the hint. openEditorOnBegin is consumed by one
// Begin even when no editor exists. The timer receives freshStart so it can tell a new start from
// a resumed one.
void HOMMinigameBase::Begin() {
  if (ui) {
    ui->Open();
    SetupItems();
  }
  if (HintsOfferedUnasked() && data && !data->HintID.empty() && room) {
    room->ShowHintText(data->HintID, 1.0f, 0, 0);
  }
  if (openEditorOnBegin) {
    if (HasEditor()) OpenEditor(true);
    openEditorOnBegin = false;
  }
  if (itemAnim) itemAnim->SetActive(true);
  if (IsTimed() && data) {
    if (Achievements* achievements = MinigameAchievements()) {
      achievements->StartTimer(data->Name, freshStart);
    }
  }
  if (MinigameDeveloperSwitch()) AddDeveloperMenu();
}

// The tasks are cleared with stopping and the item animation is stopped before the panel closes.
// The timer stops with false here, whereas OnSolved passes the skipped flag.
void HOMMinigameBase::End() {
  if (MinigameDeveloperSwitch()) RemoveDeveloperMenu();
  ClearTasks(true);
  if (itemAnim) itemAnim->Stop();
  if (ui) ui->Close();
  if (IsTimed() && data) {
    if (Achievements* achievements = MinigameAchievements()) {
      achievements->StopTimer(data->Name, false);
    }
  }
}

// elapsed accumulates across rounds because Restart does not reset it. A skip requested by Skip
// takes effect only on the first update where IsBusy is false. At that point the win sequence
// starts and the end delay is skipped at once.
void HOMMinigameBase::Update(float dt) {
  elapsed += dt;
  if (skipPending && !IsBusy()) {
    if (endDelay) {
      StartWinSequence(false);
      endDelay->Skip(true);
    }
    skipPending = false;
  }
  if (itemAnim) {
    itemAnim->Update(dt);
    // A finished item animation is stopped and deleted here, so later calls see a null pointer and
    // skip it.
    if (itemAnim->finished) {
      itemAnim->Stop();
      delete itemAnim;
      itemAnim = nullptr;
    }
  }
  if (!tasks.empty()) {
    // Only the front task is updated. A finished task is stopped, popped and deleted, then
    // OnTaskDone runs, and only after that does the next task get its Start.
    HOMMinigameTask* first = tasks.front();
    first->Update(dt);
    if (first->finished) {
      first->Stop();
      tasks.pop_front();
      delete first;
      OnTaskDone();
      if (!tasks.empty()) tasks.front()->Start();
    }
  }
  if (endDelay) endDelay->Update(dt);
  if (roundDelay) roundDelay->Update(dt);
  if (ui) ui->Update(dt);
  // A solved minigame has nothing left to hint at: its text must not come back over the win
  // and what follows it (the level's end popups).
  if (room && !solved && !room->IsTooltipShown() && data && !data->HintID.empty() &&
      HintsOfferedUnasked()) {
    // The hint is shown again on every update that finds no tooltip showing, with a 4-second
    // duration, until the minigame is solved.
    room->ShowHintText(data->HintID, 4.0f, -1, 0);
  }
  if (editor) {
    editor->Tick(dt);
    // A closed minigame editor is deleted by the first update that finds it closed.
    auto* own = dynamic_cast<editor::MinigameEditorBase*>(editor);
    // Only editors derived from MinigameEditorBase expose closed; any other editor stays alive
    // until the destructor.
    if (own && own->closed) {
      own->Deactivate();
      delete editor;
      editor = nullptr;
      OnEditorClosed();
    }
  }
}

void HOMMinigameBase::Skip() {
  // A second Skip before Update consumes the first would fire onSkipped and AutoSolve again, so it
  // is ignored. skipped stays true afterwards and is passed to StopTimer in OnSolved.
  if (skipPending) return;
  skipped = true;
  HOMOpenMinigames::Instance().onSkipped.Fire(this, nullptr);
  AutoSolve();
  skipPending = true;
}

// The item animation is drawn first and the round delay last. Of the queue, only the running front
// task is drawn.
void HOMMinigameBase::Draw(const Vec2& offset, float scale) {
  if (itemAnim) itemAnim->Draw(offset, scale);
  if (!tasks.empty()) tasks.front()->Draw(offset, scale);
  if (endDelay) endDelay->Draw(offset, scale);
  if (roundDelay) roundDelay->Draw(offset, scale);
}

void HOMMinigameBase::DrawTop(const Vec2& offset, float scale) {
  if (itemAnim) itemAnim->DrawTop(offset, scale);
  if (!tasks.empty()) tasks.front()->DrawTop(offset, scale);
  if (ui) ui->Draw();
  if (endDelay) endDelay->DrawTop(offset, scale);
  if (roundDelay) roundDelay->DrawTop(offset, scale);
}

// The editor is rendered under the panel's top layer.
void HOMMinigameBase::DrawOverlay(const Vec2& offset, float scale) {
  if (editor) editor->Render(offset, scale);
  if (ui) ui->DrawTopLayer();
}

void HOMMinigameBase::DrawItemAnim(const Vec2& offset, float scale) {
  if (itemAnim) itemAnim->DrawOverlay(offset, scale);
}

bool HOMMinigameBase::NextRound(int32_t /*round*/) {
  Restart();
  return true;
}

// The round range is one-based and inclusive. For example, from 2 and to 3 with holder->round 1
// gives r = 2, which is in range; with round 0 it gives r = 1, which is out. An empty or invalid
// range (from < 1 or to < from), a single-round record or a missing holder accepts every entry.
bool HOMMinigameBase::IsRoundInRange(int32_t from, int32_t to) {
  if (from < 1 || to < from) return true;
  if (data && data->Rounds < 2) return true;
  if (!holder) return true;
  const int32_t r = holder->round + 1;
  return from <= r && r <= to;
}

// holder->round counts from zero. With Rounds 3, round 2 gives 3 >= 3, which is the last round.
// With no holder or record, every round counts as last.
bool HOMMinigameBase::IsLastRound() {
  if (!holder || !data) return true;
  return holder->round + 1 >= data->Rounds;
}

// freshStart is set so the Begin of a family deals a new round instead of keeping restored state.
void HOMMinigameBase::Restart() {
  solved = false;
  won = false;
  freshStart = true;
  Begin();
}

// OnRoundEnd is called for every solved round. Completion and the timer stop happen only on the
// last round, and the timer records whether the minigame was skipped.
void HOMMinigameBase::OnSolved() {
  solved = true;
  won = true;
  const bool last = IsLastRound();
  OnRoundEnd(last, true);
  if (!last) return;
  OnComplete();
  if (IsTimed() && data) {
    if (Achievements* achievements = MinigameAchievements()) {
      achievements->StopTimer(data->Name, skipped);
    }
  }
}

// Solved but not won: the minigame stops taking clicks without counting as a win.
void HOMMinigameBase::MarkFinished() {
  solved = true;
  won = false;
}

namespace {

// Saves are keyed by the record's type and name and the current profile. The result is null
// without a record or without the RMS instance.
AbstractMinigameSave* MinigameSaveRecordFor(const MinigameInfo* record) {
  HOMGameRMS* rms = HOMGameRMS::Instance();
  if (!record || !rms) return nullptr;
  return HOMMinigameSaveRegistry::Instance().FindRecord(record->Type, record->Name,
                                                        rms->GetRecord().currentProfile);
}

}  // namespace

// A save still marked pending is not restored, and the caller then treats the minigame as a fresh
// start.
bool HOMMinigameBase::RestoreSave(const MinigameInfo* record) {
  AbstractMinigameSave* save = MinigameSaveRecordFor(record);
  if (!save || save->pending) return false;
  save->RestoreMinigame(this);
  return true;
}

// pending is cleared only after StoreMinigame succeeds, so a failed store keeps the earlier state.
bool HOMMinigameBase::StoreSave(const MinigameInfo* record) {
  AbstractMinigameSave* save = MinigameSaveRecordFor(record);
  if (!save) return false;
  if (!save->StoreMinigame(this)) return false;
  save->pending = false;
  return true;
}

// A round that is not the last and has a WinRoundFX uses the round delay instead of the end delay.
// The end delay is created once and started only when it is not running, so repeated calls fire
// OnWinSequenceStart only once.
void HOMMinigameBase::StartWinSequence(bool onlyWhenNamed) {
  if (!IsLastRound() && data && !data->WinRoundFX.empty()) {
    StartRoundDelay();
    return;
  }
  if (!endDelay) StartEndDelay(onlyWhenNamed);
  if (endDelay && !endDelay->running) {
    endDelay->Start();
    OnWinSequenceStart();
  }
}

// Bounds are inclusive on all four edges. A full-screen minigame claims every point.
bool HOMMinigameBase::HitTest(const Vec2& point) {
  if (fullScreen) return true;
  return playTopLeft.x <= point.x && point.x <= playBottomRight.x && playTopLeft.y <= point.y &&
         point.y <= playBottomRight.y;
}

// playSound gates only the audio event; the signal, animation, panel and record actions always
// run.
void HOMMinigameBase::OnItemCorrect(HOMItem* item, bool playSound) {
  if (!item) return;
  HOMOpenMinigames::Instance().onItemCorrect.FireItem(this, item);
  if (playSound) HOMAudioManager::Instance().FireItemEvent(item, kEventOnCorrect);
  if (itemAnim) itemAnim->OnItemCorrect(item, 0);
  if (ui) ui->OnItemCorrect(item);
  const ItemInfo* record = item->GetRecord();
  if (record && room && !record->OnMinigameCorrect.empty()) {
    room->RunActions(record->OnMinigameCorrect, false, item->GetName());
  }
}

void HOMMinigameBase::OnItemWrong(HOMItem* item) {
  if (!item) return;
  HOMOpenMinigames::Instance().onItemWrong.FireItem(this, item);
  HOMAudioManager::Instance().FireItemEvent(item, kEventOnWrong);
  if (itemAnim) itemAnim->OnItemWrong(item, 0);
  if (ui) ui->OnItemWrong(item);
  const ItemInfo* record = item->GetRecord();
  if (record && room && !record->OnMinigameWrong.empty()) {
    room->RunActions(record->OnMinigameWrong, false, item->GetName());
  }
}

void HOMMinigameBase::OnItemClick(HOMItem* item) {
  if (!item) return;
  HOMOpenMinigames::Instance().onItemClick.FireItem(this, item);
  HOMAudioManager::Instance().FireItemEvent(item, kEventOnPickup);
  if (ui) ui->OnItemClick(item);
}

void HOMMinigameBase::OnComplete() {
  HOMOpenMinigames::Instance().onCompleted.Fire(this, nullptr);
  if (ui) ui->OnComplete();
}

void HOMMinigameBase::OnResumed(HOMMinigameBase* closed) {
  if (closed && closed->ui && ui) ui->Open();
  SetupItems();
}

void HOMMinigameBase::OnRoundEnd(bool lastRound, bool roundWon) {
  if (!lastRound && roundWon) HOMAudioManager::Instance().FireMinigameEvent(this, kEventOnEndRound);
}

// The record's OnTriggerFailed actions run on the item when one is given, else on the room with an
// empty item name.
void HOMMinigameBase::RunTriggerFailed(HOMItem* item) {
  if (!data || data->OnTriggerFailed.empty()) return;
  if (item) {
    item->RunActions(data->OnTriggerFailed);
  } else if (room) {
    room->RunActions(data->OnTriggerFailed, false, std::string());
  }
}

// A click that lands during the end delay can skip the delay, but it is still refused; the click
// that follows is the one that plays.
bool HOMMinigameBase::CanClick(bool skipEndDelay) {
  if (TutorialBlocksNavigation()) return false;
  if (invalid) return false;
  if (IsEndDelayRunning()) {
    if (skipEndDelay) endDelay->Skip(true);
    return false;
  }
  if (solved || !AcceptsClicks() || closeRequested) return false;
  if (room && room->IsBusy(false)) return false;
  return true;
}

// Only the front task of the queue is asked, because it is the only one running.
bool HOMMinigameBase::IsBusy() {
  if (itemAnim && itemAnim->IsBusy()) return true;
  return !tasks.empty() && tasks.front()->IsBusy();
}

bool HOMMinigameBase::IsItemBusy(HOMItem* item, int32_t extra) {
  if (!item) return false;
  if (itemAnim && itemAnim->IsItemBusy(item, extra)) return true;
  return !tasks.empty() && tasks.front()->IsItemBusy(item);
}

bool HOMMinigameBase::IsTimed() {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options && options->AreMinigamesTimed();
}

}  // namespace hom
