/*
 * Checks day numbers, text forms, day arithmetic and the update check of the calendar dates. The
 * day numbers are pinned at known dates first and then followed day by day against the calendar of
 * std::chrono, so together the two tests fix both the origin and each step. Cases that depend on
 * the present day are built from Today(), not from fixed dates.
 */
#include "settings/calendar_date.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zefa {
namespace {

// Takes day, month, year as the dates are written, while the aggregate is filled as year, day,
// month. The casts are needed because braces do not allow narrowing from int.
CalendarDate Date(int day, int month, int year) {
  return {year, static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month)};
}

TEST(CalendarDate, DayNumbersOfKnownDates) {
  EXPECT_EQ(DayNumber(Date(1, 1, 2001)), 36891);
  // From 1-1-2001, 18 years with 4 leap days make 6574 days and 21 October is 293 days into 2019:
  // 36891 + 6574 + 293 = 43758.
  EXPECT_EQ(DayNumber(Date(21, 10, 2019)), 43758);
  EXPECT_EQ(DayNumber(Date(1, 3, 2020)) - DayNumber(Date(28, 2, 2020)), 2);  // 29 February
  EXPECT_EQ(DayNumber(Date(1, 3, 2021)) - DayNumber(Date(28, 2, 2021)), 1);
}

TEST(CalendarDate, DayNumberRoundTripsEveryDayFrom2000To2030) {
  using namespace std::chrono;
  // The start value comes from DayNumber itself, so this test checks that numbers rise by one a
  // day; the absolute values rest on the test above.
  int expected = DayNumber(Date(1, 1, 2000));
  for (sys_days day = 2000y / January / 1; day <= 2030y / December / 31; day += days(1)) {
    const year_month_day ymd(day);
    const CalendarDate date =
        Date(static_cast<unsigned>(ymd.day()), static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    ASSERT_EQ(DayNumber(date), expected++) << FormatDate(date);
    CalendarDate back;
    DateFromDayNumber(back, DayNumber(date));
    ASSERT_EQ(back, date) << FormatDate(date);
  }
}

TEST(CalendarDate, TextForms) {
  CalendarDate date;
  ParseDate(date, "07-03-2024");
  EXPECT_EQ(date, Date(7, 3, 2024));
  EXPECT_EQ(FormatDate(date), "07-03-2024");
  EXPECT_EQ(FormatDateWithMonthName("21-10-2019"), "21-OCT-2019");
  EXPECT_EQ(FormatDateWithMonthName("21-13-2019"), "21-   -2019");  // no month name outside 1..12
}

TEST(CalendarDate, AddDays) {
  CalendarDate date = Date(25, 12, 2023);
  AddDays(date, 10, false);
  EXPECT_EQ(date, Date(4, 1, 2024));

  CalendarDate past = Date(1, 1, 2001);
  // With true, a date already past is replaced as the starting point: tomorrow is Today() + 1, and
  // 7 days more give Today() + 8. The date in 2200 below is still ahead, so it counts from itself.
  AddDays(past, 7, true);  // counts from tomorrow
  EXPECT_EQ(DayNumber(past), DayNumber(Today()) + 8);

  CalendarDate future = Date(1, 1, 2200);
  AddDays(future, 7, true);
  EXPECT_EQ(future, Date(8, 1, 2200));
}

TEST(CalendarDate, NewVersionCheckDue) {
  const int periodicity = gCheckPeriodicity;
  const std::string checkingDate = gCheckingDate;
  const std::string today = FormatDate(Today());
  CalendarDate tomorrow = Today();
  AddDays(tomorrow, 1, false);
  // A check is due when the periodicity is not 0 and the stored date is today or earlier;
  // tomorrow's date is the nearest one not yet due.
  struct Case {
    int periodicity;
    std::string date;
    bool due;
  } cases[] = {
      {6, "01-01-2001", true},  {6, today, true},        {6, FormatDate(tomorrow), false},
      {0, "01-01-2001", false}, {1, "01-01-2001", true},
  };
  for (const Case& c : cases) {
    gCheckPeriodicity = c.periodicity;
    gCheckingDate = c.date;
    // EXPECT and not ASSERT: a failing case must not leave the test before the two globals are
    // restored.
    EXPECT_EQ(NewVersionCheckDue(), c.due) << c.periodicity << " " << c.date;
  }
  gCheckPeriodicity = periodicity;
  gCheckingDate = checkingDate;
}

}  // namespace
}  // namespace zefa
