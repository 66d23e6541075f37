// A hidden-object minigame whose list holds unbound groups only: a stated number of items of
// each group is to be found, whichever items of the group the room shows. A group is listed
// in the warning colour while the room shows fewer of its items than are left to find.
#pragma once

#include <string>

#include "hom/minigame/hom_minigame_ho.h"

namespace hom {

class HOMMinigameHOExtGroups : public HOMMinigameHO {
 public:
  using HOMMinigameHO::HOMMinigameHO;
  ~HOMMinigameHOExtGroups() override = default;

  void SetUp() override;
  void OnListBuilt(int32_t count) override;
  GroupEntry* FindGroupEntry(const std::string& name) const;
};

HOMMinigameBase* CreateHOExtGroupsMinigame(HOMRoom* room);

}  // namespace hom
