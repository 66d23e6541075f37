#include "core/date_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/log.h"
#include "support/temp_dir.h"

namespace {

// Runs the test in a time zone given as a POSIX TZ rule and restores the previous one.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

constexpr int64_t kDay = 86400;
constexpr int32_t kJan11of2021 = 18638;
constexpr int32_t kJul15of2021 = 18823;

time_t At(int32_t day, int hours, int minutes) {
  return static_cast<time_t>(day * kDay + hours * 3600 + minutes * 60);
}

TEST(DateTest, CalendarOfDayNumbers) {
  struct Case {
    int32_t day;
    int month, dayOfMonth, weekDay;
  } cases[] = {
      {0, 0, 1, 4},       // 1 January 1970, a Thursday
      {58, 1, 28, 6},     // 28 February 1970
      {59, 2, 1, 0},      // 1 March 1970
      {-1, 11, 31, 3},    // 31 December 1969
      {789, 1, 29, 2},    // 29 February 1972
      {24855, 0, 19, 2},  // 19 January 2038: the last day a 32-bit stamp reaches
      {24856, 0, 20, 3},  // and the first one it does not
      {25626, 1, 29, 3},  // 29 February 2040
      {47541, 2, 1, 1},   // 1 March 2100 (no 29 February that year)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(TimeAndDate::MonthOfDay(c.day), c.month);
    EXPECT_EQ(TimeAndDate::DayOfMonth(c.day), c.dayOfMonth);
    EXPECT_EQ(TimeAndDate::WeekDay(c.day), c.weekDay);
  }
}

TEST(DateTest, WeekStart) {
  EXPECT_EQ(TimeAndDate::WeekStart(0, true), -4);
  EXPECT_EQ(TimeAndDate::WeekStart(0, false), -3);
  // Every Sunday, far past 2038 too: Monday-first weeks began six days before.
  for (int32_t sunday : {3, 59, 24860, 47547}) {
    ASSERT_EQ(TimeAndDate::WeekDay(sunday), 0) << sunday;
    EXPECT_EQ(TimeAndDate::WeekStart(sunday, true), sunday);
    EXPECT_EQ(TimeAndDate::WeekStart(sunday, false), sunday - 6);
    for (int32_t d = sunday + 1; d < sunday + 7; ++d) {
      EXPECT_EQ(TimeAndDate::WeekStart(d, true), sunday);
      EXPECT_EQ(TimeAndDate::WeekStart(d, false), sunday + 1);
    }
  }
}

TEST(DateTest, LocalDayFollowsStandardTime) {
  struct Case {
    const char* zone;
    time_t stamp;
    int32_t day;
  } cases[] = {
      // East of UTC: 00:30 local on 11 January is still 10 January in UTC.
      {"XST-2", At(kJan11of2021, 0, 0) - 90 * 60, kJan11of2021},
      {"XST-2", At(kJan11of2021, 0, 0) - 150 * 60, kJan11of2021 - 1},
      // West of UTC: 23:30 local on 10 January is already 11 January in UTC.
      {"YST5", At(kJan11of2021, 4, 30), kJan11of2021 - 1},
      {"YST5", At(kJan11of2021, 5, 30), kJan11of2021},
      // In daylight-saving time the day turns one hour after local midnight.
      {"CET-1CEST,M3.5.0,M10.5.0/3", At(kJul15of2021, 0, 0) - 90 * 60, kJul15of2021 - 1},
      {"CET-1CEST,M3.5.0,M10.5.0/3", At(kJul15of2021, 0, 0) - 30 * 60, kJul15of2021},
      {"UTC0", At(kJan11of2021, 23, 59), kJan11of2021},
      // Past 2038.
      {"UTC0", At(50000, 12, 0), 50000},
      {"XST-2", At(50000, 23, 0), 50001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.stamp);
    ZoneGuard zone(c.zone);
    EXPECT_EQ(TimeAndDate::LocalDayFromTimeStamp(c.stamp), c.day);
  }
}

TEST(DateTest, TodayIsTheCurrentLocalDay) {
  ZoneGuard zone("UTC0");
  time_t before = std::time(nullptr);
  int32_t today = TimeAndDate::Today();
  time_t after = std::time(nullptr);
  EXPECT_GE(today, static_cast<int32_t>(before / kDay));
  EXPECT_LE(today, static_cast<int32_t>(after / kDay));
}

TEST(DateTest, NegativeStampWarnsAndGivesDayZero) {
  ZoneGuard zone("UTC0");
  testing_support::DebugCapture capture;
  EXPECT_EQ(TimeAndDate::LocalDayFromTimeStamp(-1), 0);
  const std::string& text = capture.text();
  EXPECT_NE(text.find("timeanddate("), std::string::npos) << text;
  EXPECT_NE(text.find("Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp  [MSG_WARNING]"),
            std::string::npos)
      << text;
  // Exactly one warning.
  size_t first = text.find("Invalid timestamp");
  EXPECT_EQ(text.find("Invalid timestamp", first + 1), std::string::npos);

  capture.clear();
  // Beyond what the calendar can break down.
  EXPECT_EQ(TimeAndDate::LocalDayFromTimeStamp(static_cast<time_t>(INT64_MAX)), 0);
  EXPECT_NE(capture.text().find("Invalid timestamp"), std::string::npos);
}

}  // namespace
