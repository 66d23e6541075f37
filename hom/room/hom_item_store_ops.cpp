// The item-state store's operations on room items.
#include "hom/core/hom_item_state_store.h"

namespace hom {

void HOMItemStateStore::Apply(HOMItem&) {}
void HOMItemStateStore::Record(HOMItem&) {}
void HOMItemStateStore::UpdateFlags(HOMItem&, int, int, int, int, int, int, const std::string&) {}
void HOMItemStateStore::Forget(HOMItem&) {}
void HOMItemStateStore::ForgetRoom(const std::string&) {}

}  // namespace hom
