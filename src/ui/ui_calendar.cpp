/*
 * Draws a grid of week rows by 7 day cells under a header row of weekday names. SetRange fixes the
 * first and last week starts and the offset of the first shown day, and rebuilds the headers.
 * Render walks the shown cells from firstWeekStart + offset and picks the even-month or odd-month
 * picture for each. It then draws today's highlight, the per-day hook and the headers. Today comes
 * from the installed query when there is one, so the date can be set from outside.
 */
#include "ui/ui_calendar.h"

#include "core/date_util.h"
#include "graphics/font.h"
#include "script/script_runtime.h"
#include "ui/font_manager.h"

namespace ui {

namespace {

// Stays null until SetCalendarTodayQuery installs a query.
CalendarTodayQuery g_calendarTodayQuery = nullptr;

constexpr const char* kCalendarMondayFirst[UICalendar::kDays] = {
    "WEEKDAY_MONDAY", "WEEKDAY_TUESDAY",  "WEEKDAY_WEDNESDAY", "WEEKDAY_THURSDAY",
    "WEEKDAY_FRIDAY", "WEEKDAY_SATURDAY", "WEEKDAY_SUNDAY"};
constexpr const char* kCalendarSundayFirst[UICalendar::kDays] = {
    "WEEKDAY_SUNDAY",   "WEEKDAY_MONDAY", "WEEKDAY_TUESDAY", "WEEKDAY_WEDNESDAY",
    "WEEKDAY_THURSDAY", "WEEKDAY_FRIDAY", "WEEKDAY_SATURDAY"};

// Widens each byte to one UTF-16 unit, which is only right for the ASCII key names below.
std::u16string CalendarWide(const char* ascii) {
  std::u16string out;
  for (const char* c = ascii; *c; ++c) out.push_back(static_cast<char16_t>(*c));
  return out;
}

}  // namespace

void SetCalendarTodayQuery(CalendarTodayQuery query) {
  g_calendarTodayQuery = query;
}
CalendarTodayQuery GetCalendarTodayQuery() {
  return g_calendarTodayQuery;
}
int32_t CalendarToday() {
  return g_calendarTodayQuery ? g_calendarTodayQuery() : TimeAndDate::Today();
}

UICalendar::UICalendar(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeCalendar;
  const int32_t today = CalendarToday();
  // The range is set with the default of 4 weeks and Monday as the first day.
  SetRange(today - 60, today + 30, false);
}

bool UICalendar::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UICalendar::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  weeks = script::ReadInt(table, "WeeksCount", 4);
  const struct {
    const char* key;
    TrSprite* sprite;
  } images[] = {{"WeekDayCellImage", &weekDayCell},
                {"EvenMonthCellImage", &evenMonthCell},
                {"OddMonthCellImage", &oddMonthCell},
                {"CurDayHightlightImage", &currentDayHighlight}};
  for (const auto& entry : images) {
    const std::string image = script::ReadString(table, entry.key, std::string());
    // A missing or empty key leaves that sprite as it was.
    if (image.empty()) continue;
    entry.sprite->Setup(image, false, false, true, false, 0xFFFFFFFF, Vec2(0.0f, 0.0f),
                        Vec2(1.0f, 1.0f));
  }
  return true;
}

bool UICalendar::Tick(float dt) {
  UIWidget::Tick(dt);
  return true;
}

void UICalendar::ReloadFonts() {
  UIWidget::ReloadFonts();
  for (UITextBlock& header : headers) {
    // A copy is passed, so SetFont never reads its argument from the field it sets.
    const std::string fontName = header.fontName;
    header.SetFont(fontName);
  }
}

void UICalendar::SetRange(int32_t fromDay, int32_t toDay, bool sundayFirst) {
  firstWeekStart = TimeAndDate::WeekStart(fromDay, sundayFirst);
  lastWeekStart = TimeAndDate::WeekStart(toDay, sundayFirst);
  // A range that is too short is stretched to weeks rows. With weeks = 4 and both days in one
  // week, lastWeekStart becomes firstWeekStart + 21.
  if ((lastWeekStart - firstWeekStart) / 7 + 1 < weeks) {
    lastWeekStart = firstWeekStart + (weeks - 1) * 7;
  }
  // Shifts the view so today's week is the last of the weeks rows. Example: weeks = 4 and today's
  // week starting 63 days after firstWeekStart give 63 - 21 = 42, so the first row shown starts 6
  // weeks in. If today's week is among the first rows the result is negative and is clamped to 0.
  offset = TimeAndDate::WeekStart(CalendarToday(), sundayFirst) - firstWeekStart - (weeks - 1) * 7;
  if (offset < 0) offset = 0;
  const char* const* names = sundayFirst ? kCalendarSundayFirst : kCalendarMondayFirst;
  for (int32_t i = 0; i < kDays; ++i) {
    UITextBlock& header = headers[i];
    header.textColor = text.textColor;
    header.SetFont(text.fontName);
    header.hJust = UITextBlock::kJustCenter;
    header.vJust = UITextBlock::kJustCenter;
    header.editable = false;
    header.filtered = false;
    header.owner = this;
    header.SetText(CalendarWide(names[i]));
  }
}

Vec2 UICalendar::CellSize() const {
  // Row 0 is the header row, so the height is split into weeks + 1 rows.
  return Vec2(size.x / static_cast<float>(kDays), size.y / static_cast<float>(weeks + 1));
}

Vec2 UICalendar::CellPos(int32_t column, int32_t row) const {
  const Vec2 cell = CellSize();
  return Vec2(position.x + static_cast<float>(column) * cell.x,
              position.y + static_cast<float>(row) * cell.y);
}

void UICalendar::DrawCell(TrSprite& sprite, int32_t column, int32_t row) {
  const Vec2 half = CellSize() * 0.5f;
  sprite.SetCentred(CellPos(column, row) + half, half);
  sprite.SetColor(color);
  sprite.Render();
}

bool UICalendar::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  FontManager& fonts = FontManager::Instance();
  const int32_t cells = weeks * kDays;
  const Vec2 half = CellSize() * 0.5f;
  for (int32_t i = 0; i < cells; ++i) {
    const int32_t column = i % kDays;
    // Rows start at 1, which leaves row 0 for the headers.
    const int32_t row = i / kDays + 1;
    const int32_t day = firstWeekStart + offset + i;
    const bool even = TimeAndDate::MonthOfDay(day) % 2 == 0;
    // Both flags are set for every cell, so only the picture for this day's month parity is
    // enabled.
    evenMonthCell.enabled = even;
    oddMonthCell.enabled = !even;
    DrawCell(even ? evenMonthCell : oddMonthCell, column, row);
    fonts.debugColour = 0xAFFFFFFF;
    fonts.DrawTextCenteredFontF(text.font, CellPos(column, row) + half, "%d",
                                TimeAndDate::DayOfMonth(day));
  }
  // This is today's index among the shown cells; t = 10 lands in column 3, row 2.
  const int32_t t = CalendarToday() - firstWeekStart - offset;
  currentDayHighlight.enabled = false;
  if (t >= 0 && t < cells) {
    currentDayHighlight.enabled = true;
    DrawCell(currentDayHighlight, t % kDays, t / kDays + 1);
  }
  if (dayHook) {
    for (int32_t i = 0; i < cells; ++i) {
      dayHook(CellPos(i % kDays, i / kDays + 1), CellSize(), firstWeekStart + offset + i);
    }
  }
  // The day numbers queued by DrawTextCenteredFontF are flushed here, before the header pictures
  // are drawn over the top row.
  fonts.RenderQueuedText();
  for (int32_t column = 0; column < kDays; ++column) {
    weekDayCell.enabled = true;
    DrawCell(weekDayCell, column, 0);
    headers[column].SetRect(CellPos(column, 0), CellSize());
    headers[column].Render();
  }
  fonts.RenderQueuedText();
  return true;
}

}  // namespace ui
