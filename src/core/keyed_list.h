// Keyed value lists: short lists kept in one data string, split at "," and
// "|", as names, integers, strings, or names each with a value in square brackets.
// Integers are read without regard to the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/named_set.h"

namespace util {

struct KeyedInt {
  uint32_t hash = 0;  // HashName of the name, case folded
  std::string name;
  int32_t value = 0;
};

struct KeyedText {
  uint32_t hash = 0;
  std::string name;
  std::string value;
};

using KeyList = std::vector<num::NamedKey>;
using IntList = std::vector<int32_t>;
using StringList = std::vector<std::string>;
using KeyedIntList = std::vector<KeyedInt>;
using KeyedTextList = std::vector<KeyedText>;

// Each replaces the list's content with one entry per token of the text.
void ParseKeyList(KeyList& list, const std::string& text);
void ParseIntList(IntList& list, const std::string& text);
void ParseStringList(StringList& list, const std::string& text);
void ParseKeyedList(KeyedIntList& list, const std::string& text);
void ParseKeyedTextList(KeyedTextList& list, const std::string& text);

// name[value] split at the first "[" and the last "]"; a "[" first or no "]" after it makes
// the whole token the name with an empty value (0).
void ParseKeyedInt(KeyedInt& record, const std::string& token);
void ParseKeyedText(KeyedText& record, const std::string& token);

// Lookups search from the last entry back: with repeated names the last one wins.
bool KeyListContains(const KeyList& list, const num::NamedKey& key);
const KeyedInt* FindRecordByKey(const KeyedIntList& list, const num::NamedKey& key);
KeyedInt* FindRecordByKey(KeyedIntList& list, const num::NamedKey& key);
const KeyedText* FindTextRecordByName(const KeyedTextList& list, const std::string& name);
KeyedText* FindTextRecordByName(KeyedTextList& list, const std::string& name);

void SortIntList(IntList& list);

// The tokens of a list text: split at "," and "|", trimmed of spaces and tabs, empty
// pieces dropped.
std::vector<std::string> SplitListText(const std::string& text);

}  // namespace util
