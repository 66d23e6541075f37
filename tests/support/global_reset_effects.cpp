// The globals of scene effects and their factory.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hom/room/hom_effect.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterEffectGlobals() {
  // Made at the snapshot, so that the framework's types are part of the saved registry.
  RegisterReset(
      "scene effect manager", [] { hom::HOMEffectFactory::Instance().DeleteAll(); },
      [] { hom::HOMEffectFactory::Instance(); });
  using Types = std::vector<std::pair<std::string, hom::HOMEffectFactory::Creator>>;
  RegisterGlobal(
      "scene effect types",
      [] {
        Types types;
        for (const auto& kv : hom::HOMEffectFactory::TypeRegistry().Entries()) {
          types.emplace_back(kv.second->name, kv.second->creator);
        }
        return types;
      },
      [](const Types& types) {
        hom::HOMEffectFactory::Registry& registry = hom::HOMEffectFactory::TypeRegistry();
        std::set<std::string> saved;
        for (const auto& [name, creator] : types) saved.insert(name);
        std::vector<std::string> added;
        for (const auto& kv : registry.Entries()) {
          if (!saved.count(kv.second->name)) added.push_back(kv.second->name);
        }
        // The registry offers no removal of its own; its set is not const underneath.
        auto& entries =
            const_cast<num::NamedSet<hom::HOMEffectFactory::Registry::Entry*>&>(registry.Entries());
        for (const std::string& name : added) entries.Remove(name);
        for (const auto& [name, creator] : types) registry.Register(name, creator, true);
      });
}

}  // namespace testing_support
