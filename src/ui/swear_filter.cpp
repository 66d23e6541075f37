#include "ui/swear_filter.h"

#include <algorithm>

#include "core/log.h"
#include "core/string_util.h"
#include "script/script_runtime.h"

namespace swear_filter_detail {

// The unit's low byte, lower-cased as the C library does in the "C" locale: only A-Z fold.
// The byte is taken as a signed char there, and no byte above 0x7F has a lower case.
unsigned char FoldLowByte(char16_t unit) {
  const unsigned char b = static_cast<unsigned char>(unit & 0xFF);
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
  return b;
}

std::u16string LuaStringToWide(const LuaPlus::LuaObject& object) {
  return util::Utf8ToWide(std::string(object.GetString(), object.GetStringLength()));
}

}  // namespace swear_filter_detail

SwearFilter& SwearFilter::Instance() {
  static SwearFilter filter;
  return filter;
}

bool SwearFilter::Load(const std::string& path) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load swear words " << path);
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  {
    LuaPlus::LuaObject list = script::GetGlobal(state, "Swear");
    if (list.IsTable()) {
      const int count = std::max(0, list.GetLength());
      for (int i = 1; i <= count; ++i) {
        LuaPlus::LuaObject e = list.RawGetByIndex(i);
        if (!e.IsTable()) continue;
        Entry entry;
        LuaPlus::LuaObject from = e.RawGet("From");
        if (from.IsString()) {
          entry.words.push_back(swear_filter_detail::LuaStringToWide(from));
        } else if (from.IsTable()) {
          const int words = std::max(0, from.GetLength());
          for (int j = 1; j <= words; ++j) {
            LuaPlus::LuaObject w = from.RawGetByIndex(j);
            // Not a string: an empty word, which matches nothing.
            entry.words.push_back(w.IsString() ? swear_filter_detail::LuaStringToWide(w)
                                               : std::u16string());
          }
        }
        entry.replacement = util::Utf8ToWide(script::ReadString(e, "To", "-"));
        entries_.push_back(std::move(entry));
      }
    }
  }
  LuaPlus::LuaState::Destroy(state);
  return true;
}

size_t SwearFilter::FindWord(std::u16string_view text, std::u16string_view word) {
  if (word.size() > text.size()) return text.size();
  const size_t last = text.size() - word.size();
  for (size_t p = 0; p <= last; ++p) {
    size_t k = 0;
    while (k < word.size() &&
           (word[k] == u'?' || swear_filter_detail::FoldLowByte(word[k]) ==
                                   swear_filter_detail::FoldLowByte(text[p + k]))) {
      ++k;
    }
    if (k == word.size()) return p;
  }
  return text.size();
}

void SwearFilter::FilterW(const std::u16string& text, std::u16string& out) const {
  std::u16string result = text;
  for (const Entry& entry : entries_) {
    for (const std::u16string& word : entry.words) {
      if (word.empty()) continue;
      // After each replacement the search starts again at the beginning, so a match that
      // the replacement made with its neighbours is caught too. A replacement that holds
      // its own word would be found again and again: then the search goes on behind it.
      const bool holdsWord = FindWord(entry.replacement, word) < entry.replacement.size();
      // A word list whose replacements keep recreating their words would never end; past
      // this many replacements the search only moves forward.
      size_t restartsLeft = 4 * result.size() + 16;
      size_t from = 0;
      while (from <= result.size()) {
        const std::u16string_view rest = std::u16string_view(result).substr(from);
        const size_t hit = FindWord(rest, word);
        if (hit == rest.size()) break;
        const size_t p = from + hit;
        result.replace(p, word.size(), entry.replacement);
        if (!holdsWord && restartsLeft > 0) {
          --restartsLeft;
          from = 0;
        } else {
          from = p + entry.replacement.size();
        }
      }
    }
  }
  out = std::move(result);
}

void SwearFilter::Filter(const std::string& text, std::string& out) const {
  std::u16string filtered;
  FilterW(util::Utf8ToWide(text), filtered);
  out = util::WideToUtf8(filtered);
}
