/*
 * Turns one list text into typed lists. SplitListText yields the tokens, and each Parse function
 * clears its list and appends one entry per token, so empty text leaves an empty list. Keyed
 * records carry the case-folded HashName of their name. Every lookup compares only these hashes
 * and scans from the last entry back.
 */
#include "core/keyed_list.h"

#include <algorithm>

#include "core/hash.h"
#include "core/string_util.h"

namespace util {

std::vector<std::string> SplitListText(const std::string& text) {
  return Tokenize(text, ",|", true, "");
}

void ParseKeyList(KeyList& list, const std::string& text) {
  std::vector<std::string> tokens = SplitListText(text);
  list.clear();
  list.reserve(tokens.size());
  for (const std::string& t : tokens) list.emplace_back(t);
}

void ParseIntList(IntList& list, const std::string& text) {
  std::vector<std::string> tokens = SplitListText(text);
  list.clear();
  list.reserve(tokens.size());
  for (const std::string& t : tokens) list.push_back(ParseInt(t));
}

void ParseStringList(StringList& list, const std::string& text) {
  std::vector<std::string> tokens = SplitListText(text);
  list.clear();
  list.reserve(tokens.size());
  for (const std::string& t : tokens) list.push_back(t);
}

// Example: "Gold[25]" gives name "Gold" and inner "25". The hash is HashName("Gold", true), equal
// to that of "GOLD", and the value is ParseInt("25").
void ParseKeyedInt(KeyedInt& record, const std::string& token) {
  std::string name, inner;
  SplitEnclosed(token, '[', ']', name, inner);
  record.hash = HashName(name, true);
  record.name = name;
  record.value = ParseInt(inner);
}

void ParseKeyedText(KeyedText& record, const std::string& token) {
  std::string name, inner;
  SplitEnclosed(token, '[', ']', name, inner);
  record.hash = HashName(name, true);
  record.name = name;
  record.value = inner;
}

void ParseKeyedList(KeyedIntList& list, const std::string& text) {
  std::vector<std::string> tokens = SplitListText(text);
  list.clear();
  list.reserve(tokens.size());
  for (const std::string& t : tokens) {
    KeyedInt r;
    ParseKeyedInt(r, t);
    list.push_back(std::move(r));
  }
}

void ParseKeyedTextList(KeyedTextList& list, const std::string& text) {
  std::vector<std::string> tokens = SplitListText(text);
  list.clear();
  list.reserve(tokens.size());
  for (const std::string& t : tokens) {
    KeyedText r;
    ParseKeyedText(r, t);
    list.push_back(std::move(r));
  }
}

bool KeyListContains(const KeyList& list, const num::NamedKey& key) {
  // The count-down loop stops after index 0 without going below it and does nothing on an empty
  // list; two names with equal hashes count as the same key.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].hash == key.hash) return true;
  }
  return false;
}

const KeyedInt* FindRecordByKey(const KeyedIntList& list, const num::NamedKey& key) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].hash == key.hash) return &list[i];
  }
  return nullptr;
}

KeyedInt* FindRecordByKey(KeyedIntList& list, const num::NamedKey& key) {
  // Reuses the const search; the list itself is non-const here, so the returned record may be
  // changed.
  return const_cast<KeyedInt*>(FindRecordByKey(static_cast<const KeyedIntList&>(list), key));
}

const KeyedText* FindTextRecordByName(const KeyedTextList& list, const std::string& name) {
  // The name is hashed through num::NamedKey and compared with each record's stored hash, not with
  // its name.
  const uint32_t hash = num::NamedKey(name).hash;
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].hash == hash) return &list[i];
  }
  return nullptr;
}

KeyedText* FindTextRecordByName(KeyedTextList& list, const std::string& name) {
  return const_cast<KeyedText*>(
      FindTextRecordByName(static_cast<const KeyedTextList&>(list), name));
}

void SortIntList(IntList& list) {
  std::sort(list.begin(), list.end());
}

}  // namespace util
