// The line-breaking rules of the running language: the Japanese rule for "japanese", the
// generic Latin rule for every other language.
#pragma once

#include <string>

namespace lang {

class Rules {
 public:
  enum class Kind { kLatin, kJapanese };

  static Rules& Instance();

  // Selects the rule for a language name; nothing is reported.
  void SetLanguage(const std::string& name);
  Kind GetKind() const { return kind_; }
  const std::string& GetLanguage() const { return language_; }

 private:
  Rules() = default;
  Kind kind_ = Kind::kLatin;
  std::string language_;
};

}  // namespace lang
