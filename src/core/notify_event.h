// Listener sets keyed by a signed 64-bit id (normally the listener's address), fired in
// ascending key order. Each callback gets the event's values, its own key and its user word.
// Changes made while a set fires are queued and applied after the pass, additions before
// removals; a listener removed during a pass is not called later in that pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/named_set.h"

namespace num {

using ListenerKey = int64_t;

namespace detail {

// A callback over Args that takes the listener key, or an older one that does not.
template <typename... Args>
struct ListenerFn {
  using Keyed = void (*)(Args..., ListenerKey key, void* user);
  using Plain = void (*)(Args..., void* user);

  ListenerFn() = default;
  ListenerFn(Keyed k) : keyed(k) {}  // NOLINT: implicit on purpose
  ListenerFn(Plain p) : plain(p) {}  // NOLINT: implicit on purpose
  ListenerFn(std::nullptr_t) {}      // NOLINT: implicit on purpose

  explicit operator bool() const { return keyed || plain; }
  void Call(Args... args, ListenerKey key, void* user) const {
    if (keyed) {
      keyed(args..., key, user);
    } else if (plain) {
      plain(args..., user);
    }
  }

  Keyed keyed = nullptr;
  Plain plain = nullptr;
};

}  // namespace detail

// One event kind for both forms: with one value a listener has one callback and a null
// callback removes it; with more values (NotifyEventEx) a listener has a callback of all the
// values and one of the first value only, each registration sets only its own callback (null
// clears it), and listeners leave through Unregister.
template <typename First, typename... Rest>
class BasicNotifyEvent {
 public:
  static constexpr bool kTwoCallbacks = sizeof...(Rest) > 0;
  using Fn = detail::ListenerFn<First, Rest...>;
  using Fn1 = detail::ListenerFn<First>;
  using Callback = typename Fn::Keyed;
  using PlainCallback = typename Fn::Plain;
  using Callback1 = typename Fn1::Keyed;
  using PlainCallback1 = typename Fn1::Plain;

  struct Record {
    Fn callback;
    Fn1 callback1;  // NotifyEventEx only
    ListenerKey key = 0;
    void* user = nullptr;
    bool removed = false;  // queued for removal in the running pass
  };

  BasicNotifyEvent() = default;
  BasicNotifyEvent(const BasicNotifyEvent&) = delete;
  BasicNotifyEvent& operator=(const BasicNotifyEvent&) = delete;

  void Register(ListenerKey key, Callback callback, void* user = nullptr) {
    Set(key, Fn(callback), user);
  }
  void Register(ListenerKey key, PlainCallback callback, void* user = nullptr) {
    Set(key, Fn(callback), user);
  }
  void Register(ListenerKey key, std::nullptr_t, void* user = nullptr) { Set(key, Fn(), user); }
  void Register(const void* listener, Callback callback, void* user = nullptr) {
    Register(IdOf(listener), callback, user);
  }
  void Register(const void* listener, PlainCallback callback, void* user = nullptr) {
    Register(IdOf(listener), callback, user);
  }
  void Register(const void* listener, std::nullptr_t, void* user = nullptr) {
    Register(IdOf(listener), nullptr, user);
  }

  // The callback of the first value only; NotifyEventEx only.
  void Register1(ListenerKey key, Callback1 callback, void* user = nullptr) requires kTwoCallbacks {
    Set1(key, Fn1(callback), user);
  }
  void Register1(ListenerKey key, PlainCallback1 callback,
                 void* user = nullptr) requires kTwoCallbacks {
    Set1(key, Fn1(callback), user);
  }
  void Register1(ListenerKey key, std::nullptr_t, void* user = nullptr) requires kTwoCallbacks {
    Set1(key, Fn1(), user);
  }

  // Removes the listener; during a pass it is not called again and leaves after the pass.
  void Unregister(ListenerKey key) {
    if (firing_ > 0) {
      if (Record* r = records_.Find(key)) r->removed = true;
      removals_.push_back(key);
      return;
    }
    records_.Remove(key, true);
  }
  void Unregister(const void* listener) { Unregister(IdOf(listener)); }

  void Fire(First first, Rest... rest) {
    ++firing_;
    // Nothing is inserted or erased while firing, so the walk is safe; a nested fire walks
    // the same records.
    for (auto& kv : records_) {
      const Record* r = kv.second.get();
      if (!r || r->removed) continue;
      if constexpr (kTwoCallbacks) {
        if (r->callback) {
          r->callback.Call(first, rest..., r->key, r->user);
        } else if (r->callback1) {
          r->callback1.Call(first, r->key, r->user);
        }
      } else {
        r->callback.Call(first, r->key, r->user);
      }
    }
    if (--firing_ == 0) ApplyQueued();
  }

  // During a pass the clear waits for its end and drops whatever the pass queued.
  void Clear() {
    if (firing_ > 0) {
      clearPending_ = true;
      return;
    }
    records_.Clear();
  }

  bool HasListeners() const { return records_.Size() != 0; }
  size_t Count() const { return records_.Size(); }
  bool Contains(ListenerKey key) const { return records_.Find(key) != nullptr; }
  bool IsFiring() const { return firing_ > 0; }

  // The key of a listener object: its address taken as a signed number.
  static ListenerKey IdOf(const void* p) {
    return static_cast<ListenerKey>(reinterpret_cast<intptr_t>(p));
  }

 private:
  struct Queued {
    bool first;  // sets the first-value callback
    ListenerKey key;
    Fn callback;
    Fn1 callback1;
    void* user;
  };

  void Set(ListenerKey key, const Fn& fn, void* user) {
    if constexpr (!kTwoCallbacks) {
      if (!fn) {
        Unregister(key);
        return;
      }
    }
    if (firing_ > 0) {
      queue_.push_back(Queued{false, key, fn, Fn1(), user});
      return;
    }
    Apply(Queued{false, key, fn, Fn1(), user});
  }
  void Set1(ListenerKey key, const Fn1& fn, void* user) {
    if (firing_ > 0) {
      queue_.push_back(Queued{true, key, Fn(), fn, user});
      return;
    }
    Apply(Queued{true, key, Fn(), fn, user});
  }

  void Apply(const Queued& q) {
    Record* r = records_.Find(q.key);
    if (!r) {
      // A registration without any callback makes no record.
      if (q.first ? !q.callback1 : !q.callback) return;
      auto made = std::make_unique<Record>();
      made->key = q.key;
      r = made.get();
      records_.Insert(q.key, std::move(made));
    }
    if (q.first) {
      r->callback1 = q.callback1;
    } else {
      r->callback = q.callback;
    }
    r->user = q.user;
  }

  void ApplyQueued() {
    if (clearPending_) {
      clearPending_ = false;
      queue_.clear();
      removals_.clear();
      records_.Clear();
      return;
    }
    std::vector<Queued> queue;
    queue.swap(queue_);
    std::vector<ListenerKey> removals;
    removals.swap(removals_);
    for (const Queued& q : queue) Apply(q);
    for (ListenerKey key : removals) records_.Remove(key, true);
  }

  NamedTSet<ListenerKey, Record*> records_;
  std::vector<Queued> queue_;
  std::vector<ListenerKey> removals_;
  int firing_ = 0;
  bool clearPending_ = false;
};

template <typename Arg>
using NotifyEvent = BasicNotifyEvent<Arg>;
template <typename A, typename B>
using NotifyEventEx = BasicNotifyEvent<A, B>;

}  // namespace num
