// The dial lock of the combination minigames: a dial of N positions and a secret sequence
// dialled in order, reversing the turn direction at each number, as on a safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"

namespace num {

class Combination {
 public:
  // Results of Move.
  static constexpr int kMoved = 0;
  static constexpr int kOnTarget = 1;
  static constexpr int kAdvanced = 2;
  static constexpr int kSolved = 3;
  static constexpr int kWrongReversal = 4;

  // An empty name becomes "combination_item_" + a running number shared by the program.
  Combination(int32_t positions, const std::string& name);

  void SetSequence(const std::vector<int32_t>& sequence);
  void Reset(int32_t start);
  int Move(int32_t step);
  void SetPosition(int32_t position);
  void SetPositionCount(int32_t count);
  int32_t GetTarget() const;

  const std::string& GetName() const { return name_; }
  int32_t GetPositions() const { return positions_; }
  int32_t GetCurrent() const { return current_; }
  int32_t GetDirection() const { return direction_; }
  int32_t GetProgress() const { return progress_; }
  bool IsSolved() const { return solved_; }
  void SetSolved(bool solved) { solved_ = solved; }
  bool HasSequence() const { return !sequence_.empty(); }
  const std::vector<int32_t>& GetSequence() const { return sequence_; }

 private:
  std::string name_;
  int32_t positions_;
  int32_t current_ = 0;
  int32_t direction_ = 0;
  bool solved_ = false;
  std::vector<int32_t> sequence_;
  int32_t progress_ = -1;
};

// Combinations by name plus the list in the order they were added. The list owns them;
// the named set only indexes them, so a name given twice neither leaks nor frees twice
// (the lookup finds the first).
class CombinationSet {
 public:
  CombinationSet() = default;
  ~CombinationSet();
  CombinationSet(const CombinationSet&) = delete;
  CombinationSet& operator=(const CombinationSet&) = delete;

  // None when positions < 2.
  Combination* Add(int32_t positions, const std::string& name);
  Combination* Find(const std::string& name) const { return names_.Find(name); }
  void SolveAll();
  const std::vector<std::unique_ptr<Combination>>& List() const { return list_; }
  size_t Size() const { return list_.size(); }

 private:
  NamedSet<Combination*, Holding::kBorrowed> names_;
  std::vector<std::unique_ptr<Combination>> list_;
};

bool LoadCombinationSet(CombinationSet& set, const std::string& file);
void ResetCombinations(CombinationSet& set, bool keepPosition);

}  // namespace num
