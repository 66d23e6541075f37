/*
 * Deals values 1..n by counting each value out in counts_ and their sum in total_; Return undoes a
 * pick so the value can come again.
 */
#include "puzzle/table_random_bag.h"

#include <algorithm>
#include <cstdlib>

RandomBag::RandomBag(int32_t n, int32_t k)
    : counts_(static_cast<size_t>(std::max(n, 1)), 0), n_(std::max(n, 1)), k_(k) {}

void RandomBag::Empty() {
  std::fill(counts_.begin(), counts_.end(), 0);
  total_ = 0;
}

int32_t RandomBag::Pick() {
  // Once n×k values are out the bag refills; the product is taken in 64 bits so it cannot
  // overflow.
  if (static_cast<int64_t>(total_) >= static_cast<int64_t>(k_) * n_) Empty();
  const int32_t r = std::rand() % n_;
  for (int32_t i = r; i < n_; ++i) {
    if (counts_[i] < k_) {
      ++counts_[i];
      ++total_;
      return i + 1;
    }
  }
  for (int32_t i = 0; i < r; ++i) {
    if (counts_[i] < k_) {
      ++counts_[i];
      ++total_;
      return i + 1;
    }
  }
  // Reached only when no count is below k, as with k of 0 or less; the value returned is not
  // counted.
  Empty();
  return std::rand() % n_ + 1;
}

void RandomBag::Return(int32_t value) {
  if (value < 1 || value > n_) return;
  if (counts_[value - 1] > 0) {
    --counts_[value - 1];
    --total_;
  }
}

int64_t RandomBag::PicksLeft() const {
  return static_cast<int64_t>(n_) * k_ - total_;
}

int32_t RandomBag::GetCount(int32_t value) const {
  if (value < 1 || value > n_) return 0;
  return counts_[value - 1];
}
