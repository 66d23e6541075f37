#include "core/date_util.h"

#include <limits>

#include "core/log.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

void WarnInvalidStamp() {
  Log& log = Log::Instance();
  log.BeginLine(MSG_WARNING, "timeanddate", __LINE__);
  log << "Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp";
  log.EndLine();
}

// The UTC breakdown of a day, taken ten seconds into it. Day numbers times 86,400 leave the
// 32-bit range in 2038, so the instant is formed in 64 bits.
bool BreakDownDay(int32_t day, std::tm& out) {
  time_t instant = static_cast<time_t>(static_cast<int64_t>(day) * kSecondsPerDay + 10);
  return gmtime_r(&instant, &out) != nullptr;
}

}  // namespace

int32_t TimeAndDate::LocalDayFromTimeStamp(time_t stamp) {
  std::tm local{};
  std::tm utc{};
  // Stamps before 1970 are refused everywhere, as the calendar never shows them.
  if (stamp < 0 || !localtime_r(&stamp, &local) || !gmtime_r(&stamp, &utc)) {
    WarnInvalidStamp();
    return 0;
  }
  // Both records converted back as local time, each with its own daylight flag: the UTC
  // record carries none, so the difference is the standard-time offset east of UTC.
  int64_t offset = static_cast<int64_t>(std::mktime(&local)) - std::mktime(&utc);
  int64_t day = (static_cast<int64_t>(stamp) + offset) / kSecondsPerDay;
  if (day > std::numeric_limits<int32_t>::max() || day < std::numeric_limits<int32_t>::min()) {
    WarnInvalidStamp();
    return 0;
  }
  return static_cast<int32_t>(day);
}

int32_t TimeAndDate::Today() {
  return LocalDayFromTimeStamp(std::time(nullptr));
}

int TimeAndDate::MonthOfDay(int32_t day) {
  std::tm t{};
  return BreakDownDay(day, t) ? t.tm_mon : 0;
}

int TimeAndDate::DayOfMonth(int32_t day) {
  std::tm t{};
  return BreakDownDay(day, t) ? t.tm_mday : 1;
}

int TimeAndDate::WeekDay(int32_t day) {
  std::tm t{};
  if (BreakDownDay(day, t)) return t.tm_wday;
  // Day 0 was a Thursday.
  int w = static_cast<int>((static_cast<int64_t>(day) + 4) % 7);
  return w < 0 ? w + 7 : w;
}

int32_t TimeAndDate::WeekStart(int32_t day, bool sundayFirst) {
  int w = WeekDay(day);
  int64_t start =
      sundayFirst ? int64_t{day} - w : (w == 0 ? int64_t{day} - 6 : int64_t{day} - (w - 1));
  if (start < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(start);
}
