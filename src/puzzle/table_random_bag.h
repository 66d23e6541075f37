// Deals values 1..n at random, each at most k times, before starting over: a shuffled deck
// that never runs dry.
#pragma once

#include <cstdint>
#include <vector>

class RandomBag {
 public:
  // n below 1 counts as 1.
  RandomBag(int32_t n, int32_t k);

  // A value 1..n whose count is below k, from a random start upwards then wrapping.
  int32_t Pick();
  // Puts a picked value back.
  void Return(int32_t value);
  // n x k less the values out now.
  int64_t PicksLeft() const;

  int32_t GetCount(int32_t value) const;
  int32_t GetTotal() const { return total_; }

 private:
  void Empty();

  std::vector<int32_t> counts_;
  int32_t n_ = 1;
  int32_t total_ = 0;
  int32_t k_ = 0;
};
