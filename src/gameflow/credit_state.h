// The engine's credits screen: the lines of "scripts/credits.lua" rise over the panel
// "ui/credits.ui" from the bottom of the screen to the top, in order and without end. Each
// of the 17 line widgets crosses the screen in 7 seconds and then takes the next line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/counter.h"
#include "gameflow/ui_state.h"

struct CreditLine {
  std::string text;
  bool highlight = false;
};

class CreditState : public gameflow::UIState {
 public:
  static constexpr int32_t kSlotCount = 17;
  static constexpr float kCrossSeconds = 7.0f;
  static constexpr const char* kPanelFile = "ui/credits.ui";
  static constexpr const char* kCreditsFile = "scripts/credits.lua";

  struct Slot {
    ui::UIWidget* widget = nullptr;  // the panel's
    math::Counter countdown{kCrossSeconds, kCrossSeconds};
  };

  explicit CreditState(camera::AbstractCamera* camera);
  ~CreditState() override;

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;

  // Gives the slot's widget the next line and moves on (wrapping).
  void AssignLine(int32_t slot);

  const std::array<Slot, kSlotCount>& GetSlots() const { return slots_; }
  const std::vector<CreditLine>& GetLines() const { return lines_; }
  int32_t GetNextLine() const { return nextLine_; }

 private:
  std::array<Slot, kSlotCount> slots_;
  std::vector<CreditLine> lines_;
  int32_t nextLine_ = 0;
  float endHeight_ = 0.0f;
  float startHeight_ = 1.0f;
};
