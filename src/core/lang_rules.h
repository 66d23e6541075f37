// The line-breaking rules of the running language: the Japanese rule (kinsoku shori) for
// "japanese", the generic Latin rule for every other language. The text layout asks the
// current rule where a line may end; with no rule set, breaks stay where the layout put them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lang {

// Character classes from our own tables, independent of the process locale.
bool IsBreakDigit(char16_t c);
bool IsBreakLetter(char16_t c);

class RuleData {
 public:
  virtual ~RuleData() = default;

  // The largest p with lineStart < p <= candidate where the line may end, or the candidate
  // itself when no such position allows it. A candidate past the end of the text is taken
  // as the end of the text.
  int FindBreak(const std::u16string& text, int lineStart, int candidate) const;

  // Whether a line may end between text[position - 1] and text[position]. At or past the
  // end of the text a line may always end.
  virtual bool CanBreakAt(const std::u16string& text, int position) const = 0;
};

class Rule_GenericLatin : public RuleData {
 public:
  bool CanBreakAt(const std::u16string& text, int position) const override;
};

class Rule_KinsokuShori : public RuleData {
 public:
  Rule_KinsokuShori();
  bool CanBreakAt(const std::u16string& text, int position) const override;

  static bool MayNotBegin(char16_t c);
  static bool MayNotEnd(char16_t c);
  static bool IsInseparable(char16_t c);
  const std::vector<std::u16string>& GetAttachedWords() const { return attached_; }

 private:
  // Words that stay with a kanji before them.
  std::vector<std::u16string> attached_;
};

class Rules {
 public:
  enum class Kind { kNone, kLatin, kJapanese };

  static Rules& Instance();
  virtual ~Rules() = default;
  Rules(const Rules&) = delete;
  Rules& operator=(const Rules&) = delete;

  // Replaces the rule: Japanese for "japanese" in any letter case, Latin for any other
  // name, the empty one included.
  void SetLanguage(const std::string& language);
  // Back to the start state: no rule, no language.
  void Reset();

  // The current rule, null before the first SetLanguage.
  const RuleData* GetRule() const { return rule_.get(); }
  Kind GetKind() const;
  const std::string& GetLanguage() const { return language_; }

  // FindBreak of the current rule; the candidate unchanged when there is none.
  int FindBreak(const std::u16string& text, int lineStart, int candidate) const;

 private:
  Rules() = default;
  std::unique_ptr<RuleData> rule_;
  std::string language_;
};

}  // namespace lang
