/*
 * Runs the credits screen. The constructor loads the credits script into a temporary Lua state and
 * copies out its lines. Enter finds the slot widgets and staggers their timers. Update counts each
 * timer down, moves its widget from startHeight_ to endHeight_ as the timer runs, and gives the
 * widget the next line when the timer expires. Lines are handed out in turn through nextLine_,
 * which wraps back to the first line.
 */
#include "game/screens/cuc_credits_state.h"

#include <algorithm>

#include "core/log.h"
#include "game/screens/cuc_game_state.h"
#include "script/script_runtime.h"
#include "ui/ui_widget.h"

CucCreditsState::CucCreditsState(camera::AbstractCamera* camera)
    : gameflow::UIState(camera, kPanelFile, "", "") {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, kScriptFile)) {
    VLOG(MSG_ERROR, "Unable to load Credits !");
  } else {
    lines_ = ReadLines(state);
  }
  // The state is needed only for reading, because the lines are copied into lines_.
  if (state) LuaPlus::LuaState::Destroy(state);
}

CucCreditsState::~CucCreditsState() = default;

std::vector<CucCreditLine> CucCreditsState::ReadLines(LuaPlus::LuaState* state) {
  std::vector<CucCreditLine> lines;
  if (!state) return lines;
  LuaPlus::LuaObject list = script::GetGlobal(state, "CREDITS");
  if (!list.IsTable()) return lines;
  const int count = list.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    CucCreditLine line;
    if (entry.IsString()) line.text.assign(entry.GetString(), entry.GetStringLength());
    // Example: "*Producer" becomes "Producer" in style 1 and "#Thanks" becomes "Thanks" in style
    // 2. Any other text keeps its first character and style 0.
    if (!line.text.empty() && (line.text[0] == '*' || line.text[0] == '#')) {
      line.style = line.text[0] == '*' ? 1 : 2;
      line.text.erase(0, 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

const char* CucCreditsState::FontOf(int32_t style) {
  switch (style) {
    case 1:
      return "storytext2";
    case 2:
      return "BigFont";
    default:
      return "gamefont";
  }
}

bool CucCreditsState::Enter() {
  // Each visit starts the credits again from the first line.
  nextLine_ = 0;
  gameflow::UIState::Enter();
  if (GetPanels().empty() || !GetPanels().front()) return false;
  ui::UIWidget* panel = GetPanels().front();
  for (int32_t k = 0; k < kSlotCount; ++k) {
    Slot& slot = slots_[static_cast<size_t>(k)];
    slot.widget = panel->FindByNameF("Credits%i", k);
    slot.timer.duration = kPeriod;
    // Slot k starts with k × 0.467 s left. For example, slot 3 starts with 1.4 s left, so the
    // slots expire a fifteenth of the period apart.
    slot.timer.remaining = static_cast<float>(k) * 0.06666667f * kPeriod;
    if (slot.widget) {
      // Each widget keeps its x and starts at height 1.0, the same as startHeight_.
      slot.widget->SetPos(Vec2(slot.widget->GetRelativePos().x, 1.0f));
      AssignNextLine(k);
    }
  }
  if (ui::UIWidget* back = panel->FindByName("ReturnWidget")) {
    ui::EventDelegate toMenu;
    toMenu.BindFunction(&GoToMainMenuState);
    back->SetEventDelegate(ui::kEventLmbRelease, toMenu);
  }
  return true;
}

void CucCreditsState::AssignNextLine(int32_t slotIndex) {
  if (slotIndex < 0 || slotIndex >= kSlotCount) return;
  ui::UIWidget* widget = slots_[static_cast<size_t>(slotIndex)].widget;
  const int32_t count = static_cast<int32_t>(lines_.size());
  // With no lines or no widget, the slot keeps the text it has.
  if (!widget || nextLine_ >= count) return;
  const CucCreditLine& line = lines_[static_cast<size_t>(nextLine_)];
  widget->SetText(line.text);
  widget->SetFont(FontOf(line.style));
  if (++nextLine_ >= count) nextLine_ = 0;
}

bool CucCreditsState::Update(float dt) {
  gameflow::UIState::Update(dt);
  for (int32_t k = 0; k < kSlotCount; ++k) {
    Slot& slot = slots_[static_cast<size_t>(k)];
    if (!slot.widget) continue;
    slot.timer.remaining -= dt;
    if (slot.timer.remaining < 0.0f) {
      slot.timer.remaining = slot.timer.duration;
      AssignNextLine(k);
    }
    // Progress runs from 0 to 1 as the timer drains. Example: 3.5 s left of 7 gives 0.5, which
    // puts the widget at 1.0 + (−1.1 × 0.5) = 0.45.
    const float progress = slot.timer.duration > 0.0f
                               ? std::clamp(1.0f - slot.timer.remaining / slot.timer.duration,
                                            0.0f, 1.0f)
                               : 1.0f;
    slot.widget->SetPos(Vec2(slot.widget->GetRelativePos().x,
                             startHeight_ + (endHeight_ - startHeight_) * progress));
  }
  return true;
}

bool CucCreditsState::Exit() {
  gameflow::UIState::Exit();
  return true;
}
