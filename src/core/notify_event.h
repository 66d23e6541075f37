// Listener sets keyed by a 64-bit id (the listener's address). Changes made while a set
// fires are queued and applied after the pass.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace num {

template <typename Arg>
class NotifyEvent {
 public:
  using Callback = void (*)(Arg arg, void* user);

  // Adds the listener or replaces its callback and user word; a null callback removes it.
  void Register(uint64_t id, Callback callback, void* user = nullptr) {
    if (firing_ > 0) {
      pending_.push_back({id, callback, user});
      return;
    }
    Apply(id, callback, user);
  }
  void Register(const void* listener, Callback callback, void* user = nullptr) {
    Register(IdOf(listener), callback, user);
  }
  void Unregister(uint64_t id) { Register(id, nullptr, nullptr); }
  void Unregister(const void* listener) { Register(IdOf(listener), nullptr, nullptr); }

  void Fire(Arg arg) {
    ++firing_;
    for (auto& kv : listeners_) {
      if (kv.second.callback) kv.second.callback(arg, kv.second.user);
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
    Callback callback;
    void* user;
  };
  struct Change {
    uint64_t id;
    Callback callback;
    void* user;
  };

  void Apply(uint64_t id, Callback callback, void* user) {
    if (callback) {
      listeners_[id] = Entry{callback, user};
    } else {
      listeners_.erase(id);
    }
  }
  void ApplyPending() {
    if (clearPending_) {
      listeners_.clear();
      clearPending_ = false;
    }
    std::vector<Change> changes;
    changes.swap(pending_);
    for (auto& c : changes) Apply(c.id, c.callback, c.user);
  }

  std::map<uint64_t, Entry> listeners_;
  std::vector<Change> pending_;
  int firing_ = 0;
  bool clearPending_ = false;
};

// Listeners with either a one-value or a two-value callback and a user word, in ascending
// key order.
template <typename A, typename B>
class NotifyEventEx {
 public:
  using Callback1 = void (*)(A a, void* user);
  using Callback2 = void (*)(A a, B b, void* user);

  void Register(uint64_t id, Callback2 callback, void* user = nullptr) {
    Change c{id, nullptr, callback, user, callback == nullptr};
    Queue(c);
  }
  void Register1(uint64_t id, Callback1 callback, void* user = nullptr) {
    Change c{id, callback, nullptr, user, callback == nullptr};
    Queue(c);
  }
  void Unregister(uint64_t id) { Queue(Change{id, nullptr, nullptr, nullptr, true}); }

  void Fire(A a, B b) {
    ++firing_;
    for (auto& kv : listeners_) {
      if (kv.second.cb2) {
        kv.second.cb2(a, b, kv.second.user);
      } else if (kv.second.cb1) {
        kv.second.cb1(a, kv.second.user);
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

 private:
  struct Entry {
    Callback1 cb1;
    Callback2 cb2;
    void* user;
  };
  struct Change {
    uint64_t id;
    Callback1 cb1;
    Callback2 cb2;
    void* user;
    bool remove;
  };

  void Queue(const Change& c) {
    if (firing_ > 0) {
      pending_.push_back(c);
    } else {
      Apply(c);
    }
  }
  void Apply(const Change& c) {
    if (c.remove) {
      listeners_.erase(c.id);
    } else {
      listeners_[c.id] = Entry{c.cb1, c.cb2, c.user};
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

}  // namespace num
