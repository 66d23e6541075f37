/*
 * Lets jigsaw pieces belong to tabs, which are room items that slide between an active and an
 * inactive position, and trigger items that switch them. Item-list entries such as "tab:name" and
 * "trig:name" become tabs and triggers instead of pieces, and every other entry names its tab in
 * its second ':' token. Each tab's slide Counter is advanced in Update; while a tab moves or is
 * inactive its pieces can neither be dragged nor count as correct, and a correct piece on an
 * active tab becomes a child of the tab item. settingUp is raised during load and shuffle so that
 * pieces are judged as if each tab stood at its start position.
 */
#include "hom/puzzles/hom_jigsaw_tabbed.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// Compares letters case-insensitively, so "Tab", "TAB" and "tab" all match; lengths must agree
// first.
bool TabNameEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

const std::string& TabEntryName(const ItemListEntry* entry) {
  // A static empty string lets the function return a reference for a null entry too.
  static const std::string none;
  return entry ? entry->Item : none;
}

// The settings text of an entry's CustomData: the head, or the inner part with
// CustomCorrectSprite (the head then names the sprite suffix).
std::string TabSettings(const std::string& head, const std::string& inner, bool customSprite) {
  return customSprite && !inner.empty() ? inner : head;
}

}  // namespace

HOMMinigameTabbedJigsaw::~HOMMinigameTabbedJigsaw() {
  ClearTabs();
}

void HOMMinigameTabbedJigsaw::ClearTabs() {
  // tabList only points at tabs held in tabs, so both are emptied together, along with the
  // triggers.
  triggers.clear();
  tabList.clear();
  tabs.Clear();
}

JigsawTab* HOMMinigameTabbedJigsaw::FindTab(const std::string& name) const {
  // An empty name means the piece has no tab, and the lookup is skipped.
  if (name.empty()) return nullptr;
  return tabs.Find(name);
}

JigsawTabTrigger* HOMMinigameTabbedJigsaw::FindTrigger(const std::string& tabName) const {
  // With several triggers for one tab, the first in load order wins.
  for (const auto& t : triggers) {
    if (TabNameEqual(t->tabName, tabName)) return t.get();
  }
  return nullptr;
}

bool HOMMinigameTabbedJigsaw::IsTabMoving(const JigsawTab* tab) const {
  // A remaining time of zero or more means a slide is running; a null tab counts as still.
  return tab && tab->slide.remaining >= 0.0f;
}

bool HOMMinigameTabbedJigsaw::CanSkip() {
  if (!HOMMinigameJigsaw::CanSkip()) return false;
  for (const auto& [key, tab] : tabs) {
    // Skipping waits until every tab has come to rest.
    if (IsTabMoving(tab.get())) return false;
  }
  return true;
}

void HOMMinigameTabbedJigsaw::LoadData(const MinigameInfo* record) {
  // Raised across the base load so IsPieceCorrect judges pieces against tab start positions while
  // they are set up.
  settingUp = true;
  HOMMinigameJigsaw::LoadData(record);
  settingUp = false;
  // Set after the base load, so they hold whatever that load set.
  enableDragReturn = true;
  sortOnTop = true;
}

void HOMMinigameTabbedJigsaw::LoadParams() {
  HOMMinigameJigsaw::LoadParams();
  // Both default to -1, so only a positive parameter turns them on.
  slaveTriggers = GetParam("SlaveTriggers", -1.0f) > 0.0f;
  exclusiveTriggers = GetParam("ExclusiveTriggers", -1.0f) > 0.0f;
}

void HOMMinigameTabbedJigsaw::End() {
  HOMMinigameJigsaw::End();
  ClearTabs();
}

void HOMMinigameTabbedJigsaw::Update(float dt) {
  HOMMinigameJigsaw::Update(dt);
  // Each tab's slide advances after the base update.
  for (const auto& [key, tab] : tabs) UpdateTab(tab.get(), dt);
}

// ---- building -----------------------------------------------------------------------------

bool HOMMinigameTabbedJigsaw::SkipListEntry(HOMItem* item, const ItemListEntry* entry) {
  const std::string& name = TabEntryName(entry);
  // An entry without CustomData is logged and not skipped.
  if (!entry || entry->CustomData.empty()) {
    VLOG(MSG_BADDATA, "Minigame item " << name << " does not contain valid CustomData!!!");
    return false;
  }
  std::string head;
  std::string inner;
  util::SplitEnclosed(entry->CustomData, '[', ']', head, inner);
  const std::string settings = TabSettings(head, inner, customCorrectSprite);
  if (settings.empty()) {
    VLOG(MSG_BADDATA, "Could not find proper settings in CustomData of item " << name << " !!!");
    return false;
  }
  // "Tab:Lid" gives tokens "Tab" and "Lid" and creates an active tab named Lid, and "trigger:Lid"
  // adds a trigger for it.
  const std::vector<std::string> tokens = util::Tokenize(settings, ":");
  if (tokens.size() < 2) {
    VLOG(MSG_BADDATA, "Improper settings in CustomData of item " << name << " !!!");
    return false;
  }
  if (TabNameEqual(tokens[0], "tab")) {
    AddTab(item, tokens[1], true);
    return true;
  }
  if (TabNameEqual(tokens[0], "trig") || TabNameEqual(tokens[0], "trigger")) {
    AddTrigger(item, tokens[1]);
    return true;
  }
  // Any other entry stays a piece and is first detached from the item holding it.
  if (item && item->GetParent()) item->GetParent()->RemoveChild(item);
  return false;
}

void HOMMinigameTabbedJigsaw::ReadPieceData(JigsawItemRecord* record, const std::string& head,
                                            const std::string& inner) {
  if (!record) return;
  // Same choice as TabSettings: with CustomCorrectSprite and a bracket part, the head is the
  // sprite suffix.
  const bool fromInner = customCorrectSprite && !inner.empty();
  record->spriteSuffix = fromInner ? head : std::string();
  // Tabbed pieces are never decoys, and the base reader is not run.
  record->decoy = false;
  record->tabName.clear();
  const std::vector<std::string> tokens =
      util::Tokenize(TabSettings(head, inner, customCorrectSprite), ":");
  if (tokens.size() < 2) {
    VLOG(MSG_BADDATA,
         "Improper settings in CustomData of item " << TabEntryName(record->entry) << " !!!");
    return;
  }
  // "piece:Lid" gives tabName "Lid"; with CustomCorrectSprite, "red[piece:Lid]" gives suffix "red"
  // and the same tab. With fewer than two tokens the name stays empty and the piece has no tab.
  record->tabName = tokens[1];
}

void HOMMinigameTabbedJigsaw::BuildPieces() {
  HOMMinigameJigsaw::BuildPieces();
  // With SlaveTriggers, each trigger item becomes a child of its tab's item and so moves with the
  // tab.
  if (slaveTriggers) {
    for (const auto& trigger : triggers) {
      JigsawTab* tab = FindTab(trigger->tabName);
      if (!tab) continue;
      if (!trigger->item || !tab->item) {
        PROGRAMMER_ASSERT();
        continue;
      }
      // Both items stand at their start positions while they are linked, so the link takes the
      // layout's offset; then the tab returns to where it stood.
      const Vec2 saved = tab->item->GetPosition(true);
      trigger->item->SetPosition(trigger->item->GetStartPosition(), true);
      tab->item->SetPosition(tab->item->GetStartPosition(), true);
      tab->item->AddChild(trigger->item);
      tab->item->SetPosition(saved, true);
    }
  }
  const std::string name = data ? data->Name : std::string();
  // Missing tabs or triggers are logged, but building goes on.
  if (tabs.Empty()) VLOG(MSG_FATAL, "Error!!! No tabs loaded for minigame " << name << " !!!");
  if (triggers.empty()) {
    VLOG(MSG_FATAL, "Error!!! No triggers loaded for minigame " << name << " !!!");
  }
}

void HOMMinigameTabbedJigsaw::ShufflePieces() {
  // As in LoadData, shuffled pieces are judged as if the tabs stood at their start.
  settingUp = true;
  HOMMinigameJigsaw::ShufflePieces();
  settingUp = false;
}

void HOMMinigameTabbedJigsaw::RefreshPieces(bool announce) {
  HOMMinigameJigsaw::RefreshPieces(announce);
  for (const auto& p : pieces) {
    // Placed pieces that are not children of their tab's item are hung on it again.
    if (!p->item || !p->placed) continue;
    JigsawTab* tab = FindTab(p->tabName);
    if (tab && tab->item && p->item->GetParent() != tab->item) tab->item->AddChild(p->item);
  }
  // Only an announcing refresh lets the subclass place the tabs.
  if (announce) ArrangeTabs();
}

// ---- tabs ---------------------------------------------------------------------------------

void HOMMinigameTabbedJigsaw::AddTab(HOMItem* item, const std::string& name, bool active) {
  // A tab with a name already known is logged and dropped, and the first one stays.
  if (FindTab(name)) {
    VLOG(MSG_BADDATA, "Duplicate tab name " << name << " already exists!!!");
    return;
  }
  auto tab = std::make_unique<JigsawTab>();
  tab->name = name;
  tab->item = item;
  if (item) {
    // Both positions start at the item's start position until ArrangeTabs sets them.
    tab->activePosition = item->GetStartPosition();
    tab->inactivePosition = item->GetStartPosition();
  }
  tab->active = active;
  // The raw pointer goes into tabList before the unique_ptr is moved into tabs.
  tabList.push_back(tab.get());
  tabs.Add(name, std::move(tab));
  // With ExclusiveTriggers the tab item is not activated here, since only triggers switch tabs
  // then.
  if (!exclusiveTriggers && item) item->SetActive(true);
}

void HOMMinigameTabbedJigsaw::AddTrigger(HOMItem* item, const std::string& tabName) {
  auto trigger = std::make_unique<JigsawTabTrigger>();
  trigger->item = item;
  trigger->tabName = tabName;
  // Triggers are not checked for duplicates, and every trigger item is activated.
  triggers.push_back(std::move(trigger));
  if (item) item->SetActive(true);
}

void HOMMinigameTabbedJigsaw::SetTabActive(const std::string& name, bool active, bool immediate) {
  JigsawTab* tab = FindTab(name);
  // An unknown tab, or one already in the wanted state, stays put and no slide restarts.
  if (!tab || tab->active == active) return;
  tab->active = active;
  ApplyTabState(tab, immediate);
}

void HOMMinigameTabbedJigsaw::ToggleTab(JigsawTabTrigger* trigger) {
  if (!trigger) return;
  JigsawTab* tab = FindTab(trigger->tabName);
  if (tab) SetTabActive(tab->name, !tab->active, false);
}

void HOMMinigameTabbedJigsaw::ApplyTabState(JigsawTab* tab, bool immediate) {
  if (!tab) return;
  if (!tab->item) {
    PROGRAMMER_ASSERT();
    return;
  }
  // A slide starts at the resting place of the state being left.
  const Vec2& rest = tab->active ? tab->activePosition : tab->inactivePosition;
  // Switching to active puts the item at inactivePosition and, unless immediate, slides it to
  // activePosition over the full duration.
  const Vec2& from = tab->active ? tab->inactivePosition : tab->activePosition;
  if (immediate) {
    // -1 marks the tab as at rest, which IsTabMoving reads.
    tab->slide.remaining = -1.0f;
    tab->item->SetPosition(rest, true);
  } else {
    tab->slide.remaining = tab->slide.duration;
    tab->item->SetPosition(from, true);
  }
}

void HOMMinigameTabbedJigsaw::UpdateTab(JigsawTab* tab, float dt) {
  if (!tab) return;
  if (!tab->item) {
    PROGRAMMER_ASSERT();
    return;
  }
  if (tab->slide.remaining < 0.0f) return;
  tab->slide.Advance(dt);
  if (tab->slide.remaining < 0.0f) {
    // When the counter runs out, the tab snaps exactly to its resting place and stops.
    ApplyTabState(tab, true);
    return;
  }
  const float p = tab->slide.GetProgress();
  const Vec2& to = tab->active ? tab->activePosition : tab->inactivePosition;
  const Vec2& from = tab->active ? tab->inactivePosition : tab->activePosition;
  // The move is linear: from (0,0) to (100,0) at progress 0.25, the item stands at (25,0).
  tab->item->SetPosition(from + (to - from) * p, true);
}

void HOMMinigameTabbedJigsaw::RejectPiece(HOMItem* item, int32_t /*word*/) {
  // General wrong handling first, then the piece is detached from its parent; the word argument is
  // not read.
  HOMMinigameBase::OnItemWrong(item);
  if (item && item->GetParent()) item->GetParent()->RemoveChild(item);
}

// ---- play ---------------------------------------------------------------------------------

bool HOMMinigameTabbedJigsaw::CanDragPiece(JigsawItemRecord* record) {
  if (!HOMMinigameJigsaw::CanDragPiece(record)) return false;
  JigsawTab* tab = FindTab(record->tabName);
  // Pieces without a tab follow only the base rule; the others also need their tab active and at
  // rest.
  return !tab || (tab->active && !IsTabMoving(tab));
}

bool HOMMinigameTabbedJigsaw::IsPieceCorrect(JigsawItemRecord* record) {
  if (!record || !record->item) return false;
  JigsawTab* tab = FindTab(record->tabName);
  if (settingUp) {
    if (!tab) return HOMMinigameJigsaw::IsPieceCorrect(record);
    if (!tab->item) {
      PROGRAMMER_ASSERT();
      return false;
    }
    // Judged as if the tab stood where the layout put it.
    HOMItem* item = record->item;
    const Vec2 kept = item->GetPosition(true);
    // The piece is shifted by the tab's offset from its start and restored afterwards. A tab with
    // start (100,0) standing at (40,0) moves a piece at (50,10) to (110,10) for the check.
    item->SetPosition(kept + (tab->item->GetStartPosition() - tab->item->GetPosition(true)), true);
    const bool correct = HOMMinigameJigsaw::IsPieceCorrect(record);
    item->SetPosition(kept, true);
    return correct;
  }
  if (!HOMMinigameJigsaw::IsPieceCorrect(record)) return false;
  // In play, a piece whose tab is not found never counts as correct.
  if (!tab || IsTabMoving(tab)) return false;
  return tab->active;
}

void HOMMinigameTabbedJigsaw::OnItemCorrect(HOMItem* item, bool playSound) {
  HOMMinigameJigsaw::OnItemCorrect(item, playSound);
  JigsawItemRecord* record = FindPiece(item);
  if (!record) {
    PROGRAMMER_ASSERT();
    return;
  }
  const std::string& entryName = TabEntryName(record->entry);
  if (record->tabName.empty()) {
    VLOG(MSG_BADDATA, "Warning!!! Placing nonhierarchical item " << entryName << " !!!");
    return;
  }
  JigsawTab* tab = FindTab(record->tabName);
  if (!tab) {
    VLOG(MSG_BADDATA, "Warning!!! Could not find tab " << record->tabName << " for placed item "
                                                       << entryName << " !!!");
    return;
  }
  if (!tab->item) {
    PROGRAMMER_ASSERT();
    return;
  }
  // Only an active tab takes the piece as its child, so the piece rides along in later slides.
  if (tab->active) tab->item->AddChild(item);
}

int32_t HOMMinigameTabbedJigsaw::OnClick(const HOMMinigameClick& click) {
  for (const auto& trigger : triggers) {
    // A click on a trigger always toggles its tab.
    if (trigger->item && trigger->item == click.item) {
      ToggleTab(trigger.get());
      return kClickSwallowed;
    }
  }
  // With ExclusiveTriggers, clicks on tab items pass through.
  if (exclusiveTriggers) return kClickNotTaken;
  for (const auto& [key, tab] : tabs) {
    if (!tab->item || tab->item != click.item) continue;
    // An inactive or sliding tab ignores clicks on itself. An active one closes through its first
    // trigger; without a trigger the click is still swallowed and nothing changes.
    if (!tab->active || IsTabMoving(tab.get())) return kClickNotTaken;
    ToggleTab(FindTrigger(tab->name));
    return kClickSwallowed;
  }
  return kClickNotTaken;
}

int32_t HOMMinigameTabbedJigsaw::Hint(int32_t value) {
  const int32_t answer = HOMMinigameJigsaw::Hint(value);
  // Tab hints are tried only when the base gave none, no end delay runs and no piece is held.
  if (answer != kHintNone || IsEndDelayRunning() || held) return answer;
  std::vector<JigsawTab*> candidates;
  for (const auto& [key, tab] : tabs) {
    if (tab->active) continue;
    // A closed tab that is still sliding stops the search, and the base answer is returned.
    if (IsTabMoving(tab.get())) return answer;
    for (const auto& p : pieces) {
      // A closed tab is a candidate when it has at least one loose, non-decoy, unparented piece
      // naming it.
      if (p->item && !p->placed && !p->decoy && !p->item->GetParent() &&
          TabNameEqual(p->tabName, tab->name)) {
        candidates.push_back(tab.get());
        break;
      }
    }
  }
  if (candidates.empty()) return answer;
  // One candidate is picked at random; its first trigger gets the hint effect and opens it.
  JigsawTab* tab = candidates[static_cast<size_t>(PuzzleRand()) % candidates.size()];
  JigsawTabTrigger* trigger = FindTrigger(tab->name);
  if (!trigger) return answer;
  if (room && trigger->item) room->ShowHintFXList(std::vector<HOMItem*>{trigger->item});
  ToggleTab(trigger);
  return kHintGiven;
}

void HOMMinigameTabbedJigsaw::AutoSolve() {
  // Closed tabs are opened at once, so the base auto-solve finds their pieces draggable and
  // correct.
  std::vector<std::string> opened;
  for (const auto& [key, tab] : tabs) {
    if (!tab->active) opened.push_back(tab->name);
  }
  for (const std::string& name : opened) SetTabActive(name, true, true);
  HOMMinigameJigsaw::AutoSolve();
  for (const auto& p : pieces) {
    // Pieces left without a parent are hung on their tab's item.
    if (!p->item || p->item->GetParent()) continue;
    JigsawTab* tab = FindTab(p->tabName);
    if (tab && tab->item) tab->item->AddChild(p->item);
  }
  // Only the tabs opened here are closed again, immediately.
  for (const std::string& name : opened) SetTabActive(name, false, true);
}

}  // namespace hom
