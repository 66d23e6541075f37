// Random text as an action list: split as rooms and items split it, each name parsed as an
// inline string and built through the registry with a probe type.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "hom/room/hom_action.h"

namespace action_string_fuzz {

namespace {

std::unique_ptr<hom::HOMAction> FuzzCreateProbe(hom::HOMItem* item, hom::ActionInfo* record,
                                                hom::HOMRoom* room) {
  return std::make_unique<hom::HOMAction>(item, record, room);
}

}  // namespace

VANTOR_FUZZ_TARGET(action_string_fuzz)(const uint8_t* data, size_t size) {
  static bool ready = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    hom::HOMActionRegistry::Instance().Register("P", &FuzzCreateProbe, true);
    return true;
  }();
  (void)ready;
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool forRoom : {true, false}) {
    for (const std::string& name : hom::SplitActionList(text, forRoom)) {
      std::unique_ptr<hom::ActionInfo> record = hom::ParseInlineAction(name);
      if (record->Name != name) std::abort();
      if (record->Var1.empty() && (!record->Var2.empty() || !record->Var3.empty())) std::abort();
      hom::HOMActionList list;
      for (std::unique_ptr<hom::HOMAction>& a :
           hom::HOMActionRegistry::Instance().CreateAction(name, nullptr, nullptr)) {
        if (!a->OwnsRecord()) std::abort();
        list.Place(std::move(a));
      }
      list.Update(5.0f);
      if (!list.Empty()) std::abort();  // the probe ends by its 4-second timer
    }
  }
  return 0;
}

}  // namespace action_string_fuzz
