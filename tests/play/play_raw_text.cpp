#include "play/play_raw_text.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/str_man.h"
#include "core/string_util.h"

namespace play {
namespace {

namespace fs = std::filesystem;

// A word of letters and digits joined by underscores: how keys and table names are written.
const std::regex& KeyLike() {
  static const std::regex pattern("^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$");
  return pattern;
}

// One capitalised word ("CLOSE"): a key the string table lacks, not a text.
const std::regex& CapitalWord() {
  static const std::regex pattern("^[A-Z][A-Z0-9]{3,}$");
  return pattern;
}

// A file of the data, with or without its folder.
const std::regex& PathLike() {
  static const std::regex pattern(
      "^([A-Za-z0-9_\\-]+[/\\\\])*[A-Za-z0-9_\\-]+\\."
      "(png|jpg|jpeg|bmp|tga|dds|lua|ui|ogg|wav|mp3|avi|ani|sbp|bin|txt|ini|skin|ttf|fnt)$",
      std::regex::icase);
  return pattern;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The texts of the string table: a text that is one of them reads as the game means it.
const std::set<std::u16string>& TableTexts() {
  static std::set<std::u16string> texts;
  static size_t learnt = 0;
  const lang::StrMan& table = lang::StrMan::Instance();
  if (learnt != table.Size()) {
    texts.clear();
    for (const auto& entry : table) {
      if (entry.second) texts.insert(entry.second->text);
    }
    learnt = table.Size();
  }
  return texts;
}

}  // namespace

void RawTextWatch::LearnData(const std::string& dataFolder) {
  static const std::regex nameField("\\bName\\s*=\\s*\"([^\"\\[]+)(\\[[^\"]*)?\"");
  static const std::regex quoted("\"([A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)+)\"");
  static const std::regex comment("--[^\\n]*");
  // Fields that name a picture or an animation: their values are names whatever they look
  // like ("OPEN THE DRAWER" as an animation's name); a text item's Image is its text.
  static const std::regex row("\\{[^{}]*\\}");
  static const std::regex nameValue(
      "\\b(?:Image|SetAnimation|Animation[0-9]*)\\s*=\\s*\"([^\"]+)\"");
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dataFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string extension = it->path().extension().string();
    if (!it->is_regular_file(ec) || (extension != ".lua" && extension != ".ui")) continue;
    std::ifstream in(it->path());
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = std::regex_replace(whole.str(), comment, "");
    if (extension == ".lua") {
      // A plain word ("cup") reads as a word; a name with digits ("rmm001") does not.
      for (std::sregex_iterator m(text.begin(), text.end(), nameField), last; m != last; ++m) {
        const std::string name = (*m)[1].str();
        if (name.find(' ') == std::string::npos &&
            name.find_first_of("0123456789_") != std::string::npos) {
          names_.insert(name);
        }
      }
    }
    for (std::sregex_iterator m(text.begin(), text.end(), quoted), last; m != last; ++m) {
      names_.insert((*m)[1].str());
    }
    if (extension == ".lua") {
      for (std::sregex_iterator r(text.begin(), text.end(), row), end; r != end; ++r) {
        const std::string fields = r->str();
        if (fields.find("[font:") != std::string::npos) continue;
        for (std::sregex_iterator m(fields.begin(), fields.end(), nameValue), last; m != last;
             ++m) {
          names_.insert((*m)[1].str());
        }
      }
    }
  }
}

std::string RawTextWatch::WhyRaw(const std::string& text) {
  const auto found = verdicts_.find(text);
  if (found != verdicts_.end()) return found->second;
  if (verdicts_.size() > 20000) verdicts_.clear();
  return verdicts_[text] = Judge(text);
}

std::string RawTextWatch::Judge(const std::string& text) const {
  // A file's name anywhere in the text.
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const size_t end = word.find_last_not_of(",;:!?)\"'");
    if (end == std::string::npos) continue;
    word = word.substr(0, end + 1);
    const size_t start = word.find_first_not_of("(\"'");
    if (start == std::string::npos) continue;
    word = word.substr(start);
    if (std::regex_match(word, PathLike())) return "the path " + word;
  }
  // Each line as a whole: a key or a name in place of a text.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = Trim(line);
    if (line.empty()) continue;
    if (TableTexts().count(util::Utf8ToWide(line))) continue;
    if (!lang::StrMan::Instance().GetString(line).empty()) return "the text key " + line;
    if (names_.count(line)) return "the name " + line + " of the data";
    if (std::regex_match(line, KeyLike()) || std::regex_match(line, CapitalWord())) {
      return "the text key " + line + " (the string table has no text for it)";
    }
  }
  return "";
}

}  // namespace play
