// Random text as an item's OnUse: the finder reads which minigame it starts. A text at or
// over the length limit is refused; a name found inside brackets is lower-case and lies
// within the text.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_item.h"

namespace item_finder_fuzz {

VANTOR_FUZZ_TARGET(item_finder_fuzz)(const uint8_t* data, size_t size) {
  static bool ready = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)ready;
  if (size > 3 * kMaxOnUseLength) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string name;
  const bool starts = ParseMinigameStarter(text, &name);
  if (text.size() >= kMaxOnUseLength && starts) std::abort();
  const std::string lower = util::ToLower(text);
  if (starts && lower.find("start_minigame") != std::string::npos) {
    if (name.size() >= text.size()) std::abort();
    if (util::ToLower(name) != name) std::abort();
    if (!name.empty() && lower.find(name) == std::string::npos) std::abort();
  }
  if (ParseMinigameStarter(text, nullptr) != starts) std::abort();
  return 0;
}

}  // namespace item_finder_fuzz
