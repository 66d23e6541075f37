// Registries keyed by the hash of a name: the named set, keys, type factories and the
// ordered named list. A registry owns its values (the default) or only refers to them;
// an owning one takes values as unique_ptr and deletes what it holds when it is cleared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/hash.h"

namespace num {

enum class Holding { kOwned, kBorrowed };

namespace detail {

// How a registry of pointer type T keeps a value, takes one in and hands one out.
template <typename T, Holding H>
struct Slot {
  static_assert(std::is_pointer_v<T>, "registries hold pointers");
  using Value = std::remove_pointer_t<T>;
  static constexpr bool kOwns = H == Holding::kOwned;
  using Held = std::conditional_t<kOwns, std::unique_ptr<Value>, T>;
  // An owning registry takes values by rvalue reference and moves from them only when it
  // keeps them: a refused value stays with the caller.
  using In = std::conditional_t<kOwns, std::unique_ptr<Value>&&, T>;

  static T Get(const std::unique_ptr<Value>& held) { return held.get(); }
  static T Get(T held) { return held; }
};

}  // namespace detail

// Values of pointer type T keyed by HashName of their name. Names are never stored:
// two names with one hash are one key.
template <typename T, Holding H = Holding::kOwned>
class NamedSet {
  using Slot = detail::Slot<T, H>;

 public:
  using Held = typename Slot::Held;
  using In = typename Slot::In;
  using Map = std::unordered_map<uint32_t, Held>;

  explicit NamedSet(bool foldCase = true) : fold_(foldCase) {}
  virtual ~NamedSet() { Clear(); }
  NamedSet(const NamedSet&) = delete;
  NamedSet& operator=(const NamedSet&) = delete;

  uint32_t Key(const char* name) const { return HashName(name, fold_); }
  uint32_t Key(const std::string& name) const { return HashName(name.c_str(), fold_); }

  T Find(const std::string& name) const { return FindKey(Key(name)); }
  T FindKey(uint32_t key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : Slot::Get(it->second);
  }
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }

  // False when the key holds a value already; a stored null can be replaced.
  bool Add(const std::string& name, In value) { return AddKey(Key(name), std::move(value)); }
  bool Insert(const std::string& name, In value) { return Add(name, std::move(value)); }
  bool AddKey(uint32_t key, In value) {
    auto it = map_.find(key);
    if (it != map_.end() && it->second) return false;
    map_[key] = std::move(value);
    return true;
  }

  // Takes the value out and hands it to the caller (an owning set's value is deleted
  // unless the caller keeps it).
  Held Remove(const std::string& name) { return RemoveKey(Key(name)); }
  Held RemoveKey(uint32_t key) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    Held v = std::move(it->second);
    map_.erase(it);
    return v;
  }

  // The values go after the set is empty, so their destructors find it so.
  void Clear() {
    Map old;
    old.swap(map_);
  }

  template <typename Fn>
  void ForEach(Fn fn, void* user) const {
    for (auto& kv : map_) fn(Slot::Get(kv.second), user);
  }

  size_t Size() const { return map_.size(); }
  bool Empty() const { return map_.empty(); }
  static constexpr bool OwnsValues() { return Slot::kOwns; }
  bool FoldsCase() const { return fold_; }

  typename Map::iterator begin() { return map_.begin(); }
  typename Map::iterator end() { return map_.end(); }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

 private:
  Map map_;
  bool fold_;
};

// Lookup key: the case-folded hash and the name itself.
struct NamedKey {
  NamedKey() = default;
  explicit NamedKey(const std::string& n) : hash(HashName(n, true)), name(n) {}
  uint32_t hash = HashName("", true);
  std::string name;
  bool operator==(const NamedKey& o) const { return hash == o.hash; }
};

// A keyed 32-bit value.
struct NamedKeyValue {
  NamedKey key;
  int32_t value = 0;
};

// Creates objects by registered type name through creator functions taking Args.
template <typename T, typename... Args>
class MetaFactory {
 public:
  using Creator = std::unique_ptr<T> (*)(Args...);
  struct Entry {
    std::string name;
    Creator creator = nullptr;
  };

  virtual ~MetaFactory() = default;

  // A name registered already keeps its creator unless replace is set.
  void Register(const std::string& name, Creator creator, bool replace = false) {
    if (Entry* e = entries_.Find(name)) {
      if (replace) e->creator = creator;
      return;
    }
    entries_.Add(name, std::make_unique<Entry>(Entry{name, creator}));
  }
  // None for a name without a creator.
  std::unique_ptr<T> Create(const std::string& name, Args... args) const {
    Entry* e = entries_.Find(name);
    return (e && e->creator) ? e->creator(std::forward<Args>(args)...) : nullptr;
  }
  // The one-argument factories' name for Create.
  std::unique_ptr<T> CreateObject(const std::string& name, Args... args) const
    requires(sizeof...(Args) == 1)
  {
    return Create(name, std::forward<Args>(args)...);
  }
  bool IsRegistered(const std::string& name) const { return entries_.Find(name) != nullptr; }
  const NamedSet<Entry*>& Entries() const { return entries_; }

 private:
  NamedSet<Entry*> entries_{true};
};

template <typename T, typename A>
using MetaFactory1 = MetaFactory<T, A>;
template <typename T, typename A, typename B>
using MetaFactory2 = MetaFactory<T, A, B>;

// An ordered list of named pointers, searched by name hash from the last entry back.
template <typename T, Holding H = Holding::kOwned>
class NamedList {
  using Slot = detail::Slot<T, H>;

 public:
  using Held = typename Slot::Held;
  using In = typename Slot::In;
  struct Entry {
    Held value;
    uint32_t hash;
  };
  using List = std::vector<Entry>;

  explicit NamedList(bool foldCase = true) : fold_(foldCase) {}
  virtual ~NamedList() { Clear(); }
  NamedList(const NamedList&) = delete;
  NamedList& operator=(const NamedList&) = delete;

  uint32_t Key(const std::string& name) const { return HashName(name.c_str(), fold_); }

  // Each is false, leaving the value with the caller, when the name holds a value already.
  bool AddBack(const std::string& name, In value) {
    return InsertAt(entries_.size(), name, std::move(value));
  }
  bool Add(const std::string& name, In value) { return AddBack(name, std::move(value)); }
  bool AddFront(const std::string& name, In value) { return InsertAt(0, name, std::move(value)); }
  // Before the entry named `before`; at the end when there is none.
  bool AddBefore(const std::string& before, const std::string& name, In value) {
    int i = IndexOf(before);
    return InsertAt(i < 0 ? entries_.size() : static_cast<size_t>(i), name, std::move(value));
  }

  T Find(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : Slot::Get(entries_[i].value);
  }
  // Index of the last entry with the name's hash, or -1.
  int IndexOf(const std::string& name) const {
    uint32_t h = Key(name);
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].hash == h) return static_cast<int>(i);
    }
    return -1;
  }

  // Takes the named entry out and hands its value to the caller; none when there is none.
  Held Remove(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) return nullptr;
    return TakeAt(static_cast<size_t>(i));
  }
  // Takes the entry holding this value out and hands the value to the caller.
  Held Detach(T value) {
    for (size_t i = entries_.size(); i-- > 0;) {
      if (Slot::Get(entries_[i].value) == value) return TakeAt(i);
    }
    return nullptr;
  }

  void Clear() {
    List old;
    old.swap(entries_);
  }

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  T At(size_t i) const { return Slot::Get(entries_[i].value); }

  typename List::iterator begin() { return entries_.begin(); }
  typename List::iterator end() { return entries_.end(); }
  typename List::const_iterator begin() const { return entries_.begin(); }
  typename List::const_iterator end() const { return entries_.end(); }
  typename List::reverse_iterator rbegin() { return entries_.rbegin(); }
  typename List::reverse_iterator rend() { return entries_.rend(); }

 private:
  bool InsertAt(size_t at, const std::string& name, In value) {
    int existing = IndexOf(name);
    if (existing >= 0 && entries_[existing].value) return false;
    entries_.insert(entries_.begin() + static_cast<long>(at), Entry{std::move(value), Key(name)});
    return true;
  }
  Held TakeAt(size_t i) {
    Held v = std::move(entries_[i].value);
    entries_.erase(entries_.begin() + static_cast<long>(i));
    return v;
  }

  List entries_;
  bool fold_;
};

// An ordered map from a typed key to a pointer; integer keys order as the key type's numbers
// (a signed 64-bit key puts negative keys first).
template <typename K, typename T, Holding H = Holding::kOwned>
class NamedTSet {
  using Slot = detail::Slot<T, H>;

 public:
  using Held = typename Slot::Held;
  using In = typename Slot::In;
  using Map = std::map<K, Held>;

  NamedTSet() = default;
  virtual ~NamedTSet() { Clear(); }
  NamedTSet(const NamedTSet&) = delete;
  NamedTSet& operator=(const NamedTSet&) = delete;

  // False, leaving the value with the caller, when the key holds a value already.
  bool Add(const K& key, In value) {
    auto it = map_.find(key);
    if (it != map_.end() && it->second) return false;
    map_[key] = std::move(value);
    return true;
  }
  bool Insert(const K& key, In value) { return Add(key, std::move(value)); }
  T Find(const K& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : Slot::Get(it->second);
  }
  // Erases the key; nothing when it is absent. An owning set deletes the value when asked
  // to and otherwise lets it go (whoever else points at it then owns it); a borrowing set
  // never deletes.
  void Remove(const K& key, bool deleteValue) {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    Held held = std::move(it->second);
    map_.erase(it);
    if constexpr (Slot::kOwns) {
      if (!deleteValue) (void)held.release();
    }
  }
  void Clear() {
    Map old;
    old.swap(map_);
  }
  size_t Size() const { return map_.size(); }
  bool Empty() const { return map_.empty(); }
  static constexpr bool OwnsValues() { return Slot::kOwns; }
  typename Map::iterator begin() { return map_.begin(); }
  typename Map::iterator end() { return map_.end(); }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

 private:
  Map map_;
};

}  // namespace num
