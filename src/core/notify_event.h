// Listener sets keyed by a 64-bit id (the listener's address), fired in ascending key order.
// Changes made while a set fires are queued and applied after the pass.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace num {

// Listeners called with every value fired, or, through Register1, with the first value
// only; each with its user word.
template <typename First, typename... Rest>
class BasicNotifyEvent {
 public:
  using Callback = void (*)(First first, Rest... rest, void* user);
  using Callback1 = void (*)(First first, void* user);

  // Adds the listener or replaces its callback and user word; a null callback removes it.
  void Register(uint64_t id, Callback callback, void* user = nullptr) {
    Queue(Change{id, Entry{callback, nullptr, user}});
  }
  void Register(const void* listener, Callback callback, void* user = nullptr) {
    Register(IdOf(listener), callback, user);
  }
  // The same with a callback of the first value only.
  void Register1(uint64_t id, Callback1 callback, void* user = nullptr)
    requires(sizeof...(Rest) > 0)
  {
    Queue(Change{id, Entry{nullptr, callback, user}});
  }
  void Unregister(uint64_t id) { Queue(Change{id, Entry{}}); }
  void Unregister(const void* listener) { Unregister(IdOf(listener)); }

  void Fire(First first, Rest... rest) {
    ++firing_;
    for (auto& kv : listeners_) {
      const Entry& e = kv.second;
      if (e.callback) {
        e.callback(first, rest..., e.user);
      } else if (e.callback1) {
        e.callback1(first, e.user);
      }
    }
    if (--firing_ == 0) ApplyPending();
  }

  void Clear() {
    if (firing_ > 0) {
      pending_.clear();
      clearPending_ = true;
      return;
    }
    listeners_.clear();
  }

  bool HasListeners() const { return !listeners_.empty(); }
  size_t Count() const { return listeners_.size(); }
  bool Contains(uint64_t id) const { return listeners_.count(id) != 0; }

  static uint64_t IdOf(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

 private:
  struct Entry {
    Callback callback = nullptr;
    Callback1 callback1 = nullptr;
    void* user = nullptr;
  };
  // An entry without a callback removes the listener.
  struct Change {
    uint64_t id;
    Entry entry;
  };

  void Queue(const Change& c) {
    if (firing_ > 0) {
      pending_.push_back(c);
    } else {
      Apply(c);
    }
  }
  void Apply(const Change& c) {
    if (c.entry.callback || c.entry.callback1) {
      listeners_[c.id] = c.entry;
    } else {
      listeners_.erase(c.id);
    }
  }
  void ApplyPending() {
    if (clearPending_) {
      listeners_.clear();
      clearPending_ = false;
    }
    std::vector<Change> changes;
    changes.swap(pending_);
    for (auto& c : changes) Apply(c);
  }

  std::map<uint64_t, Entry> listeners_;
  std::vector<Change> pending_;
  int firing_ = 0;
  bool clearPending_ = false;
};

template <typename Arg>
using NotifyEvent = BasicNotifyEvent<Arg>;
template <typename A, typename B>
using NotifyEventEx = BasicNotifyEvent<A, B>;

}  // namespace num
