// The goal tracker: the states of the goals of infos/goals.lua and of their groups, derived
// from the profile's keywords (listed, active once the include keywords are set, complete
// once the exclude keywords are set too), the lists of active goals and groups, and the
// notices of goals and groups that became active or complete.
#pragma once

#include <cstdint>
#include <vector>

namespace hom {

struct GoalInfo;
struct GoalGroup;

class HOMGoalTracker {
 public:
  using GoalCallback = void (*)(GoalInfo* goal, void* user);
  using GroupCallback = void (*)(GoalGroup* group, void* user);
  template <typename Fn>
  struct Notice {
    Fn callback = nullptr;
    void* user = nullptr;
  };

  enum State : int32_t { kOff = 0, kListed = 1, kActive = 2, kComplete = 3 };

  HOMGoalTracker() = default;
  virtual ~HOMGoalTracker() = default;
  HOMGoalTracker(const HOMGoalTracker&) = delete;
  HOMGoalTracker& operator=(const HOMGoalTracker&) = delete;

  // Recomputes every state and reports what became active or complete.
  virtual void Refresh();
  // Empties the lists, then Update (the quiet baseline), then Refresh.
  virtual void Reset();
  // Recomputes every state from scratch without reporting.
  virtual void Update();
  virtual void OnGoalActivated(GoalInfo* goal);
  virtual void OnGroupActivated(GoalGroup* group);
  virtual void OnGoalCompleted(GoalInfo* goal);
  virtual void OnGroupCompleted(GoalGroup* group);

  // True for an empty list or without a save store; false for null or a switched-off goal.
  bool IncludeKeywordsHeld(const GoalInfo* goal) const;
  bool ExcludeKeywordsHeld(const GoalInfo* goal) const;
  bool IsGroupComplete(const GoalGroup* group) const;
  // The highest-indexed groups of state 2 or more (3 with completedOnly), at most count of
  // them, put in ascending index order at the front of out.
  void CollectGroups(std::vector<GoalGroup*>& out, bool completedOnly, int32_t count) const;

  const std::vector<GoalGroup*>& GetGroups() const { return groups; }
  const std::vector<GoalGroup*>& GetActiveGroups() const { return activeGroups; }
  const std::vector<GoalInfo*>& GetActiveGoals() const { return activeGoals; }

  Notice<GoalCallback> goalActivated;
  Notice<GoalCallback> goalCompleted;
  Notice<GroupCallback> groupActivated;
  Notice<GroupCallback> groupCompleted;

 protected:
  std::vector<GoalGroup*> groups;  // by group index; the Goals table's records
  std::vector<GoalGroup*> activeGroups;
  std::vector<GoalInfo*> activeGoals;

 private:
  void FillGroupTable();
};

// The one tracker, made through the options object on first use (the framework's own class
// when the options object makes none); never deleted.
HOMGoalTracker* GetGoalTracker();
// Forgets the tracker (tests).
void ResetGoalTrackerInstance();

}  // namespace hom
