/*
 * Decides where a line of UTF-16 text may end. RuleData::FindBreak walks back from the layout's
 * candidate position and asks the virtual CanBreakAt of the current rule, either the generic Latin
 * rule or the Japanese rule built on the character tables here. Rules is a single instance holding
 * that rule. SetLanguage picks the rule by language name, and FindBreak forwards to it, leaving
 * the candidate as it is when no language has been set.
 */
#include "core/lang_rules.h"

#include <algorithm>
#include <iterator>

namespace lang {

namespace rules_tables {

struct CharRange {
  char16_t first;
  char16_t last;
};

// Letters of the Latin, Greek, Cyrillic, Armenian, Hebrew and Arabic blocks the games
// are written in; CJK stays out so that ideographs never glue together under the Latin rule.
constexpr CharRange kLetters[] = {
    {u'A', u'Z'},         {u'a', u'z'},         {0x00AA, 0x00AA},     {0x00B5, 0x00B5},
    {0x00BA, 0x00BA},     {0x00C0, 0x00D6},     {0x00D8, 0x00F6},     {0x00F8, 0x02AF},
    {0x0386, 0x0386},     {0x0388, 0x038A},     {0x038C, 0x038C},     {0x038E, 0x03A1},
    {0x03A3, 0x03FF},     {0x0400, 0x0481},     {0x048A, 0x052F},     {0x0531, 0x0556},
    {0x0561, 0x0587},     {0x05D0, 0x05EA},     {0x0620, 0x064A},     {0x1E00, 0x1FFF},
    {0xFF21, 0xFF3A},     {0xFF41, 0xFF5A},
};

constexpr char16_t kMayNotBegin[] = {
    0x002C, 0x0029, 0x005D, 0xFF5D, 0x3001, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
    0x3019, 0x3017, 0x301F, 0x2019, 0x201D, 0xFF60, 0x00BB, 0x30FD, 0x30FE, 0x30FC, 0x30A1,
    0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6,
    0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095,
    0x3096, 0x31F0, 0x31F1, 0x31F2, 0x31F3, 0x31F4, 0x31F5, 0x31F6, 0x31F7, 0x31F8, 0x31F9,
    0x31FA, 0x31FB, 0x31FC, 0x31FD, 0x31FE, 0x31FF, 0x3005, 0x303B, 0x2010, 0x30A0, 0x2013,
    0x301C, 0x003F, 0x0021, 0x203C, 0x2047, 0x2048, 0x2049, 0x30FB, 0x003A, 0x003B, 0x3002,
    0x002E,
};
// Fails the build when an entry is added or removed without updating the count.
static_assert(std::size(kMayNotBegin) == 78);

constexpr char16_t kMayNotEnd[] = {
    0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E,
    0x3010, 0x3018, 0x3016, 0x301D, 0x2018, 0x201C, 0xFF5F, 0x00AB,
};
static_assert(std::size(kMayNotEnd) == 16);

constexpr char16_t kInseparable[] = {0x2014, 0x2026, 0x2025, 0x3033, 0x3034, 0x3035};

template <size_t N>
bool InTable(const char16_t (&table)[N], char16_t c) {
  return std::find(std::begin(table), std::end(table), c) != std::end(table);
}

bool IsHyphen(char16_t c) { return c == u'-' || c == 0x2013; }
bool IsKanji(char16_t c) { return c >= 0x4E00 && c <= 0x9FBF; }
bool IsKatakana(char16_t c) { return c >= 0x30A0 && c <= 0x30FF; }
bool IsHiragana(char16_t c) { return c >= 0x3040 && c <= 0x309F; }

}  // namespace rules_tables

bool IsBreakDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsBreakLetter(char16_t c) {
  for (const rules_tables::CharRange& r : rules_tables::kLetters) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

int RuleData::FindBreak(const std::u16string& text, int lineStart, int candidate) const {
  // Sizes beyond the int range are capped so the comparison with int positions cannot wrap.
  const int size = static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF));
  candidate = std::min(candidate, size);
  // A candidate at or before lineStart comes back unchanged, without any rule check.
  if (candidate <= lineStart) return candidate;
  // Example with the Latin rule: text "ab cd", lineStart 0, candidate 4. Position 4 lies between
  // the letters "c" and "d" and is refused; position 3 follows the space and is taken, so 3 is
  // returned. When no position qualifies, the candidate is returned and the line still ends there.
  for (int p = candidate; p > lineStart; --p) {
    if (CanBreakAt(text, p)) return p;
  }
  return candidate;
}

bool Rule_GenericLatin::CanBreakAt(const std::u16string& text, int position) const {
  using namespace rules_tables;
  if (position <= 0) return true;
  if (static_cast<size_t>(position) >= text.size()) return true;
  const char16_t cur = text[static_cast<size_t>(position)];
  const char16_t prev = text[static_cast<size_t>(position) - 1];
  // This test comes first, so a hyphen before the position allows a break even when the next
  // character is also a hyphen.
  if (IsHyphen(prev)) return true;
  if (IsHyphen(cur)) return false;
  if (IsBreakDigit(cur) && IsBreakDigit(prev)) return false;
  // Runs of letters or of digits stay whole; spaces, punctuation and any character outside both
  // tables allow a break.
  if (IsBreakLetter(cur) && IsBreakLetter(prev)) return false;
  return true;
}

Rule_KinsokuShori::Rule_KinsokuShori() { attached_.push_back(u"\u306D\u308B"); }

bool Rule_KinsokuShori::MayNotBegin(char16_t c) { return rules_tables::InTable(rules_tables::kMayNotBegin, c); }
bool Rule_KinsokuShori::MayNotEnd(char16_t c) { return rules_tables::InTable(rules_tables::kMayNotEnd, c); }
bool Rule_KinsokuShori::IsInseparable(char16_t c) { return rules_tables::InTable(rules_tables::kInseparable, c); }

bool Rule_KinsokuShori::CanBreakAt(const std::u16string& text, int position) const {
  using namespace rules_tables;
  if (text.empty()) return true;
  if (position >= 0 && static_cast<size_t>(position) >= text.size()) return true;
  // A position before the text counts as its start.
  const size_t pos = static_cast<size_t>(std::max(position, 0));
  const char16_t cur = text[pos];
  // Checked before the position so that a line never begins with one, even the first.
  if (MayNotBegin(cur)) return false;
  if (position <= 0) return true;
  const char16_t prev = text[pos - 1];
  if (MayNotEnd(prev)) return false;
  if (IsInseparable(cur) && IsInseparable(prev)) return false;
  // A digit on either side forbids the break, so a number is never split from what touches it.
  if (IsBreakDigit(cur) || IsBreakDigit(prev)) return false;
  if (IsKanji(cur) && IsKanji(prev)) return false;
  if (IsKatakana(cur) && IsKatakana(prev)) return false;
  if (IsHiragana(cur) && IsHiragana(prev)) return false;
  // After a kanji, a break is refused where one of the attached words begins at the position.
  // compare takes at most the rest of the text, so a word running past the end does not match.
  if (IsKanji(prev)) {
    for (const std::u16string& word : attached_) {
      if (!word.empty() && text.compare(pos, word.size(), word) == 0) return false;
    }
  }
  return true;
}

Rules& Rules::Instance() {
  static Rules rules;
  return rules;
}

namespace rules_tables {
bool IsJapaneseName(const std::string& name) {
  static const char kName[] = "japanese";
  // The length is checked first, so the loop compares exactly the name's letters; only ASCII A to
  // Z are folded.
  if (name.size() != sizeof(kName) - 1) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != kName[i]) return false;
  }
  return true;
}
}  // namespace rules_tables

void Rules::SetLanguage(const std::string& language) {
  rule_.reset();
  language_ = language;
  if (rules_tables::IsJapaneseName(language)) {
    rule_ = std::make_unique<Rule_KinsokuShori>();
  } else {
    rule_ = std::make_unique<Rule_GenericLatin>();
  }
}

void Rules::Reset() {
  rule_.reset();
  language_.clear();
}

Rules::Kind Rules::GetKind() const {
  if (!rule_) return Kind::kNone;
  // The kind is read from the rule's dynamic type; any rule that is not Rule_KinsokuShori counts
  // as Latin.
  return dynamic_cast<const Rule_KinsokuShori*>(rule_.get()) ? Kind::kJapanese : Kind::kLatin;
}

int Rules::FindBreak(const std::u16string& text, int lineStart, int candidate) const {
  return rule_ ? rule_->FindBreak(text, lineStart, candidate) : candidate;
}

}  // namespace lang
