// Two small popups: "trophy" announces an award (title, message, picture, OK and a way to the
// shop); "trophyinfo" shows one shop item's name, description and large icon.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "game/screens/cuc_game_state.h"

struct CucShopItemInfo;
namespace hom {
class HOMRoom;
}
namespace ui {
class UIWidget;
}

class CucTrophyUI {
 public:
  static constexpr const char* kPanelFile = "ui/trophy.ui";
  static constexpr const char* kPopupName = "trophy";

  static CucTrophyUI& Instance();
  static void ResetInstance();

  CucTrophyUI();
  void Show(const std::string& title, const std::string& message, const std::string& image);
  // The panel is visible or still closing.
  bool IsShowing() const;
  ui::UIWidget* GetWidget(const char* name) const;

 private:
  void OnOk(int32_t eventId, ui::UIWidget* widget);
  void OnShop(int32_t eventId, ui::UIWidget* widget);

  CucWidgetWatch watch_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* title_ = nullptr;
  ui::UIWidget* message_ = nullptr;
  ui::UIWidget* image_ = nullptr;
  ui::UIWidget* ok_ = nullptr;
  ui::UIWidget* shop_ = nullptr;
  // Where the panel file puts OK beside the shop button; alone, OK stands in the middle.
  Vec2 okPos_;
};

class CucTrophyInfoUI {
 public:
  static constexpr const char* kPanelFile = "ui/trophyinfo.ui";
  static constexpr const char* kPopupName = "trophyinfo";

  static CucTrophyInfoUI& Instance();
  static void ResetInstance();

  CucTrophyInfoUI();
  void Show(const std::string& itemName, hom::HOMRoom* room);
  void Close();
  const CucShopItemInfo* GetItem() const { return item_; }

 private:
  void OnClose(int32_t eventId, ui::UIWidget* widget);
  void OnMinigame(int32_t eventId, ui::UIWidget* widget);
  void StartMinigame();

  CucWidgetWatch watch_;
  const CucShopItemInfo* item_ = nullptr;
  hom::HOMRoom* room_ = nullptr;
  ui::UIWidget* name_ = nullptr;
  ui::UIWidget* desc_ = nullptr;
  ui::UIWidget* image_ = nullptr;
  ui::UIWidget* minigame_ = nullptr;
};
