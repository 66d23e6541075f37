// The more-games popup "moregames": link buttons "moregame1".. whose pictures, places and web
// addresses come from "distro/moregames.lua" (table URLs); a click opens the address in the
// desktop's browser and hides the popup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/core/hom_popup.h"

namespace LuaPlus {
class LuaState;
}

// Whether any link can be shown; the shop shows its more-games button only then.
extern bool MoreGamesAvailable;

class CucMoregamesUI : public hom::HOMUIPopup {
 public:
  static constexpr const char* kName = "moregames";
  static constexpr const char* kFile = "distro/moregames.lua";

  struct Entry {
    ui::UIWidget* widget = nullptr;
    std::string Image;
    std::string URL;
    std::string Description;
    Vec2 Pos{0.0f, 0.0f};
    Vec2 Size{0.0f, 0.0f};
  };

  CucMoregamesUI();
  ~CucMoregamesUI() override;

  std::string GetPanelName() override { return kName; }
  // The link-opened flag goes with the hide.
  bool GetHideFlag() override { return linkOpened_; }
  void SetupPanel(ui::UIWidget* panel) override;
  bool Prepare(bool a, bool b) override;

  void LoadLinks();
  void OnLink(int32_t eventId, ui::UIWidget* widget);
  bool IsLinkOpened() const { return linkOpened_; }
  const std::vector<Entry>& GetEntries() const { return entries_; }

  // Fills the entries in order from the state's global URLs (pixels become screen fractions
  // through the two reciprocals); true when a filled entry has both a picture and an address.
  static bool ReadLinks(LuaPlus::LuaState* state, std::vector<Entry>& entries, float invWidth,
                        float invHeight);
  // Only http and https addresses without blanks or control characters are opened.
  static bool IsOpenableLink(const std::string& url);

 private:
  std::vector<Entry> entries_;
  bool linkOpened_ = false;
};
