/*
 * Keeps the achievement and trigger tables, loaded from script on first use, and the player's
 * progress in keyword stores: keywords, counters, running and stopped timers, awarded and hidden
 * achievements. Each change to a keyword, counter or timer collects the open triggers that mention
 * that key and passes them to EvaluateTrigger. A trigger whose conditions all hold awards its
 * achievement, or marks it hidden when the table has no such record. It then runs its own counter
 * and keyword actions, which can set off further triggers. Update ticks timers once a second and
 * shows one queued award popup at a time. The rest fills the achievement list, either through a
 * scroll list or through numbered rows paged with up and down buttons.
 */
#include "gameflow/achievements.h"

#include <algorithm>
#include <cstdio>

#include "audio/audio_manager.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "gameflow/popup_manager.h"
#include "ui/ui_scroll_list.h"
#include "ui/ui_text_block.h"
#include "ui/ui_widget.h"

namespace {

// The table lives in a function-local static so it is built on first use and can be dropped by
// ResetInstance; the next Instance call then loads it again.
std::unique_ptr<AchievementData>& AchievementTableSlot() {
  static std::unique_ptr<AchievementData> table;
  return table;
}

std::unique_ptr<AchievementTriggerData>& TriggerTableSlot() {
  static std::unique_ptr<AchievementTriggerData> table;
  return table;
}

// Installed as the list's select callback so that choosing a row does nothing.
void AchievementSelectNothing(ui::UIScrollList*, ui::UIWidget*, void*, void*) {}

}  // namespace

// --- Tables -----------------------------------------------------------------------------

AchievementData& AchievementData::Instance() {
  std::unique_ptr<AchievementData>& slot = AchievementTableSlot();
  // Lazy load: the first Instance call reads the "Achievements" script table, and later calls
  // return the same object until ResetInstance.
  if (!slot) {
    slot = std::make_unique<AchievementData>();
    slot->LoadTable(kFile, "Achievements");
  }
  return *slot;
}

void AchievementData::ResetInstance() {
  AchievementTableSlot().reset();
}

void AchievementData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto record = std::make_unique<AchievementInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Levels = script::ReadInt(entry, "Levels", 1);
  record->Header = script::ReadString(entry, "Header", "");
  record->Body = script::ReadString(entry, "Body", "");
  record->Icon = script::ReadString(entry, "Icon", "");
  record->Sound = script::ReadString(entry, "Sound", "");
  record->Priority = script::ReadInt(entry, "Priority", -1);
  // nextIndex_ grows only when AddRecord accepts the record, so a rejected entry does not leave a
  // gap. Indices stay 0..Count-1, which FindAchievementByIndex and FillScrollList rely on.
  record->Index = nextIndex_;
  const std::string key = record->Name;
  if (AddRecord(key, std::move(record))) ++nextIndex_;
}

AchievementTriggerData& AchievementTriggerData::Instance() {
  std::unique_ptr<AchievementTriggerData>& slot = TriggerTableSlot();
  if (!slot) {
    slot = std::make_unique<AchievementTriggerData>();
    slot->LoadTable(kFile, "AchievementTriggers");
  }
  return *slot;
}

void AchievementTriggerData::ResetInstance() {
  TriggerTableSlot().reset();
}

void AchievementTriggerData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto trigger = std::make_unique<AchievementTriggerInfo>();
  util::KeyedInt name;
  // The Name field carries both a name and a level; a level of zero or below, including a missing
  // one, becomes 1.
  util::ParseKeyedInt(name, script::ReadString(entry, "Name", ""));
  trigger->Name = num::NamedKey(name.name);
  trigger->Level = name.value > 0 ? name.value : 1;
  util::ParseKeyedList(trigger->Achievement, script::ReadString(entry, "Achievement", ""));
  util::ParseKeyList(trigger->KeywordsInc, script::ReadString(entry, "KeywordsInc", ""));
  util::ParseKeyList(trigger->KeywordsEx, script::ReadString(entry, "KeywordsEx", ""));
  util::ParseKeyedList(trigger->CounterAbove, script::ReadString(entry, "CounterAbove", ""));
  util::ParseKeyedList(trigger->CounterBelow, script::ReadString(entry, "CounterBelow", ""));
  util::ParseKeyedList(trigger->TimerAbove, script::ReadString(entry, "TimerAbove", ""));
  util::ParseKeyedList(trigger->TimerBelow, script::ReadString(entry, "TimerBelow", ""));
  util::ParseKeyList(trigger->TriggerIncCounter,
                     script::ReadString(entry, "TriggerIncCounter", ""));
  util::ParseKeyList(trigger->TriggerDecCounter,
                     script::ReadString(entry, "TriggerDecCounter", ""));
  util::ParseKeyList(trigger->TriggerSetKeyword,
                     script::ReadString(entry, "TriggerSetKeyword", ""));
  // The raw pointer is taken before the unique_ptr is moved into records_, and it is kept in
  // order_ only when the add succeeds.
  AchievementTriggerInfo* kept = trigger.get();
  // The key is the current size of order_, so a trigger's key equals its position in order_, the
  // position GetByIndex reads.
  if (records_.AddKey(static_cast<uint32_t>(order_.size()), std::move(trigger))) {
    order_.push_back(kept);
  }
}

AchievementTriggerInfo* AchievementTriggerData::GetByIndex(int32_t position) const {
  // Out-of-range positions, negative ones included, give nullptr rather than reading past order_.
  return position >= 0 && position < Count() ? order_[position] : nullptr;
}

// --- Progress ---------------------------------------------------------------------------

Achievements::~Achievements() = default;

// An achievement counts as held when either the awarded or the hidden store has reached the asked
// level, so a hidden award also closes triggers.
bool Achievements::HasAchievement(const std::string& name, int32_t level) const {
  return stores_[kAwarded]->GetValue(name, true, true) >= level ||
         stores_[kHidden]->GetValue(name, true, true) >= level;
}

bool Achievements::IsOpen(const AchievementTriggerInfo& trigger) const {
  // A trigger stays open only until its own name is held at its own level; a higher level of the
  // same name is a separate trigger.
  return !HasAchievement(trigger.Name.name, trigger.Level);
}

void Achievements::SetKeyword(const std::string& name) {
  stores_[kKeywords]->SetValue(name, true, 1, false);
  // Both setting and clearing re-check triggers that list the keyword, since clearing can satisfy
  // a KeywordsEx condition just as setting can satisfy KeywordsInc.
  Evaluate(CollectKeywordTriggers(num::NamedKey(name)));
}

void Achievements::ClearKeyword(const std::string& name) {
  stores_[kKeywords]->Remove(name, true, true, false);
  Evaluate(CollectKeywordTriggers(num::NamedKey(name)));
}

bool Achievements::HasKeyword(const std::string& name) const {
  return stores_[kKeywords]->TestAtLeast(name, 1, true, false);
}

void Achievements::SetCounter(const std::string& name, int32_t value) {
  // The value SetValue returns is the one the counter triggers are compared against.
  const int32_t now = stores_[kCounters]->SetValue(name, true, value, false);
  Evaluate(CollectCounterTriggers(num::NamedKey(name), now));
}

void Achievements::IncCounter(const std::string& name) {
  const int32_t now = stores_[kCounters]->SetValue(name, true, 1, true);
  Evaluate(CollectCounterTriggers(num::NamedKey(name), now));
}

void Achievements::DecCounter(const std::string& name) {
  const int32_t now = stores_[kCounters]->SetValue(name, true, -1, true);
  Evaluate(CollectCounterTriggers(num::NamedKey(name), now));
}

int32_t Achievements::GetCounter(const std::string& name) const {
  return stores_[kCounters]->GetValue(name, true, false);
}

void Achievements::StartTimer(const std::string& name, bool restart) {
  // A stopped timer with time on it resumes from its kept seconds, or from 1 when restart is set.
  // Otherwise a new timer starts at 1 only if none is running, so a running timer is never reset
  // here.
  const int32_t kept = stores_[kStoppedTimers]->GetValue(name, true, true);
  if (kept > 0) {
    stores_[kStoppedTimers]->Remove(name, true, false, false);
    stores_[kTimers]->SetValue(name, true, restart ? 1 : kept, false);
  } else if (stores_[kTimers]->GetValue(name, true, true) <= 0) {
    // Timers start at 1 rather than 0 because TimerSeconds and the bound checks treat 0 or less as
    // "not running".
    stores_[kTimers]->SetValue(name, true, 1, false);
  }
}

void Achievements::StopTimer(const std::string& name, bool discard) {
  const int32_t running = stores_[kTimers]->GetValue(name, true, true);
  // Stopping a timer that is not running changes nothing.
  if (running <= 0) return;
  stores_[kTimers]->Remove(name, true, false, false);
  // Unless discarded, the seconds move to the stopped store, where StartTimer can resume them.
  if (!discard) stores_[kStoppedTimers]->SetValue(name, true, running, false);
}

int32_t Achievements::TimerSeconds(const std::string& name) const {
  // A running value wins over a stopped one; a timer in neither store reads 0.
  const int32_t running = stores_[kTimers]->GetValue(name, true, true);
  if (running > 0) return running;
  const int32_t kept = stores_[kStoppedTimers]->GetValue(name, true, true);
  return kept > 0 ? kept : 0;
}

float Achievements::GetTimer(const std::string& name) const {
  return static_cast<float>(TimerSeconds(name));
}

bool Achievements::IsTimerAbove(const std::string& name, int32_t bound) const {
  const int32_t seconds = TimerSeconds(name);
  // Requiring seconds > 0 means a timer never started meets neither bound; for example, TimerBelow
  // 10 is not met at 0 seconds.
  return seconds > 0 && seconds > bound;
}

bool Achievements::IsTimerBelow(const std::string& name, int32_t bound) const {
  const int32_t seconds = TimerSeconds(name);
  return seconds > 0 && seconds < bound;
}

// --- Triggers ---------------------------------------------------------------------------

std::vector<AchievementTriggerInfo*> Achievements::CollectTriggers(
    const std::function<bool(const AchievementTriggerInfo&)>& wanted) const {
  std::vector<AchievementTriggerInfo*> found;
  const AchievementTriggerData& table = AchievementTriggerData::Instance();
  // Triggers are visited in table order, so they fire in the order the script lists them.
  for (int32_t i = 0; i < table.Count(); ++i) {
    AchievementTriggerInfo* t = table.GetByIndex(i);
    if (wanted(*t)) found.push_back(t);
  }
  return found;
}

std::vector<AchievementTriggerInfo*> Achievements::CollectKeywordTriggers(
    const num::NamedKey& key) const {
  return CollectTriggers([&](const AchievementTriggerInfo& t) {
    // Only open triggers that name the keyword in either list are collected; EvaluateTrigger still
    // checks every condition.
    return IsOpen(t) &&
           (util::KeyListContains(t.KeywordsEx, key) || util::KeyListContains(t.KeywordsInc, key));
  });
}

std::vector<AchievementTriggerInfo*> Achievements::CollectCounterTriggers(
    const num::NamedKey& key, int32_t value) const {
  return CollectTriggers([&](const AchievementTriggerInfo& t) {
    const util::KeyedInt* above = util::FindRecordByKey(t.CounterAbove, key);
    const util::KeyedInt* below = util::FindRecordByKey(t.CounterBelow, key);
    // Counter bounds are inclusive: with CounterAbove 5, a counter reaching 5 collects the
    // trigger, and CounterBelow 2 collects it at 2.
    return IsOpen(t) && ((above && value >= above->value) || (below && value <= below->value));
  });
}

std::vector<AchievementTriggerInfo*> Achievements::CollectTimerTriggers(
    const num::NamedKey& key, int32_t value) const {
  return CollectTriggers([&](const AchievementTriggerInfo& t) {
    const util::KeyedInt* above = util::FindRecordByKey(t.TimerAbove, key);
    const util::KeyedInt* below = util::FindRecordByKey(t.TimerBelow, key);
    // Timer bounds are strict, matching IsTimerAbove and IsTimerBelow: TimerAbove 30 collects only
    // at 31 seconds.
    return IsOpen(t) && ((above && value > above->value) || (below && value < below->value));
  });
}

std::vector<AchievementTriggerInfo*> Achievements::CollectPrerequisiteTriggers(
    const num::NamedKey& key) const {
  return CollectTriggers([&](const AchievementTriggerInfo& t) {
    // Not filtered by IsOpen here; EvaluateTrigger rejects closed triggers itself.
    return util::FindRecordByKey(t.Achievement, key) != nullptr;
  });
}

void Achievements::Evaluate(const std::vector<AchievementTriggerInfo*>& triggers) {
  // The list is gathered before any trigger runs, so a trigger closed by an earlier one in the
  // same list is turned away by the IsOpen check in EvaluateTrigger.
  for (AchievementTriggerInfo* t : triggers) EvaluateTrigger(*t);
}

bool Achievements::EvaluateTrigger(AchievementTriggerInfo& t) {
  // All condition lists must hold together; the first failing one returns false with no side
  // effects.
  if (!IsOpen(t)) return false;
  for (const util::KeyedInt& e : t.Achievement) {
    // Prerequisite achievements must be held at this trigger's level, not at the value written
    // next to each prerequisite.
    if (!HasAchievement(e.name, t.Level)) return false;
  }
  for (const util::KeyedInt& e : t.CounterAbove) {
    if (GetCounter(e.name) < e.value) return false;
  }
  for (const util::KeyedInt& e : t.CounterBelow) {
    if (GetCounter(e.name) > e.value) return false;
  }
  for (const util::KeyedInt& e : t.TimerAbove) {
    if (!IsTimerAbove(e.name, e.value)) return false;
  }
  for (const util::KeyedInt& e : t.TimerBelow) {
    if (!IsTimerBelow(e.name, e.value)) return false;
  }
  for (const num::NamedKey& k : t.KeywordsEx) {
    if (HasKeyword(k.name)) return false;
  }
  for (const num::NamedKey& k : t.KeywordsInc) {
    if (!HasKeyword(k.name)) return false;
  }
  // Names with a table record get a real award and popup; any other name is stored as a hidden
  // achievement, which still counts for HasAchievement.
  if (AchievementInfo* record = AchievementData::Instance().Find(t.Name.name)) {
    Award(record, t.Level);
  } else {
    SetHiddenAchievement(t.Name.name, t.Level);
  }
  // The actions run after the award, so this trigger is already closed when they recurse back into
  // evaluation and cannot fire again.
  for (const num::NamedKey& k : t.TriggerIncCounter) IncCounter(k.name);
  for (const num::NamedKey& k : t.TriggerDecCounter) DecCounter(k.name);
  for (const num::NamedKey& k : t.TriggerSetKeyword) SetKeyword(k.name);
  return true;
}

void Achievements::Award(AchievementInfo* record, int32_t level) {
  if (!record) return;
  // The queue is sorted ascending by Priority and Update pops from the back, so the highest
  // priority shows first. Among equal priorities the stable sort keeps insertion order, so the
  // latest one shows first.
  queue_.push_back(record);
  std::stable_sort(queue_.begin(), queue_.end(),
                   [](const AchievementInfo* a, const AchievementInfo* b) {
                     return a->Priority < b->Priority;
                   });
  // The awarded level is overwritten with this level, not maxed with a held one.
  stores_[kAwarded]->SetValue(record->Name, true, level, false);
  OnAward.Fire(record);
  // Awarding may complete other triggers that list this achievement as a prerequisite.
  Evaluate(CollectPrerequisiteTriggers(num::NamedKey(record->Name)));
}

void Achievements::SetHiddenAchievement(const std::string& name, int32_t level) {
  const int32_t held = stores_[kHidden]->GetValue(name, true, false);
  // The hidden level never drops and is at least 1: held 2 with level 1 stores 2; held 0 with
  // level 0 stores 1.
  stores_[kHidden]->SetValue(name, true, std::max({held, level, 1}), false);
  Evaluate(CollectPrerequisiteTriggers(num::NamedKey(name)));
}

void Achievements::Update(float dt) {
  // The award popup is created on the first Update rather than at construction.
  if (!awardPopup_) CreatePopup();
  seconds_ += dt;
  // At most one tick per Update: with dt 2.5, seconds_ goes to 2.5, then 1.5 after the tick, and
  // the next Update ticks again.
  if (seconds_ > 1.0f) {
    seconds_ -= 1.0f;
    // The names present when the pass begins; a record gone meanwhile is skipped.
    std::vector<std::string> running;
    // Names are copied first because the timer evaluations can start or stop timers and change the
    // set being walked.
    if (const Keywords::KeywordSet* set = stores_[kTimers]->GetLocalSet()) {
      for (const auto& entry : *set) running.push_back(entry.second->name);
    }
    for (const std::string& name : running) {
      Keywords::KEYWORD_DATA* record = stores_[kTimers]->Find(name, true);
      if (!record) continue;
      // Each running timer gains one second, and its timer triggers are checked with the new
      // value.
      ++record->value;
      Evaluate(CollectTimerTriggers(num::NamedKey(name), record->value));
    }
  }
  // Only one popup shows at a time: the next queued award waits until hold is off and the popup is
  // hidden again.
  if (!hold && !queue_.empty() && awardPopup_ && !awardPopup_->IsVisible()) {
    AchievementInfo* record = queue_.back();
    queue_.pop_back();
    if (!record->Sound.empty()) audio::AudioManager::Instance().PlaySound(record->Sound, false);
    FillAwardPopup(record);
    ShowAwardPopup();
  }
}

// --- Save block -------------------------------------------------------------------------

bool Achievements::Load(vfs::FileData& file) {
  // The block is a start tag, the stores in fixed order, then an end tag; Save writes the same
  // order, and the two must change together.
  uint32_t tag = 0;
  if (!util::ReadSaveU32(file, tag) || tag != kStartTag) return false;
  bool ok = true;
  for (Store s : {kKeywords, kCounters, kTimers, kAwarded, kHidden}) {
    // Load is called before the && with ok, so every store is still read after an earlier one
    // fails and the file position stays in step.
    ok = stores_[s]->Load(file) && ok;
  }
  return util::ReadSaveU32(file, tag) && tag == kEndTag && ok;
}

bool Achievements::Save(util::AbstractFile& file) {
  // A failed start tag stops at once; later failures still write the rest and are reported at the
  // end.
  if (!util::WriteSaveU32(file, kStartTag)) return false;
  bool ok = true;
  for (Store s : {kKeywords, kCounters, kTimers, kAwarded, kHidden}) {
    ok = stores_[s]->Save(file) && ok;
  }
  return util::WriteSaveU32(file, kEndTag) && ok;
}

void Achievements::ClearProfile(int index) {
  for (auto& store : stores_) store->ClearProfile(index);
}

void Achievements::DeleteProfile(int index) {
  for (auto& store : stores_) store->DeleteProfile(index);
}

void Achievements::ClearAll() {
  for (auto& store : stores_) store->ClearAll();
}

void Achievements::Dump() {
  // The headers follow the store order used to index stores_, and the array is sized by
  // kStoreCount.
  static const char* const kHeaders[kStoreCount] = {
      "========================== ACHIEVEMENT KEYWORDS ===========================",
      "========================== ACHIEVEMENT COUNTERS ===========================",
      "=========================== ACHIEVEMENT TIMERS ============================",
      "======================= ACHIEVEMENT INACTIVE TIMERS =======================",
      "========================== ACHIEVEMENTS TRIGGERED =========================",
      "======================= HIDDEN ACHIEVEMENTS TRIGGERED ====================="};
  for (int s = 0; s < kStoreCount; ++s) {
    VLOG(MSG_COMMENT, kHeaders[s]);
    stores_[s]->Dump();
    VLOG(MSG_COMMENT, std::string(75, '='));
  }
}

// --- Display ----------------------------------------------------------------------------

std::string Achievements::GetLevelSuffix(const AchievementInfo* record) const {
  if (!record) return "";
  const int32_t level = stores_[kAwarded]->GetValue(record->Name, true, true);
  // Only levels above 1 add a suffix: level 3 gives "_3", while level 1 or none gives an empty
  // string.
  return level > 1 ? "_" + std::to_string(level) : std::string();
}

void Achievements::CreatePopup() {
  awardPopup_ = gameflow::UIPopupManager::Instance().AddPopup(kAwardPanel, kCloseWidget);
}

void Achievements::FillAwardPopup(const AchievementInfo* record) {
  // Widgets the popup panel lacks are skipped, so the panel may omit any of them.
  if (!record || !awardPopup_) return;
  const std::string suffix = GetLevelSuffix(record);
  if (ui::UIWidget* w = awardPopup_->FindWidget("achievement_header")) {
    w->SetText(record->Header + suffix);
  }
  if (ui::UIWidget* w = awardPopup_->FindWidget("Achievement_body")) {
    w->SetText(record->Body + suffix);
  }
  if (ui::UIWidget* w = awardPopup_->FindWidget("Achievement_icon")) {
    w->SetStateImage(0, record->Icon + suffix);
  }
}

void Achievements::ShowAwardPopup() {
  if (!awardPopup_) return;
  gameflow::UIPopupManager::Instance().ShowPopup(awardPopup_->GetName(), {}, false, true);
}

AchievementInfo* Achievements::FindAchievementByIndex(int32_t index) const {
  // A linear search of the records by Index; nullptr when no record has that index.
  for (const auto& entry : AchievementData::Instance().Records()) {
    if (entry.second->Index == index) return entry.second.get();
  }
  return nullptr;
}

std::string Achievements::FormatProgress(const AchievementInfo* /*record*/,
                                         const AchievementTriggerInfo* /*trigger*/,
                                         int32_t current, int32_t bound, bool /*above*/) {
  char text[40];
  // Gives "current/bound " with a trailing space so several pieces can be joined; counter 3
  // against bound 10 gives "3/10 ".
  std::snprintf(text, sizeof(text), "%d/%d ", current, bound);
  return text;
}

std::string Achievements::GetProgressText(const AchievementInfo* record) {
  if (!record) return "";
  const num::NamedKey key(record->Name);
  std::string text;
  const AchievementTriggerData& table = AchievementTriggerData::Instance();
  // Joins counter progress from every trigger named after this achievement, levels included; timer
  // conditions add nothing.
  for (int32_t i = 0; i < table.Count(); ++i) {
    const AchievementTriggerInfo* t = table.GetByIndex(i);
    if (!(t->Name == key)) continue;
    for (const util::KeyedInt& e : t->CounterAbove) {
      text += FormatProgress(record, t, GetCounter(e.name), e.value, true);
    }
    for (const util::KeyedInt& e : t->CounterBelow) {
      text += FormatProgress(record, t, GetCounter(e.name), e.value, false);
    }
  }
  return text;
}

void Achievements::SetIcon(ui::UIWidget* widget, const AchievementInfo* record) {
  if (!widget) return;
  if (!record) {
    // A null record clears the icon image.
    widget->SetStateImage(0, "");
    return;
  }
  const std::string suffix = GetLevelSuffix(record);
  // The "_locked" icon appears only when the option is on, no level suffix applies and the
  // achievement is not held at level 1, hidden awards included.
  if (ShowLockedIcons() && suffix.empty() && !HasAchievement(record->Name, 1)) {
    widget->SetStateImage(0, record->Icon + "_locked");
  } else {
    widget->SetStateImage(0, record->Icon + suffix);
  }
}

void Achievements::FillRow(AchievementRow& row, const AchievementInfo* record) {
  // A null record blanks every text in the row, which is how rows past the last achievement are
  // cleared.
  if (row.header) row.header->SetText(record ? record->Header : "");
  if (row.body) row.body->SetText(record ? record->Body : "");
  if (row.progress) row.progress->SetText(record ? GetProgressText(record) : "");
  SetIcon(row.icon, record);
}

void Achievements::FillItemWidgets(ui::UIWidget* item, const AchievementInfo* record) {
  if (!item) return;
  AchievementRow row;
  row.header = item->FindByName(GetHeaderName());
  row.body = item->FindByName(GetBodyName());
  row.progress = item->FindByName(GetProgressName());
  row.icon = item->FindByName(GetIconName());
  FillRow(row, record);
}

void Achievements::FillListItem(ui::UIScrollList* /*list*/, ui::UIWidget* item, void* user,
                                void* context) {
  // The context is the Achievements object FindScrollList stored in fillUser.
  auto* self = static_cast<Achievements*>(context);
  if (self) self->FillItemWidgets(item, static_cast<const AchievementInfo*>(user));
}

ui::UIScrollList* Achievements::FindScrollList(ui::UIWidget* panel) {
  // When the named widget is missing or is not a UIScrollList, this returns nullptr and ShowList
  // falls back to paged rows.
  auto* list = dynamic_cast<ui::UIScrollList*>(panel->FindByName(GetScrollListName()));
  if (!list) return nullptr;
  list->fill = &Achievements::FillListItem;
  list->fillUser = this;
  list->select = &AchievementSelectNothing;
  list->selectUser = nullptr;
  return list;
}

void Achievements::FillScrollList() {
  scrollList_->Clear();
  const int32_t count = AchievementData::Instance().Count();
  // Items go in Index order, so the list follows the table's load order.
  for (int32_t n = 0; n < count; ++n) scrollList_->AddItem(FindAchievementByIndex(n), -1);
}

void Achievements::RefreshRows() {
  const int32_t count = AchievementData::Instance().Count();
  const int32_t rows = static_cast<int32_t>(rows_.size());
  // Row i shows achievement scrollOffset_ + i; past the end it gets nullptr and is blanked.
  for (int32_t i = 0; i < rows; ++i) FillRow(rows_[i], FindAchievementByIndex(scrollOffset_ + i));
  // With 4 rows and 6 achievements, the down button shows at offset 0 and hides at offset 2.
  if (scrollDown_) scrollDown_->Visible = rows + scrollOffset_ < count;
  if (scrollUp_) scrollUp_->Visible = scrollOffset_ > 0;
}

namespace {

// The pager's buttons act on the press, where a widget's own click sound (on a release it
// handles) never comes: the press sounds it.
void PagerClick(const ui::UIWidget* widget) {
  if (widget && widget->PlaySoundEvent && !widget->DisableClickSound) {
    ui::PlayUISound("button_press", 1.0f);
  }
}

}  // namespace

void Achievements::ScrollDown(int32_t /*eventId*/, ui::UIWidget* widget) {
  PagerClick(widget);
  // The same bound as RefreshRows, so the offset never moves the last row past the last
  // achievement.
  if (static_cast<int32_t>(rows_.size()) + scrollOffset_ < AchievementData::Instance().Count()) {
    ++scrollOffset_;
    RefreshRows();
  }
}

void Achievements::ScrollUp(int32_t /*eventId*/, ui::UIWidget* widget) {
  PagerClick(widget);
  if (scrollOffset_ > 0) {
    --scrollOffset_;
    RefreshRows();
  }
}

void Achievements::ShowList(int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // The panel is built once; when AddPopup fails, listBuilt_ stays false and the next call tries
  // again.
  if (!listBuilt_) {
    listPopup_ = popups.AddPopup(kListPanel, kCloseWidget);
    if (!listPopup_ || !listPopup_->panel) return;
    listBuilt_ = true;
    ui::UIWidget* panel = listPopup_->panel;
    scrollList_ = FindScrollList(panel);
    if (!scrollList_) {
      if ((scrollUp_ = panel->FindByName("achievement_scrollup"))) {
        ui::EventDelegate up;
        up.Bind<&Achievements::ScrollUp>(this);
        scrollUp_->SetEventDelegate(ui::kEventLmbClick, up);
      }
      if ((scrollDown_ = panel->FindByName("achievement_scrolldown"))) {
        ui::EventDelegate down;
        down.Bind<&Achievements::ScrollDown>(this);
        scrollDown_->SetEventDelegate(ui::kEventLmbClick, down);
      }
      // Rows are found by probing numbered widget names from 1 until one is missing. The probe
      // widget, icon or header, is reused as that part of the row instead of being looked up
      // again.
      const std::string probeFormat = ProbeRowsByIcon() ? GetRowIconFormat() : GetRowHeaderFormat();
      for (int i = 1;; ++i) {
        ui::UIWidget* probe = panel->FindByNameF(probeFormat.c_str(), i);
        if (!probe) break;
        AchievementRow row;
        row.header = ProbeRowsByIcon() ? panel->FindByNameF(GetRowHeaderFormat().c_str(), i)
                                       : probe;
        row.body = panel->FindByNameF(GetRowBodyFormat().c_str(), i);
        row.progress = panel->FindByNameF(GetRowProgressFormat().c_str(), i);
        row.icon = ProbeRowsByIcon() ? probe : panel->FindByNameF(GetRowIconFormat().c_str(), i);
        rows_.push_back(row);
      }
    }
  }
  // The scroll list is refilled on each show, while the paged view goes back to the top.
  if (scrollList_) {
    FillScrollList();
  } else {
    scrollOffset_ = 0;
    RefreshRows();
  }
  popups.ShowPopup(listPopup_->GetName(), {}, false, true);
}
