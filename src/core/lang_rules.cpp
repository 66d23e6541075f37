#include "core/lang_rules.h"

namespace lang {

Rules& Rules::Instance() {
  static Rules rules;
  return rules;
}

void Rules::SetLanguage(const std::string& name) {
  language_ = name;
  kind_ = name == "japanese" ? Kind::kJapanese : Kind::kLatin;
}

}  // namespace lang
