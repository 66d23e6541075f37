// The scripted action language: the base of every action type, the registry that makes
// actions by type name, the building of actions from action-table sets and inline strings
// ("SET_TOOLTIP[HINT_DOOR|6]"), and a running list that owns placed actions and drives them
// frame by frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/data/hom_data_groups.h"

namespace hom {

class HOMItem;
class HOMRoom;

class HOMAction {
 public:
  HOMAction(HOMItem* item, ActionInfo* record, HOMRoom* room);
  virtual ~HOMAction();
  HOMAction(const HOMAction&) = delete;
  HOMAction& operator=(const HOMAction&) = delete;

  // Sets started, then Execute.
  virtual void Run();
  virtual void Execute() {}
  // End work once the action became done while running.
  virtual void Finish() {}
  // Counts the start delay down while it lasts, then the action's own timer.
  virtual void Update(float dt);
  virtual void Hook1(uint32_t, uint32_t) {}
  virtual void Hook2(uint32_t, uint32_t) {}
  virtual void Hook3(uint32_t, uint32_t) {}
  virtual bool ControlsAlpha() const { return false; }
  virtual float GetAlpha() const { return alpha_; }
  virtual float GetValue() const { return value_; }
  virtual bool ControlsScale() const { return false; }
  virtual float GetScale() const { return scale_; }
  virtual bool IsGlowAction() const { return false; }
  virtual bool ReservedQueryA() const { return false; }
  virtual bool ReservedQueryB() const { return true; }
  virtual bool IsBlocking() const { return true; }
  virtual Vec2 GetOffset() const { return Vec2(0.0f, 0.0f); }
  virtual bool IsDone() const { return done_ || timer_.remaining < 0.0f; }
  virtual void Hook4() {}

  HOMItem* GetItem() const { return item_; }
  HOMRoom* GetRoom() const { return room_; }
  ActionInfo* GetRecord() const { return record_; }
  bool IsStarted() const { return started_; }
  // Not started, not done, and no start delay left.
  bool IsReadyToRun() const { return !started_ && !done_ && delay_.remaining < 0.0f; }
  const std::string& GetListName() const { return listName_; }
  uint32_t GetListNameHash() const { return listNameHash_; }
  void SetListName(const std::string& name);
  // The action keeps the record it was made from (an inline action's, which no table holds).
  void TakeRecord(std::unique_ptr<ActionInfo> record);
  bool OwnsRecord() const { return ownedRecord_ != nullptr; }

  math::Counter& Timer() { return timer_; }
  math::Counter& Delay() { return delay_; }
  const math::Counter& Delay() const { return delay_; }
  void SetDone(bool done) { done_ = done; }
  bool GetDone() const { return done_; }

 protected:
  HOMItem* item_;
  HOMRoom* room_;
  float alpha_ = 1.0f;
  float scale_ = 1.0f;
  float value_ = 0.0f;
  math::Counter timer_{4.0f, 4.0f};
  math::Counter delay_{0.0f, -1.0f};
  std::string listName_;
  uint32_t listNameHash_ = 0;
  bool done_ = false;
  bool started_ = false;
  ActionInfo* record_;
  std::unique_ptr<ActionInfo> ownedRecord_;
};

using HOMActionCreator = std::unique_ptr<HOMAction> (*)(HOMItem* item, ActionInfo* record,
                                                        HOMRoom* room);

// Builds a new record from an inline string.
std::unique_ptr<ActionInfo> ParseInlineAction(const std::string& text);

// The names of an action list, split as a room splits them (blank , . ; -) or as an item
// does (blank , ;). Brackets do not protect separators.
std::vector<std::string> SplitActionList(const std::string& list, bool forRoom);

class HOMActionRegistry {
 public:
  static HOMActionRegistry& Instance();

  HOMActionRegistry();
  HOMActionRegistry(const HOMActionRegistry&) = delete;
  HOMActionRegistry& operator=(const HOMActionRegistry&) = delete;

  // With replace an existing entry of the name's key goes first; otherwise the first
  // registration of a key wins.
  void Register(const std::string& name, HOMActionCreator creator, bool replace);
  void Unregister(const std::string& name);
  // The entry's creator, or none.
  HOMActionCreator FindCreator(const std::string& name) const;
  bool IsRegistered(const std::string& name) const;
  // The actions of one name, in record order.
  std::vector<std::unique_ptr<HOMAction>> CreateAction(const std::string& name, HOMRoom* room,
                                                       HOMItem* item);

  // Back to the framework's own names only. For tests.
  void ResetToDefaults();

 private:
  struct Entry {
    std::string name;
    HOMActionCreator creator = nullptr;
  };
  void RegisterDefaults();
  std::unordered_map<uint32_t, std::unique_ptr<Entry>> entries_;
};

// A list of running actions, as a room or an item keeps them.
class HOMActionList {
 public:
  HOMActionList() = default;
  ~HOMActionList();
  HOMActionList(const HOMActionList&) = delete;
  HOMActionList& operator=(const HOMActionList&) = delete;

  // Runs a ready action at once; one that is then done is deleted without Finish. Others
  // are kept.
  void Place(std::unique_ptr<HOMAction> action);
  // One frame: update, run when ready, finish when done; then deletes the done ones.
  // With products given, the started alpha and scale actions that are not done multiply
  // into them (both start at 1); the flags tell whether any did.
  void Update(float dt, float* alpha = nullptr, bool* hasAlpha = nullptr, float* scale = nullptr,
              bool* hasScale = nullptr);
  // Finish on every action that is not done (the owner is released).
  void FinishAll();
  void DeleteAll();
  bool HasBlocking() const;
  bool Empty() const { return actions_.empty(); }
  size_t Size() const { return actions_.size(); }
  HOMAction* Get(size_t i) const { return actions_[i].get(); }

 private:
  std::vector<std::unique_ptr<HOMAction>> actions_;
};

}  // namespace hom
