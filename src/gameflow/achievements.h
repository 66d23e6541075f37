// Achievements awarded to the current profile: keywords, counters and timers record what
// the player did, trigger records from a data file say which combination awards which
// achievement at which level, and awards are queued for a popup that shows one at a time.
// An achievement list popup shows them all with their progress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/keywords.h"
#include "core/keyed_list.h"
#include "core/named_set.h"
#include "core/notify_event.h"
#include "script/state_data.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
class UIScrollList;
}  // namespace ui
namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

struct AchievementInfo {
  std::string Name;
  int32_t Levels = 1;
  std::string Header;
  std::string Body;
  std::string Icon;
  std::string Sound;
  int32_t Priority = -1;
  int32_t Index = 0;  // position in load order
};

struct AchievementTriggerInfo {
  num::NamedKey Name;
  int32_t Level = 1;
  util::KeyedIntList Achievement;
  util::KeyList KeywordsInc;
  util::KeyList KeywordsEx;
  util::KeyedIntList CounterAbove;
  util::KeyedIntList CounterBelow;
  util::KeyedIntList TimerAbove;
  util::KeyedIntList TimerBelow;
  util::KeyList TriggerIncCounter;
  util::KeyList TriggerDecCounter;
  util::KeyList TriggerSetKeyword;
};

// The achievement table, "Achievements" of "infos/achievements.lua", read on first use.
class AchievementData : public script::StateDataAbstract<AchievementInfo> {
 public:
  static constexpr const char* kFile = "infos/achievements.lua";
  static AchievementData& Instance();
  // Drops the table so the next Instance reads the file again. For tests.
  static void ResetInstance();
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
  int32_t Count() const { return static_cast<int32_t>(records_.Size()); }

 private:
  int32_t nextIndex_ = 0;
};

// The trigger table, "AchievementTriggers" of "infos/achievementtriggers.lua", keyed by load
// position so that any number of triggers may share a name.
class AchievementTriggerData : public script::StateDataAbstract<AchievementTriggerInfo> {
 public:
  static constexpr const char* kFile = "infos/achievementtriggers.lua";
  static AchievementTriggerData& Instance();
  static void ResetInstance();
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
  // The trigger at a load position, null outside 0..count-1.
  AchievementTriggerInfo* GetByIndex(int32_t position) const;
  int32_t Count() const { return static_cast<int32_t>(order_.size()); }

 private:
  std::vector<AchievementTriggerInfo*> order_;
};

// One fixed row of the achievement list panel.
struct AchievementRow {
  ui::UIWidget* header = nullptr;
  ui::UIWidget* body = nullptr;
  ui::UIWidget* progress = nullptr;
  ui::UIWidget* icon = nullptr;
};

class Achievements {
 public:
  static constexpr uint32_t kStartTag = 0x61636800;
  static constexpr uint32_t kEndTag = 0x0156773C;
  static constexpr const char* kAwardPanel = "ui/achievement.ui";
  static constexpr const char* kListPanel = "ui/show_achievement.ui";
  static constexpr const char* kCloseWidget = "achievement_close";

  Achievements() = default;
  virtual ~Achievements();
  Achievements(const Achievements&) = delete;
  Achievements& operator=(const Achievements&) = delete;

  virtual void Update(float dt);
  virtual void Award(AchievementInfo* record, int32_t level);
  // A trigger without an achievement record fired: it is held at its level from now on,
  // so a hidden trigger of level 2 or more fires once, like any other.
  virtual void SetHiddenAchievement(const std::string& name, int32_t level = 1);
  virtual bool Load(vfs::FileData& file);
  virtual bool Save(util::AbstractFile& file);
  virtual void ClearProfile(int index);
  virtual void DeleteProfile(int index);
  virtual void ClearAll();
  virtual void Dump();

  // Display.
  virtual void CreatePopup();
  virtual std::string GetRowHeaderFormat() { return "achievement_header%.2d"; }
  virtual std::string GetRowBodyFormat() { return "achievement_body%.2d"; }
  virtual std::string GetRowProgressFormat() { return "achievement_progress%.2d"; }
  virtual std::string GetRowIconFormat() { return "achievement_icon%.2d"; }
  virtual std::string GetHeaderName() { return "achievement_header"; }
  virtual std::string GetBodyName() { return "achievement_body"; }
  virtual std::string GetProgressName() { return "achievement_progress"; }
  virtual std::string GetIconName() { return "achievement_icon"; }
  virtual bool ProbeRowsByIcon() { return false; }
  virtual std::string GetScrollListName() { return "scrolllist"; }
  virtual void RefreshRows();
  virtual bool ShowLockedIcons() { return false; }
  virtual std::string GetProgressText(const AchievementInfo* record);
  virtual std::string FormatProgress(const AchievementInfo* record,
                                     const AchievementTriggerInfo* trigger, int32_t current,
                                     int32_t bound, bool above);
  virtual void FillAwardPopup(const AchievementInfo* record);
  virtual void ShowAwardPopup();
  virtual void FillRow(AchievementRow& row, const AchievementInfo* record);

  void SetKeyword(const std::string& name);
  void ClearKeyword(const std::string& name);
  bool HasKeyword(const std::string& name) const;
  void SetCounter(const std::string& name, int32_t value);
  void IncCounter(const std::string& name);
  void DecCounter(const std::string& name);
  int32_t GetCounter(const std::string& name) const;
  void StartTimer(const std::string& name, bool restart);
  void StopTimer(const std::string& name, bool discard);
  float GetTimer(const std::string& name) const;
  bool HasAchievement(const std::string& name, int32_t level) const;

  // Button callbacks of the list panel.
  void ShowList(int32_t eventId, ui::UIWidget* widget);
  void ScrollUp(int32_t eventId, ui::UIWidget* widget);
  void ScrollDown(int32_t eventId, ui::UIWidget* widget);
  // The scroll list's item fill: the user word is an AchievementInfo (or null).
  static void FillListItem(ui::UIScrollList* list, ui::UIWidget* item, void* user,
                           void* context);
  AchievementInfo* FindAchievementByIndex(int32_t index) const;

  // The awarded level suffix: "_" and the level when it is above 1.
  std::string GetLevelSuffix(const AchievementInfo* record) const;

  num::NotifyEvent<AchievementInfo*> OnAward;
  bool hold = false;  // while set no award popup opens

  const std::vector<AchievementInfo*>& GetAwardQueue() const { return queue_; }
  const Keywords& GetStore(int index) const { return *stores_[index]; }
  gameflow::UIPopup* GetAwardPopup() const { return awardPopup_; }
  gameflow::UIPopup* GetListPopup() const { return listPopup_; }
  const std::vector<AchievementRow>& GetRows() const { return rows_; }
  int32_t GetScrollOffset() const { return scrollOffset_; }

 protected:
  enum Store { kKeywords, kCounters, kTimers, kStoppedTimers, kAwarded, kHidden, kStoreCount };

  bool IsOpen(const AchievementTriggerInfo& trigger) const;
  bool EvaluateTrigger(AchievementTriggerInfo& trigger);
  void Evaluate(const std::vector<AchievementTriggerInfo*>& triggers);
  // One pass over the trigger table in load order.
  std::vector<AchievementTriggerInfo*> CollectTriggers(
      const std::function<bool(const AchievementTriggerInfo&)>& wanted) const;
  std::vector<AchievementTriggerInfo*> CollectKeywordTriggers(const num::NamedKey& key) const;
  std::vector<AchievementTriggerInfo*> CollectCounterTriggers(const num::NamedKey& key,
                                                              int32_t value) const;
  std::vector<AchievementTriggerInfo*> CollectTimerTriggers(const num::NamedKey& key,
                                                            int32_t value) const;
  std::vector<AchievementTriggerInfo*> CollectPrerequisiteTriggers(
      const num::NamedKey& key) const;
  // The timer's seconds: running, else stopped; 0 when neither holds it above 0.
  int32_t TimerSeconds(const std::string& name) const;
  bool IsTimerAbove(const std::string& name, int32_t bound) const;
  bool IsTimerBelow(const std::string& name, int32_t bound) const;
  void FillItemWidgets(ui::UIWidget* item, const AchievementInfo* record);
  // The panel's scroll list, set up with the item fill, or null when there is none.
  ui::UIScrollList* FindScrollList(ui::UIWidget* panel);
  void FillScrollList();
  void SetIcon(ui::UIWidget* widget, const AchievementInfo* record);

  std::unique_ptr<Keywords> stores_[kStoreCount] = {
      std::make_unique<Keywords>(), std::make_unique<Keywords>(), std::make_unique<Keywords>(),
      std::make_unique<Keywords>(), std::make_unique<Keywords>(), std::make_unique<Keywords>()};
  std::vector<AchievementInfo*> queue_;  // ascending priority: the last shows first
  float seconds_ = 0.0f;

  gameflow::UIPopup* awardPopup_ = nullptr;
  gameflow::UIPopup* listPopup_ = nullptr;
  bool listBuilt_ = false;
  ui::UIScrollList* scrollList_ = nullptr;
  std::vector<AchievementRow> rows_;
  ui::UIWidget* scrollDown_ = nullptr;
  ui::UIWidget* scrollUp_ = nullptr;
  int32_t scrollOffset_ = 0;
};
