// What a player must never read: a text key, a name from the data's tables or a file path,
// drawn as it stands because a lookup found nothing or a name went where a text belongs.
// The runner hears every text a font draws and asks this for each new one.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace play {

class RawTextWatch {
 public:
  // Learns the names the data defines: the rows' names with a digit or an underscore and
  // every word_with_underscores quoted in the Lua files under the data folder (item, list,
  // room and layout names), and the pictures and animations the tables name.
  void LearnData(const std::string& dataFolder);

  // Why a player should not read this text ("the text key X", "the name X of the data",
  // "the path X"); empty when it reads as a text. The string table as loaded now decides
  // what a key is.
  std::string WhyRaw(const std::string& text);

 private:
  std::string Judge(const std::string& text) const;

  std::set<std::string> names_;
  std::unordered_map<std::string, std::string> verdicts_;
};

}  // namespace play
