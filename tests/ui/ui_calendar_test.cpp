#include "ui/ui_calendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/date_util.h"
#include "panel_table_fixture.h"

namespace {

using ui::UICalendar;

// 2027-01-20, a Wednesday, and 2027-02-03, the Wednesday two weeks later.
constexpr int32_t kCalendarWednesday = 20838;
constexpr int32_t kCalendarFebruaryWednesday = 20852;
int32_t g_calendarTestToday = kCalendarWednesday;
int32_t CalendarTestToday() {
  return g_calendarTestToday;
}

class CalendarTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    g_calendarTestToday = kCalendarWednesday;
    ui::SetCalendarTodayQuery(&CalendarTestToday);
    for (const char* name : {"head.png", "even.png", "odd.png", "today.png"}) {
      gfx_.AddImage(name, 10, 10);
    }
  }
  std::unique_ptr<UICalendar> Make(const std::string& keys) {
    return Build<UICalendar>(
        "{ Type = 'calendar', Name = 'C', Pos = {0.1, 0.1}, Size = {0.7, 0.5}, "
        "WeekDayCellImage = 'head.png', EvenMonthCellImage = 'even.png', "
        "OddMonthCellImage = 'odd.png', CurDayHightlightImage = 'today.png', " +
        keys + " }");
  }
};

TEST_F(CalendarTest, TheDefaultRangeEndsWithTodaysWeekFromAMonday) {
  auto c = Make("");
  ASSERT_NE(nullptr, c);
  const int32_t firstShown = c->firstWeekStart + c->offset;
  EXPECT_EQ(1, TimeAndDate::WeekDay(firstShown));  // Monday
  EXPECT_EQ(TimeAndDate::WeekStart(kCalendarWednesday, false) - 21, firstShown);
  EXPECT_EQ(u"WEEKDAY_MONDAY", c->headers[0].sourceText);
  EXPECT_EQ(u"WEEKDAY_SUNDAY", c->headers[6].sourceText);

  ASSERT_TRUE(c->Render(false));
  std::vector<std::string> names = DrawnNames();
  // 28 day cells, the highlight, then the 7 weekday cells.
  ASSERT_EQ(36u, names.size());
  EXPECT_EQ("odd.png", names[0]);   // Monday 28 December
  EXPECT_EQ("even.png", names[4]);  // Friday 1 January
  EXPECT_EQ("today.png", names[28]);
  EXPECT_EQ("head.png", names[29]);
  // Today: the Wednesday of the last row, centred on column 2, row 4 of cells 0.1 by 0.1.
  const auto& today = gfx_.draws[28].vertices;
  EXPECT_FLOAT_EQ(1000.0f * 0.3f - 0.5f, today[1].x);
  EXPECT_FLOAT_EQ(500.0f * 0.5f - 0.5f, today[1].y);
}

TEST_F(CalendarTest, DayCellsAlternateWithTheMonthAndTheHookSeesEveryDay) {
  g_calendarTestToday = kCalendarFebruaryWednesday;
  auto c = Make("");
  ASSERT_NE(nullptr, c);
  std::vector<int32_t> days;
  c->dayHook = [&](const Vec2&, const Vec2& cell, int32_t day) {
    EXPECT_FLOAT_EQ(0.1f, cell.x);
    days.push_back(day);
  };
  c->Render(false);
  const std::vector<std::string> names = DrawnNames();
  for (size_t i = 0; i < 28; ++i) {
    const int32_t day = c->firstWeekStart + c->offset + static_cast<int32_t>(i);
    EXPECT_EQ(TimeAndDate::MonthOfDay(day) % 2 == 0 ? "even.png" : "odd.png", names[i]) << i;
  }
  EXPECT_EQ("even.png", names[20]);  // Sunday 31 January
  EXPECT_EQ("odd.png", names[21]);   // Monday 1 February
  ASSERT_EQ(28u, days.size());
  EXPECT_EQ(kCalendarFebruaryWednesday, days[23]);
}

TEST_F(CalendarTest, RangesWeekStartsAndALoadedWeekCount) {
  auto c = Make("WeeksCount = 6");
  ASSERT_NE(nullptr, c);
  // The range made at construction for 4 weeks stays in force.
  EXPECT_EQ(6, c->weeks);
  EXPECT_EQ(TimeAndDate::WeekStart(kCalendarWednesday, false) - 21, c->firstWeekStart + c->offset);

  // Sunday weeks over a short range: stretched to the week count, today past its end.
  c->weeks = 4;
  c->SetRange(kCalendarWednesday, kCalendarWednesday + 3, true);
  EXPECT_EQ(0, TimeAndDate::WeekDay(c->firstWeekStart));
  EXPECT_EQ(c->firstWeekStart + 21, c->lastWeekStart);
  EXPECT_EQ(0, c->offset);
  EXPECT_EQ(u"WEEKDAY_SUNDAY", c->headers[0].sourceText);
  EXPECT_EQ(u"WEEKDAY_SATURDAY", c->headers[6].sourceText);

  // A long range: today's week is the last row shown.
  c->SetRange(kCalendarWednesday - 200, kCalendarWednesday + 100, true);
  EXPECT_EQ(TimeAndDate::WeekStart(kCalendarWednesday, true) - 21, c->firstWeekStart + c->offset);
  EXPECT_EQ(0, c->offset % 7);
}

}  // namespace
