// A value one thread writes while another reads it, as a plain-looking field: loads and
// stores are atomic (relaxed), so the reader sees a whole old or new value, never a torn one,
// and the two threads need no lock for it. It stays copyable so the records that hold it do.
// Only one thread may write it at a time: a read-modify-write (+=) is a load and a store.
#pragma once

#include <atomic>

template <typename T>
class RelaxedAtomic {
 public:
  constexpr RelaxedAtomic(T value = T{}) noexcept : value_(value) {}  // NOLINT: implicit
  RelaxedAtomic(const RelaxedAtomic& other) noexcept : value_(other.Load()) {}
  RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept {
    Store(other.Load());
    return *this;
  }
  RelaxedAtomic& operator=(T value) noexcept {
    Store(value);
    return *this;
  }
  operator T() const noexcept { return Load(); }  // NOLINT: implicit, reads like the field

  T Load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void Store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }
  RelaxedAtomic& operator+=(T delta) noexcept {
    Store(Load() + delta);
    return *this;
  }
  RelaxedAtomic& operator-=(T delta) noexcept {
    Store(Load() - delta);
    return *this;
  }

 private:
  std::atomic<T> value_;
};
