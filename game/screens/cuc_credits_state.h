// The game's credits screen ("credits"): the lines of "scripts/credits.lua" rise over the
// panel "ui/credits.ui" in an endless loop. Fifteen text widgets ("Credits0".."Credits14")
// each cross the screen in 7 seconds, a fifteenth of the period apart, and take the next line
// when they leave at the top. "ReturnWidget" goes back to the main menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/counter.h"
#include "gameflow/ui_state.h"

namespace LuaPlus {
class LuaState;
}

struct CucCreditLine {
  std::string text;
  int32_t style = 0;  // 0 "gamefont", 1 "storytext2", 2 "BigFont"
};

class CucCreditsState : public gameflow::UIState {
 public:
  static constexpr int32_t kSlotCount = 15;
  static constexpr float kPeriod = 7.0f;
  static constexpr const char* kPanelFile = "ui/credits.ui";
  static constexpr const char* kScriptFile = "scripts/credits.lua";

  struct Slot {
    ui::UIWidget* widget = nullptr;  // the panel's
    math::Counter timer{kPeriod, kPeriod};
  };

  explicit CucCreditsState(camera::AbstractCamera* camera);
  ~CucCreditsState() override;

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;

  void AssignNextLine(int32_t slot);

  // The global CREDITS of a loaded state: "*" leads a style 1 line, "#" a style 2 line (that
  // character dropped); a non-string entry is an empty line.
  static std::vector<CucCreditLine> ReadLines(LuaPlus::LuaState* state);
  static const char* FontOf(int32_t style);

  const std::array<Slot, kSlotCount>& GetSlots() const { return slots_; }
  const std::vector<CucCreditLine>& GetLines() const { return lines_; }
  int32_t GetNextLine() const { return nextLine_; }

 private:
  std::array<Slot, kSlotCount> slots_;
  std::vector<CucCreditLine> lines_;
  int32_t nextLine_ = 0;
  float endHeight_ = -0.1f;
  float startHeight_ = 1.0f;
};
