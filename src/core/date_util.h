// Date helpers of the calendar widget. A day number counts whole days since 1 January 1970:
// day d covers the 86,400 seconds from d * 86,400 after 1970-01-01 00:00 UTC. Calendar
// questions about a day are answered in UTC, so they do not depend on the time zone.
#pragma once

#include <cstdint>
#include <ctime>

class TimeAndDate {
 public:
  // The day of the stamp's local date, counted in local standard time (daylight saving is
  // not applied). A stamp that cannot be broken down, negative ones included, logs a warning
  // and gives day 0.
  static int32_t LocalDayFromTimeStamp(time_t stamp);
  static int32_t Today();

  // 0 (January) to 11.
  static int MonthOfDay(int32_t day);
  // 1 to 31.
  static int DayOfMonth(int32_t day);
  // 0 (Sunday) to 6 (Saturday).
  static int WeekDay(int32_t day);
  // First day of the week holding the day: weeks run Sunday..Saturday with sundayFirst,
  // else Monday..Sunday.
  static int32_t WeekStart(int32_t day, bool sundayFirst);
};
