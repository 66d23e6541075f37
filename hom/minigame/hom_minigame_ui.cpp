#include "hom/minigame/hom_minigame_ui.h"

#include "core/hash.h"

namespace hom {

HOMMinigameUIFactory& HOMMinigameUIFactory::Instance() {
  static HOMMinigameUIFactory factory;
  return factory;
}

void HOMMinigameUIFactory::Add(const std::string& kind, Creator creator, bool replace) {
  if (kind.empty() || !creator) return;
  const uint32_t key = HashName(kind, true);
  auto it = creators_.find(key);
  if (it == creators_.end()) {
    creators_.emplace(key, creator);
  } else if (replace) {
    it->second = creator;
  }
}

HOMMinigameUIBase* HOMMinigameUIFactory::Create(const std::string& kind, HOMRoom* room,
                                                ui::UIWidget* panel) const {
  if (kind.empty()) return nullptr;
  auto it = creators_.find(HashName(kind, true));
  if (it == creators_.end()) return nullptr;
  HOMMinigameUIBase* made = it->second(room, panel);
  if (made && made->kind.empty()) made->kind = kind;
  return made;
}

}  // namespace hom
