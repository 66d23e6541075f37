// Replaces listed words in text that players type. The list comes from a Lua word-list file
// read at start-up; a text block with its filter switch on passes its text through FilterW.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SwearFilter {
 public:
  struct Entry {
    std::vector<std::u16string> words;  // '?' matches any one character
    std::u16string replacement;
  };

  static SwearFilter& Instance();

  // Runs the file in a state of its own and appends one entry per table of `Swear`.
  // False, after an error line, when the file does not load; the list is left as it was.
  bool Load(const std::string& path);

  void FilterW(const std::u16string& text, std::u16string& out) const;
  // UTF-8 in and out, through wide text (both conversions are bounded).
  void Filter(const std::string& text, std::string& out) const;

  // The position of the first match of the word in the text, or text.size() when none.
  // Units compare by their low byte, case-folded.
  static size_t FindWord(std::u16string_view text, std::u16string_view word);

  const std::vector<Entry>& GetEntries() const { return entries_; }
  // The program only appends; tests put a saved list back.
  void SetEntries(std::vector<Entry> entries) { entries_ = std::move(entries); }

 private:
  SwearFilter() = default;
  std::vector<Entry> entries_;
};
