// A month-style calendar: 7 columns and a number of week rows under a row of weekday
// names, with alternating pictures for even and odd months, a highlight on today and the
// day numbers, plus an optional per-day drawing hook for code.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/ui_text_block.h"
#include "ui/ui_transformed_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

// Today's day number (days since 1970-01-01, as the date helpers count them). None
// installed: the system clock's local date.
using CalendarTodayQuery = int32_t (*)();
void SetCalendarTodayQuery(CalendarTodayQuery query);
CalendarTodayQuery GetCalendarTodayQuery();
int32_t CalendarToday();

class UICalendar : public UIWidget {
 public:
  static constexpr int32_t kDays = 7;
  using DayHook = std::function<void(const Vec2& cellPos, const Vec2& cellSize, int32_t day)>;

  UICalendar(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void ReloadFonts() override;

  // The selectable weeks run from the week holding from to the week holding to (at least
  // weeks of them); today's week is the last row shown when the range allows it.
  void SetRange(int32_t fromDay, int32_t toDay, bool sundayFirst);

  int32_t weeks = 4;
  int32_t firstWeekStart = 0;
  int32_t lastWeekStart = 0;
  int32_t offset = 0;  // days from the first week start to the first shown day
  UITextBlock headers[kDays];
  DayHook dayHook;
  TrSprite weekDayCell;
  TrSprite evenMonthCell;
  TrSprite oddMonthCell;
  TrSprite currentDayHighlight;

 private:
  Vec2 CellSize() const;
  Vec2 CellPos(int32_t column, int32_t row) const;
  void DrawCell(TrSprite& sprite, int32_t column, int32_t row);
};

}  // namespace ui
