#include "hom/minigame/hom_item_anim.h"

#include "core/hash.h"
#include "hom/minigame/hom_end_delay.h"

namespace hom {

HOMItemAnimFactory& HOMItemAnimFactory::Instance() {
  static HOMItemAnimFactory factory;
  return factory;
}

void HOMItemAnimFactory::Add(const std::string& kind, Creator creator, bool replace) {
  if (kind.empty() || !creator) return;
  const uint32_t key = HashName(kind, true);
  auto it = creators_.find(key);
  if (it == creators_.end()) {
    creators_.emplace(key, creator);
  } else if (replace) {
    it->second = creator;
  }
}

HOMMinigameItemAnim* HOMItemAnimFactory::Create(const std::string& text,
                                                HOMMinigameBase* minigame) const {
  std::string kind;
  std::string param;
  SplitKindText(text, kind, param);
  if (kind.empty()) return nullptr;
  auto it = creators_.find(HashName(kind, true));
  if (it == creators_.end()) return nullptr;
  HOMMinigameItemAnim* made = it->second(minigame);
  if (made) made->param = param;
  return made;
}

}  // namespace hom
