/*
 * Runs the credits screen: Enter reads the CREDITS table of the credits script into lines, finds
 * the 17 slot widgets "Credits0".."Credits16" on the first panel and staggers their countdowns.
 * Update then moves each widget from startHeight_ to endHeight_ as its countdown runs. When a
 * countdown ends, the widget takes the next line through AssignLine, which wraps around the list
 * so the scroll never ends. Exit only resets the line cursor, so the next Enter starts from the
 * first line again.
 */
#include "gameflow/credit_state.h"

#include "core/log.h"
#include "script/script_runtime.h"
#include "ui/ui_widget.h"

CreditState::CreditState(camera::AbstractCamera* camera)
    : gameflow::UIState(camera, kPanelFile, "", "") {}

CreditState::~CreditState() = default;

bool CreditState::Enter() {
  nextLine_ = 0;
  gameflow::UIState::Enter();
  // Widgets are dropped first so a failed load below leaves no slot pointing at an earlier panel's
  // widgets.
  for (Slot& slot : slots_) {
    slot.widget = nullptr;
    slot.countdown.duration = kCrossSeconds;
    slot.countdown.remaining = kCrossSeconds;
  }
  lines_.clear();
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, kCreditsFile)) {
    VLOG(MSG_ERROR, "Unable to load Credits !");
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  {
    LuaPlus::LuaObject list = script::GetGlobal(state, "CREDITS");
    // A missing or non-table CREDITS gives zero lines, and the screen then shows no text.
    const int count = list.IsTable() ? list.GetLength() : 0;
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = list.RawGetByIndex(i);
      CreditLine line;
      // Non-string entries stay as empty lines, which keep their place in the scroll.
      if (entry.IsString()) line.text.assign(entry.GetString(), entry.GetStringLength());
      // A leading '*' marks a highlighted line, for example "*Music" shows "Music" in yellow.
      if (!line.text.empty() && line.text[0] == '*') {
        line.text.erase(0, 1);
        line.highlight = true;
      }
      lines_.push_back(std::move(line));
    }
  }
  LuaPlus::LuaState::Destroy(state);
  if (GetPanels().empty() || !GetPanels().front()) return false;
  ui::UIWidget* panel = GetPanels().front();
  for (int32_t j = 0; j < kSlotCount; ++j) {
    Slot& slot = slots_[static_cast<size_t>(j)];
    slot.widget = panel->FindByNameF("Credits%i", j);
    slot.countdown.duration = kCrossSeconds;
    // Slot j starts with 7*j/17 seconds left, for example slot 1 with about 0.41 s and slot 16
    // with about 6.59 s, so the widgets are spread over one crossing.
    slot.countdown.remaining = kCrossSeconds * static_cast<float>(j) / kSlotCount;
    if (slot.widget) {
      slot.widget->SetPos(Vec2(0.0f, 1.0f));
      AssignLine(j);
    }
  }
  return true;
}

void CreditState::AssignLine(int32_t slotIndex) {
  if (slotIndex < 0 || slotIndex >= kSlotCount) return;
  ui::UIWidget* widget = slots_[static_cast<size_t>(slotIndex)].widget;
  const int32_t count = static_cast<int32_t>(lines_.size());
  // With no lines nextLine_ is 0 and not below 0, so widgets keep their text.
  if (!widget || nextLine_ >= count) return;
  const CreditLine& line = lines_[static_cast<size_t>(nextLine_)];
  widget->SetText(line.text);
  if (line.highlight) {
    widget->SetTextColor(1.0f, 1.0f, 0.5f, 1.0f);
  } else {
    widget->SetTextColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
  // Wraps around, for example with 3 lines the order is 0, 1, 2, 0.
  if (++nextLine_ >= count) nextLine_ = 0;
}

bool CreditState::Update(float dt) {
  gameflow::UIState::Update(dt);
  for (int32_t j = 0; j < kSlotCount; ++j) {
    Slot& slot = slots_[static_cast<size_t>(j)];
    if (!slot.widget) continue;
    slot.countdown.Advance(dt);
    if (slot.countdown.IsFinished()) {
      // The countdown is refilled before the new line is given, so the widget restarts at the
      // bottom with its new text.
      slot.countdown.remaining = slot.countdown.duration;
      AssignLine(j);
    }
    const float progress = slot.countdown.GetProgress();
    slot.widget->SetPos(Vec2(slot.widget->GetRelativePos().x,
                             startHeight_ + (endHeight_ - startHeight_) * progress));
  }
  return true;
}

bool CreditState::Exit() {
  gameflow::UIState::Exit();
  nextLine_ = 0;
  return true;
}
