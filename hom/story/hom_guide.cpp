/*
 * Plugs the strategy guide into the framework's popup manager. CreatePage registers each page's
 * panel as a popup, and SetPageVisible opens or closes it there and keeps the list of open pages
 * in step. OnLink turns body links into page requests, and ShowPage with no name picks the page
 * from the current room through FindEntryForLocation.
 */
#include "hom/story/hom_guide.h"

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/story/guide_data.h"
#include "gameflow/popup_manager.h"
#include "ui/ui_widget.h"

namespace hom {

guide::GuidePage* HOMStrategyGuide::CreatePage(const std::string& name,
                                               const std::string& typeName) {
  guide::GuidePage* page = guide::GuideManager::CreatePage(name, typeName);
  if (page && page->GetPanel()) {
    HOMPopupManager::Instance().RegisterPopup(page->GetPanel()->GetName(), nullptr, nullptr,
                                              nullptr, 0);
  }
  return page;
}

void HOMStrategyGuide::SetPageVisible(guide::GuidePage* page, bool visible) {
  if (!page || !page->GetPanel()) return;
  const std::string& panelName = page->GetPanel()->GetName();
  if (visible) {
    gameflow::UIPopup* popup = HOMPopupManager::Instance().OpenPopup(panelName, false, false);
    // When the popup does not open, the page is not added to the open pages.
    if (!popup) return;
    // Escape closes this page alone, as its exit button does.
    if (page->GetExitButton()) popup->escapeWidget = page->GetExitButton()->name;
    AddOpenPage(page);
  } else {
    HOMPopupManager::Instance().ClosePopup(panelName, false);
    RemoveOpenPage(page);
  }
}

void HOMStrategyGuide::OnLink(const std::string& type, const std::string& data) {
  if (type.empty()) return;
  if (type == "set") {
    if (data.empty()) return;
    std::string setName;
    std::string imageName;
    // The data is split at its bracket pair into the image set's name and an image name; without
    // an image name the set opens at position zero.
    util::SplitEnclosed(data, '[', ']', setName, imageName);
    guide::GuideImageSet* set = guide::GuideImageData::Instance().FindSet(setName);
    if (!set) {
      VLOG(MSG_WARNING, "Could not find image set " << setName << " !!");
      return;
    }
    const int32_t position = imageName.empty() ? 0 : set->IndexOfImageName(imageName, 0);
    guide::GuideManager::ShowPage(GetPopupPageName(), guide::BuildImageLink(set, position));
    return;
  }
  if (type == "page") {
    if (!data.empty()) guide::GuideManager::ShowPage(GetEntryPageName(), data);
  }
}

void HOMStrategyGuide::ShowPage(const std::string& name, const std::string& data) {
  if (!name.empty()) {
    guide::GuideManager::ShowPage(name, data);
    return;
  }
  guide::GuideEntryInfo* entry = nullptr;
  // The inner room's location is tried first, the outermost one only when nothing matched and it
  // differs from the inner one.
  const std::string location = GetCurrentLocation(false);
  if (!location.empty()) entry = FindEntryForLocation(location);
  if (!entry) {
    const std::string outer = GetCurrentLocation(true);
    if (!outer.empty() && outer != location) entry = FindEntryForLocation(outer);
  }
  if (entry) {
    guide::GuideManager::ShowPage(GetEntryPageName(), entry->Name);
  } else {
    // With no matching entry the contents page opens with empty data.
    guide::GuideManager::ShowPage(GetTocPageName(), std::string());
  }
}

guide::GuideEntryInfo* HOMStrategyGuide::FindEntryForLocation(const std::string& location) const {
  guide::GuideEntryInfo* untied = nullptr;
  HOMGameRMS* store = HOMGameRMS::Instance();
  for (guide::GuideEntryInfo* entry : guide::GuideEntryData::Instance().GetEntries()) {
    if (entry->LocationInfo.empty() || entry->LocationInfo != location) continue;
    if (!entry->LocationData.empty()) {
      // A keyword-tied entry returns at once when its keywords test true, or when there is no save
      // store; untied entries are only remembered, the first in data order, and returned when no
      // tied one matches.
      if (!store || store->TestKeywords(entry->LocationData, true)) return entry;
    } else if (!untied) {
      untied = entry;
    }
  }
  return untied;
}

std::string HOMStrategyGuide::GetCurrentLocation(bool outermost) {
  return CurrentRoomLocation(outermost);
}

}  // namespace hom
