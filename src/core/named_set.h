// Registries keyed by the hash of a name: the named set, keys, type factories and the
// ordered named list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/hash.h"

namespace num {

// Values of pointer type T keyed by HashName of their name. Names are never stored:
// two names with one hash are one key.
template <typename T>
class NamedSet {
  static_assert(std::is_pointer_v<T>, "NamedSet holds pointers");

 public:
  using Map = std::unordered_map<uint32_t, T>;

  NamedSet(bool ownsValues = true, bool foldCase = true)
      : owns_(ownsValues), fold_(foldCase) {}
  virtual ~NamedSet() { Clear(); }
  NamedSet(const NamedSet&) = delete;
  NamedSet& operator=(const NamedSet&) = delete;

  uint32_t Key(const char* name) const { return HashName(name, fold_); }
  uint32_t Key(const std::string& name) const { return HashName(name.c_str(), fold_); }

  T Find(const std::string& name) const { return FindKey(Key(name)); }
  T FindKey(uint32_t key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second;
  }
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }

  bool Add(const std::string& name, T value) { return AddKey(Key(name), value); }
  bool Insert(const std::string& name, T value) { return Add(name, value); }
  bool AddKey(uint32_t key, T value) {
    auto it = map_.find(key);
    if (it != map_.end() && it->second) return false;
    map_[key] = value;
    return true;
  }

  // Takes the value out; deletes it when the set owns its values and deleteValue is set.
  // Returns the value when it was not deleted.
  T Remove(const std::string& name, bool deleteValue = true) {
    return RemoveKey(Key(name), deleteValue);
  }
  T RemoveKey(uint32_t key, bool deleteValue = true) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    T v = it->second;
    map_.erase(it);
    if (owns_ && deleteValue) {
      delete v;
      return nullptr;
    }
    return v;
  }

  void Clear() {
    if (owns_) {
      Map old;
      old.swap(map_);
      for (auto& kv : old) delete kv.second;
    }
    map_.clear();
  }

  template <typename Fn>
  void ForEach(Fn fn, void* user) const {
    for (auto& kv : map_) fn(kv.second, user);
  }

  size_t Size() const { return map_.size(); }
  bool Empty() const { return map_.empty(); }
  bool OwnsValues() const { return owns_; }
  bool FoldsCase() const { return fold_; }

  typename Map::iterator begin() { return map_.begin(); }
  typename Map::iterator end() { return map_.end(); }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

 private:
  Map map_;
  bool owns_;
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

// Creates objects by registered type name with one-argument creators.
template <typename T, typename A>
class MetaFactory1 {
 public:
  using Creator = T* (*)(A);
  struct Entry {
    std::string name;
    Creator creator = nullptr;
  };

  virtual ~MetaFactory1() = default;

  void Register(const std::string& name, Creator creator, bool replace = false) {
    if (Entry* e = entries_.Find(name)) {
      if (replace) e->creator = creator;
      return;
    }
    entries_.Add(name, new Entry{name, creator});
  }
  T* CreateObject(const std::string& name, A arg) const {
    Entry* e = entries_.Find(name);
    return (e && e->creator) ? e->creator(arg) : nullptr;
  }
  bool IsRegistered(const std::string& name) const { return entries_.Find(name) != nullptr; }
  const NamedSet<Entry*>& Entries() const { return entries_; }

 private:
  NamedSet<Entry*> entries_{true, true};
};

// The same with two-argument creators.
template <typename T, typename A, typename B>
class MetaFactory2 {
 public:
  using Creator = T* (*)(A, B);
  struct Entry {
    std::string name;
    Creator creator = nullptr;
  };

  virtual ~MetaFactory2() = default;

  void Register(const std::string& name, Creator creator, bool replace = false) {
    if (Entry* e = entries_.Find(name)) {
      if (replace) e->creator = creator;
      return;
    }
    entries_.Add(name, new Entry{name, creator});
  }
  T* Create(const std::string& name, A a, B b) const {
    Entry* e = entries_.Find(name);
    return (e && e->creator) ? e->creator(a, b) : nullptr;
  }
  bool IsRegistered(const std::string& name) const { return entries_.Find(name) != nullptr; }
  const NamedSet<Entry*>& Entries() const { return entries_; }

 private:
  NamedSet<Entry*> entries_{true, true};
};

// An ordered list of named pointers, searched by name hash from the last entry back.
template <typename T>
class NamedList {
  static_assert(std::is_pointer_v<T>, "NamedList holds pointers");

 public:
  struct Entry {
    T value;
    uint32_t hash;
  };
  using List = std::vector<Entry>;

  NamedList(bool ownsValues = true, bool foldCase = true) : owns_(ownsValues), fold_(foldCase) {}
  virtual ~NamedList() { Clear(); }
  NamedList(const NamedList&) = delete;
  NamedList& operator=(const NamedList&) = delete;

  uint32_t Key(const std::string& name) const { return HashName(name.c_str(), fold_); }

  bool AddBack(const std::string& name, T value) { return InsertAt(entries_.size(), name, value); }
  bool Add(const std::string& name, T value) { return AddBack(name, value); }
  bool AddFront(const std::string& name, T value) { return InsertAt(0, name, value); }
  // Before the entry named `before`; at the end when there is none.
  bool AddBefore(const std::string& before, const std::string& name, T value) {
    int i = IndexOf(before);
    return InsertAt(i < 0 ? entries_.size() : static_cast<size_t>(i), name, value);
  }

  T Find(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : entries_[i].value;
  }
  // Index of the last entry with the name's hash, or -1.
  int IndexOf(const std::string& name) const {
    uint32_t h = Key(name);
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].hash == h) return static_cast<int>(i);
    }
    return -1;
  }

  // Removes the entry; deletes the value when asked and the list owns its values.
  bool Remove(const std::string& name, bool deleteValue = true) {
    int i = IndexOf(name);
    if (i < 0) return false;
    T v = entries_[i].value;
    entries_.erase(entries_.begin() + i);
    if (owns_ && deleteValue) delete v;
    return true;
  }
  // Removes the entry holding this value without deleting it.
  bool Detach(T value) {
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].value == value) {
        entries_.erase(entries_.begin() + i);
        return true;
      }
    }
    return false;
  }

  void Clear() {
    List old;
    old.swap(entries_);
    if (owns_) {
      for (auto& e : old) delete e.value;
    }
  }

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  T At(size_t i) const { return entries_[i].value; }

  typename List::iterator begin() { return entries_.begin(); }
  typename List::iterator end() { return entries_.end(); }
  typename List::const_iterator begin() const { return entries_.begin(); }
  typename List::const_iterator end() const { return entries_.end(); }
  typename List::reverse_iterator rbegin() { return entries_.rbegin(); }
  typename List::reverse_iterator rend() { return entries_.rend(); }

 private:
  bool InsertAt(size_t at, const std::string& name, T value) {
    int existing = IndexOf(name);
    if (existing >= 0 && entries_[existing].value) return false;
    entries_.insert(entries_.begin() + static_cast<long>(at), Entry{value, Key(name)});
    return true;
  }

  List entries_;
  bool owns_;
  bool fold_;
};

// An ordered map from a typed key to a pointer, optionally owning its values.
template <typename K, typename T>
class NamedTSet {
  static_assert(std::is_pointer_v<T>, "NamedTSet holds pointers");

 public:
  using Map = std::map<K, T>;
  explicit NamedTSet(bool ownsValues = true) : owns_(ownsValues) {}
  virtual ~NamedTSet() { Clear(); }
  NamedTSet(const NamedTSet&) = delete;
  NamedTSet& operator=(const NamedTSet&) = delete;

  bool Add(const K& key, T value) {
    auto it = map_.find(key);
    if (it != map_.end() && it->second) return false;
    map_[key] = value;
    return true;
  }
  T Find(const K& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second;
  }
  void Clear() {
    Map old;
    old.swap(map_);
    if (owns_) {
      for (auto& kv : old) delete kv.second;
    }
  }
  size_t Size() const { return map_.size(); }
  typename Map::iterator begin() { return map_.begin(); }
  typename Map::iterator end() { return map_.end(); }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

 private:
  Map map_;
  bool owns_;
};

}  // namespace num
