/*
 * Gives minigames their room-facing helpers and the shared services of the minigame base:
 * parameter lookup in the minigame record, replacement of layout and item animation, effects
 * played at a chosen spot, end and round delays, a task queue, play bounds, and developer-menu
 * entries. Bounds go from MinigameRoomPlayArea into playTopLeft and playBottomRight through
 * CheckFullScreen, are narrowed by the UI panel in GetPlayBounds, and are used by KeepItemInBounds
 * to clamp items. Both skip paths set skipped, fire onSkipped and call AutoSolve; only the menu
 * path checks the top minigame and CanSkip.
 */
#include "hom/minigame/hom_minigame_services.h"

#include <algorithm>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/log.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

// Starts from the whole room, (0,0) to (1,1), so callers still get a usable rectangle when the
// room, the options object or the area item is missing.
void MinigameRoomPlayArea(HOMRoom* room, Vec2& topLeft, Vec2& bottomRight) {
  topLeft = Vec2(0.0f, 0.0f);
  bottomRight = Vec2(1.0f, 1.0f);
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!room || !options) return;
  const HOMItem* area = room->FindItem(options->GetActiveAreaName());
  if (!area) return;
  topLeft = area->GetPosition(true);
  // For example, an area at (0.1,0.2) with size (0.8,0.6) gives a bottom-right of (0.9,0.8).
  bottomRight = topLeft + area->GetSize();
}

HOMItem* MinigameItemUnderPoint(const Vec2& point, HOMRoom* room, bool primary) {
  if (!room) return nullptr;
  // While an item is held, its own cursor query decides the answer and the room lookup is not
  // used.
  if (HOMMouseItem* held = HOMMouseItem::Existing()) {
    return held->ItemUnderCursor(point, room, primary);
  }
  return room->Items.FindAt(point, kItemClassRecord, -1);
}

// ---- services of the minigame base ---------------------------------------------------------

float HOMMinigameBase::GetParam(const std::string& name, float def) const {
  if (!data) return def;
  // A parameter set as a true flag changes the fallback to 1.0, so a bare flag reads as 1;
  // GetFloat still returns a stored number when one exists.
  const float d = data->Parameters.GetFlag(name, false) ? 1.0f : def;
  return data->Parameters.GetFloat(name, d);
}

std::string HOMMinigameBase::GetParamString(const std::string& name, const std::string& def) const {
  if (!data) return def;
  return data->Parameters.GetString(name, def);
}

void HOMMinigameBase::LoadLayout(const std::string& name) {
  if (name.empty() || !room) return;
  // The old layout is reset before it is deleted and replaced.
  if (layout) {
    layout->Reset();
    delete layout;
    layout = nullptr;
  }
  layout = new HOMLayout(room, false);
  // On a failed load the layout is left null, so every later use must check it.
  if (!layout->Load("layouts/" + name + ".lua")) {
    delete layout;
    layout = nullptr;
    VLOG(MSG_BADDATA, "Failed to load layout " << name << " for minigame!!!");
  }
}

void HOMMinigameBase::PlayItemEffect(const std::string& suffix, HOMItem* item,
                                     const Vec2& position) {
  if (!data || !room || !item) return;
  // The item is moved only for the effect's creation, so the effect takes the given position with
  // the item's size, and the item's position is then put back.
  const Vec2 kept = item->GetPosition(true);
  item->SetPosition(position, true);
  HOMEffectFactory::Instance().Create(data->Name + suffix, item->GetPosition(true), item->GetSize(),
                                      true, 1, item);
  item->SetPosition(kept, true);
}

void HOMMinigameBase::SetItemAnim(const std::string& text) {
  if (text.empty()) return;
  // The old animation is stopped and deleted first; if the factory returns null, itemAnim stays
  // null.
  if (itemAnim) {
    itemAnim->Stop();
    delete itemAnim;
    itemAnim = nullptr;
  }
  itemAnim = HOMItemAnimFactory::Instance().Create(text, this);
  if (!itemAnim) return;
  itemAnim->Start();
  itemAnim->SetMinigameFlag(GetItemAnimFlag());
}

void HOMMinigameBase::StartEndDelay(bool onlyWhenNamed) {
  // An existing end delay is only reset here, not started or replaced.
  if (endDelay) {
    endDelay->Reset();
    return;
  }
  const std::string kind = data ? data->EndDelayFX : std::string();
  // With onlyWhenNamed, a record without EndDelayFX gets no end delay; otherwise the factory is
  // called even with an empty kind.
  if (onlyWhenNamed && kind.empty()) return;
  endDelay = HOMEndDelayFactory::Instance().Create(kind, this);
}

void HOMMinigameBase::StartRoundDelay() {
  // An existing round delay is reused; a new one is made only when the record names WinRoundFX,
  // and either one is started.
  if (roundDelay) {
    roundDelay->Reset();
  } else if (data && !data->WinRoundFX.empty()) {
    roundDelay = HOMEndDelayFactory::Instance().Create(data->WinRoundFX, this);
  }
  if (roundDelay) roundDelay->Start();
}

bool HOMMinigameBase::IsEndDelayRunning() const {
  // With no end delay, it counts as not running, already done and skippable.
  return endDelay && endDelay->running;
}

bool HOMMinigameBase::IsEndDelayDone() const {
  return !endDelay || endDelay->finished;
}

bool HOMMinigameBase::SkipEndDelay(bool force) {
  return !endDelay || endDelay->Skip(force);
}

void HOMMinigameBase::SkipNow() {
  skipped = true;
  HOMOpenMinigames::Instance().onSkipped.Fire(this, nullptr);
  AutoSolve();
}

void HOMMinigameBase::QueueTask(HOMMinigameTask* task) {
  if (!task) return;
  tasks.push_back(task);
  // Only a task queued into an empty queue is started; later tasks are not started here.
  if (tasks.size() == 1) task->Start();
}

void HOMMinigameBase::ClearTasks(bool stop) {
  // Swapping into a local leaves tasks empty while Stop and the deletes run.
  std::deque<HOMMinigameTask*> taken;
  taken.swap(tasks);
  for (HOMMinigameTask* task : taken) {
    if (stop) task->Stop();
    delete task;
  }
}

void HOMMinigameBase::CheckFullScreen() {
  // With no room items the previous bounds and fullScreen are kept.
  if (!room || room->Items.Size() == 0) return;
  MinigameRoomPlayArea(room, playTopLeft, playBottomRight);
  // The tolerances absorb rounding, so an area from (0,0) to (1,1) counts as full screen while one
  // starting at x 0.1 does not.
  fullScreen = playTopLeft.x < 1e-6f && playTopLeft.y < 1e-6f && playBottomRight.x > 0.999995f &&
               playBottomRight.y > 0.999995f;
}

void HOMMinigameBase::GetBounds(Vec2& topLeft, Vec2& bottomRight) const {
  topLeft = playTopLeft;
  bottomRight = playBottomRight;
}

void HOMMinigameBase::GetPlayBounds(Vec2& topLeft, Vec2& bottomRight) {
  GetBounds(topLeft, bottomRight);
  Vec2 panelTopLeft;
  Vec2 panelBottomRight;
  // Intersects with the panel rectangle when the UI reports one; play (0,0)-(1,1) with panel
  // (0.1,0.05)-(0.9,0.95) gives the panel's rectangle.
  if (!ui || !ui->GetRect(panelTopLeft, panelBottomRight)) return;
  topLeft.x = std::max(topLeft.x, panelTopLeft.x);
  topLeft.y = std::max(topLeft.y, panelTopLeft.y);
  bottomRight.x = std::min(bottomRight.x, panelBottomRight.x);
  bottomRight.y = std::min(bottomRight.y, panelBottomRight.y);
}

bool HOMMinigameBase::KeepItemInBounds(HOMItem* item) {
  if (!item) return false;
  // Clamping uses half the rotated size around the unrotated centre; with bounds 0 to 1 on x, a
  // rotated width of 0.2 and a centre at 0.95, the centre moves to 0.9.
  const Vec2 half = item->GetRotatedSize() * 0.5f;
  const Vec2 size = item->GetSize();
  const Vec2 start = item->GetPosition(true) + size * 0.5f;
  Vec2 centre = start;
  Vec2 topLeft;
  Vec2 bottomRight;
  GetPlayBounds(topLeft, bottomRight);
  if (centre.x < topLeft.x + half.x) {
    centre.x = topLeft.x + half.x;
  } else if (centre.x > bottomRight.x - half.x) {
    centre.x = bottomRight.x - half.x;
  }
  if (centre.y < topLeft.y + half.y) {
    centre.y = topLeft.y + half.y;
  } else if (centre.y > bottomRight.y - half.y) {
    centre.y = bottomRight.y - half.y;
  }
  // The exact compare holds because centre is a copy of start unless a clamp changed it.
  if (centre.x == start.x && centre.y == start.y) return false;
  item->SetPosition(centre - size * 0.5f, true);
  return true;
}

bool HOMMinigameBase::IsType(const std::string& type) const {
  return data && data->Type == type;
}

bool HOMMinigameBase::FindInItemList(const std::string& name, const ItemListEntry** out) const {
  if (!itemList) return false;
  for (const auto& entry : itemList->Entries) {
    // The first matching entry wins; out is left untouched when nothing matches.
    if (entry && entry->Matches(name)) {
      if (out) *out = entry.get();
      return true;
    }
  }
  return false;
}

void HOMMinigameBase::AddDeveloperMenu() {
  if (!data) return;
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  // The minigame pointer goes through the menu as uintptr_t and is cast back in the callbacks;
  // items are grouped under data->Name, which RemoveDeveloperMenu uses to remove them.
  menu.AddItem("Skip Game", data->Name, 9999, true, &HOMMinigameBase::SkipFromMenu,
               reinterpret_cast<uintptr_t>(this));
  if (IsTimed()) {
    menu.AddItem("Show timer", data->Name, 9999, false, nullptr, 0, 0, &HOMMinigameBase::TimerText,
                 reinterpret_cast<uintptr_t>(this));
  }
}

void HOMMinigameBase::RemoveDeveloperMenu() {
  if (data) dd::DebugMenu::Instance().RemoveItems(data->Name);
}

void HOMMinigameBase::SkipFromMenu(uintptr_t minigame, uintptr_t) {
  auto* m = reinterpret_cast<HOMMinigameBase*>(minigame);
  if (!m || HOMOpenMinigames::Instance().Top() != m || !m->CanSkip()) return;
  m->skipped = true;
  HOMOpenMinigames::Instance().onSkipped.Fire(m, nullptr);
  m->AutoSolve();
}

std::string HOMMinigameBase::TimerText(const dd::DebugMenu::Item&, uintptr_t minigame) {
  auto* m = reinterpret_cast<HOMMinigameBase*>(minigame);
  if (!m || !m->data) return std::string();
  Achievements* achievements = g_app ? g_app->GetAchievements() : nullptr;
  // Without achievements the timer reads "0"; otherwise it is truncated to whole units.
  if (!achievements) return std::string("0");
  return std::to_string(static_cast<int32_t>(achievements->GetTimer(m->data->Name)));
}

}  // namespace hom
