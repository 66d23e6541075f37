// The framework's strategy guide: its pages are popups of the framework popup manager, it
// opens on the player's current place and follows the body links "set" (the image popup)
// and "page" (another entry).
#pragma once

#include <string>

#include "hom/story/guide_manager.h"

namespace guide {
struct GuideEntryInfo;
}

namespace hom {

class HOMStrategyGuide : public guide::GuideManager {
 public:
  HOMStrategyGuide() = default;
  ~HOMStrategyGuide() override = default;

  // An empty name opens the entry of the current place, else the contents page.
  void ShowPage(const std::string& name, const std::string& data) override;
  void SetPageVisible(guide::GuidePage* page, bool visible) override;
  void OnLink(const std::string& type, const std::string& data) override;
  // The base's page, registered as a popup under its panel's name.
  guide::GuidePage* CreatePage(const std::string& name, const std::string& typeName) override;
  // The current place: the name of the current room (with outermost, of the room below it);
  // empty without a room.
  virtual std::string GetCurrentLocation(bool outermost);

  // The entry placed at the location: one tied to keywords of which one is set wins, else
  // the first untied one in file order.
  guide::GuideEntryInfo* FindEntryForLocation(const std::string& location) const;
};

}  // namespace hom
