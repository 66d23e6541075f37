#include "hom/minigame/hom_end_delay.h"

#include "core/hash.h"

namespace hom {

void SplitKindText(const std::string& text, std::string& kind, std::string& param) {
  const size_t open = text.find('[');
  if (open == std::string::npos) {
    kind = text;
    param.clear();
    return;
  }
  kind = text.substr(0, open);
  const size_t close = text.rfind(']');
  param = (close != std::string::npos && close > open) ? text.substr(open + 1, close - open - 1)
                                                       : text.substr(open + 1);
}

HOMEndDelayFactory& HOMEndDelayFactory::Instance() {
  static HOMEndDelayFactory factory;
  return factory;
}

void HOMEndDelayFactory::Add(const std::string& kind, Creator creator, bool replace) {
  if (kind.empty() || !creator) return;
  const uint32_t key = HashName(kind, true);
  auto it = creators_.find(key);
  if (it == creators_.end()) {
    creators_.emplace(key, creator);
  } else if (replace) {
    it->second = creator;
  }
}

HOMMinigameEndDelay* HOMEndDelayFactory::Create(const std::string& text,
                                                HOMMinigameBase* minigame) const {
  std::string kind;
  std::string param;
  SplitKindText(text, kind, param);
  auto it = creators_.find(HashName(kind, true));
  if (it == creators_.end()) it = creators_.find(HashName("default", true));
  if (it == creators_.end()) return nullptr;
  HOMMinigameEndDelay* made = it->second(minigame);
  if (made) made->param = param;
  return made;
}

}  // namespace hom
