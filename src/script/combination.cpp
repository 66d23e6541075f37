/*
 * A Combination keeps the dial position, the last turn direction and how far through its sequence
 * the player is; Move turns the dial and returns a result code, a change of direction being when a
 * number is accepted or the attempt fails. CombinationSet owns its combinations in a list and
 * finds them by name. LoadCombinationSet builds a set from the "Combinations" table of a Lua
 * script, giving each entry its sequence before Reset, since Reset picks a start only when a
 * sequence exists.
 */
#include "script/combination.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"

namespace num {
namespace {

int32_t g_nameCounter = 0;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
  return std::max(lo, std::min(v, hi));
}

}  // namespace

Combination::Combination(int32_t positions, const std::string& name)
    : name_(name), positions_(positions) {
  if (name_.empty()) name_ = "combination_item_" + std::to_string(++g_nameCounter);
}

void Combination::SetSequence(const std::vector<int32_t>& sequence) {
  // A sequence is set once; later calls and empty input only log.
  if (!sequence_.empty()) {
    VLOG(MSG_WARNING, "Combination already init!!");
    return;
  }
  if (sequence.empty()) {
    VLOG(MSG_WARNING, "Empty combination set!!");
    return;
  }
  sequence_ = sequence;
  progress_ = 0;
}

void Combination::Reset(int32_t start) {
  progress_ = 0;
  direction_ = 0;
  solved_ = false;
  if (sequence_.empty()) {
    current_ = 0;
  } else if (start >= 0 && start < positions_) {
    current_ = start;
  } else {
    // A start outside 0..positions − 1, such as -1, gives a random position.
    current_ = positions_ > 0 ? std::rand() % positions_ : 0;
  }
}

int Combination::Move(int32_t step) {
  if (sequence_.empty() || step == 0) return kMoved;
  const int32_t last = static_cast<int32_t>(sequence_.size()) - 1;
  bool advanced = false;
  bool reversal = (direction_ == 1 && step < 0) || (last > 0 && direction_ == -1 && step > 0);
  if (reversal) {
    // Example with 10 positions and sequence {3, 7}: Move(3) from 0 gives kOnTarget; Move(-1)
    // reverses on 3, progress becomes 1 and the dial goes to 2, giving kAdvanced; Move(-5) wraps
    // to 7 on the last number, giving kSolved. Reversing off target, or on the last number, resets
    // the lock but keeps the dial.
    if (current_ == sequence_[progress_] && progress_ != last) {
      ++progress_;
      advanced = true;
    } else {
      Reset(current_);
      return kWrongReversal;
    }
  }
  direction_ = step > 0 ? 1 : -1;
  // Wrapped in 64 bits: any step of any size lands inside the dial.
  int64_t next = static_cast<int64_t>(current_) + step;
  if (positions_ > 0) {
    next %= positions_;
    // C++ % keeps the dividend's sign: 2 − 13 = -11, -11 % 10 is -1, plus 10 gives 9.
    if (next < 0) next += positions_;
  } else {
    next = 0;
  }
  current_ = static_cast<int32_t>(next);
  // Recomputed only on the last number, so a flag set earlier through SetSolved makes Move report
  // kSolved.
  if (progress_ == last) solved_ = current_ == sequence_[last];
  if (solved_) return kSolved;
  if (advanced) return kAdvanced;
  if (current_ == sequence_[progress_]) return kOnTarget;
  return kMoved;
}

void Combination::SetPosition(int32_t position) {
  current_ = Clamp(position, 0, std::max(positions_ - 1, 0));
}

void Combination::SetPositionCount(int32_t count) {
  if (count < 2) return;
  positions_ = count;
  current_ = Clamp(current_, 0, count - 1);
  // Targets clamp into the new range: 9 with 5 positions becomes 4.
  for (int32_t& s : sequence_) s = Clamp(s, 0, count - 1);
}

int32_t Combination::GetTarget() const {
  if (sequence_.empty()) return -1;
  return sequence_[progress_];
}

CombinationSet::~CombinationSet() {
  // The borrowed name index is emptied before the list frees what it points to.
  names_.Clear();
  list_.clear();
}

Combination* CombinationSet::Add(int32_t positions, const std::string& name) {
  if (positions < 2) return nullptr;
  Combination* c = list_.emplace_back(std::make_unique<Combination>(positions, name)).get();
  names_.Add(c->GetName(), c);  // a name already taken keeps its first combination
  return c;
}

void CombinationSet::SolveAll() {
  for (auto& c : list_) c->SetSolved(true);
}

void ResetCombinations(CombinationSet& set, bool keepPosition) {
  for (auto& c : set.List()) c->Reset(keepPosition ? c->GetCurrent() : -1);
}

bool LoadCombinationSet(CombinationSet& set, const std::string& file) {
  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(file);
  if (!state) {
    VLOG(MSG_ERROR, "Could not load combination set from file " << file << " !!");
    return false;
  }
  bool result = true;
  LuaPlus::LuaObject table = script::GetGlobal(state, "Combinations");
  if (!table.IsTable()) {
    VLOG(MSG_WARNING, "Could not find table header 'Combinations' from file " << file << " !!");
    result = false;
  } else {
    int length = table.GetLength();
    for (int i = 1; i <= length; ++i) {
      LuaPlus::LuaObject entry = table.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      std::string name = script::ReadString(entry, "Name", "");
      int32_t positions = script::ReadInt(entry, "Positions", 0);
      // A missing StartIdx reads -1, so Reset picks a random start.
      int32_t start = script::ReadInt(entry, "StartIdx", -1);
      std::vector<int32_t> sequence;
      LuaPlus::LuaObject numbers = script::GetField(entry, "Combination");
      if (numbers.IsTable()) {
        int n = numbers.GetLength();
        for (int k = 1; k <= n; ++k) {
          LuaPlus::LuaObject v = numbers.RawGetByIndex(k);
          if (!v.IsNumber()) continue;
          // Numbers without a 32-bit integer are skipped like non-numbers.
          double d = std::trunc(v.GetNumber());
          if (d >= -2147483648.0 && d <= 2147483647.0) sequence.push_back(static_cast<int32_t>(d));
        }
      }
      if (positions > 1 && !sequence.empty()) {
        if (Combination* c = set.Add(positions, name)) {
          c->SetSequence(sequence);
          c->Reset(start);
          VLOG(MSG_COMMENT, "Read combination index "
                                << i << " with " << positions << " positions and "
                                << static_cast<int32_t>(sequence.size()) << " elements");
        } else {
          VLOG(MSG_WARNING, "Error creating combination index " << i << " !!");
        }
      } else {
        VLOG(MSG_WARNING, "Could not read combination index " << i << " !!");
      }
    }
  }
  // Released before the state goes back to the cache, so no object still refers into it.
  table.Reset();
  cache.Release(state);
  // Size counts the whole set, including what it held before the call; with some loaded, false
  // comes only from a missing table.
  if (set.Size() == 0) {
    VLOG(MSG_WARNING, "No combinations loaded from file " << file << " !!");
    return false;
  }
  return result;
}

}  // namespace num
