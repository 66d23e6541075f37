// Three popups over whatever is on screen: "pause", the in-game menu (resume, settings, help,
// main menu, back to the shop, strategy guide); "losefocus", the cover of the play screen
// while the window has no focus; "levelcheat", the developer's list of every room, from which
// a click jumps to that room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/cuc_game_state.h"

namespace hom {
struct RoomInfo;
}
namespace ui {
class UIListWidget;
struct UIListRow;
class UIWidget;
}  // namespace ui

class CucPauseUI {
 public:
  static constexpr const char* kPanelFile = "ui/pause.ui";
  static constexpr const char* kPopupName = "pause";
  static constexpr int kButtonCount = 6;

  static CucPauseUI& Instance();
  static void ResetInstance();

  CucPauseUI();
  // Opens the menu; while it is shown, closes it (Escape again). A screen opened over the
  // game or the menu (settings, help, strategy guide) is closed instead.
  void Show();
  // Closes such a screen when one is on top; false when there is none.
  bool CloseScreenOnTop();
  bool IsShown() const;

  void OnResume(int32_t eventId, ui::UIWidget* widget);
  void OnSettings(int32_t eventId, ui::UIWidget* widget);
  void OnHelp(int32_t eventId, ui::UIWidget* widget);
  void OnMainMenu(int32_t eventId, ui::UIWidget* widget);
  void OnBackToShop(int32_t eventId, ui::UIWidget* widget);
  void OnGuide(int32_t eventId, ui::UIWidget* widget);

  ui::UIWidget* GetButton(int number) const;

 private:
  CucWidgetWatch watch_;
  void Close();
  // Packs the shown buttons under the title and cuts the panel to them.
  void FitPanel();

  ui::UIWidget* panel_ = nullptr;
  bool open_ = false;  // opened here and not closed here since
  ui::UIWidget* buttons_[kButtonCount] = {};
  float buttonsTop_ = 0.0f;  // the first button's place in the panel, as loaded
  float foot_ = 0.0f;        // the panel's room under its last button, as loaded
};

class CucLoseFocusUI {
 public:
  static constexpr const char* kPanelFile = "ui/losefocus.ui";
  static constexpr const char* kPopupName = "losefocus";

  static CucLoseFocusUI& Instance();
  static void ResetInstance();

  CucLoseFocusUI();
  // Only while no framework popup is shown.
  void Show();
  void OnClick(int32_t eventId, ui::UIWidget* widget);

 private:
  CucWidgetWatch watch_;
  ui::UIWidget* panel_ = nullptr;
};

class CucLevelCheatUI {
 public:
  static constexpr const char* kPanelFile = "ui/levelcheat.ui";
  static constexpr const char* kPopupName = "levelcheat";

  static CucLevelCheatUI& Instance();
  static void ResetInstance();

  CucLevelCheatUI();
  void Show(hom::HOMRoom* room);
  // The row's room becomes the room request of the room current now.
  void Select(int32_t row);

  ui::UIListWidget* GetList() const;
  const std::vector<const hom::RoomInfo*>& GetRows() const { return rows_; }

 private:
  static void OnSelect(ui::UIListRow* row, bool selected, ui::UIListWidget* list, uint32_t word);

  CucWidgetWatch watch_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* list_ = nullptr;  // a ui::UIListWidget
  // The table's records by row; the list's cells carry row numbers.
  std::vector<const hom::RoomInfo*> rows_;
};

