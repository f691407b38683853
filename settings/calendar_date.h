#pragma once
// Calendar dates as day numbers (1 January 2001 is 36891; February has 29 days
// in every year divisible by 4) and the reminder date of the new-version check.

#include <cstdint>
#include <string>
#include <string_view>

namespace zefa {

struct CalendarDate {
  int year = 0;
  std::uint8_t day = 0;
  std::uint8_t month = 0;  // 1..12

  bool operator==(const CalendarDate&) const = default;
};

// Today's local date.
CalendarDate Today();

int DayNumber(const CalendarDate& date);
void DateFromDayNumber(CalendarDate& date, int dayNumber);
// Day, month and year from "dd-mm-yyyy" (each read where that layout puts it).
void ParseDate(CalendarDate& date, std::string_view text);
// "dd-mm-yyyy".
std::string FormatDate(const CalendarDate& date);
// Moves the date by the days; with fromToday a date before tomorrow counts from tomorrow.
void AddDays(CalendarDate& date, int days, bool fromToday);
// "dd-MON-yyyy" of a "dd-mm-yyyy" text.
std::string FormatDateWithMonthName(std::string_view text);

// Index into gCheckPeriodDays (0: never); options-file key "periodicity".
inline int gCheckPeriodicity = 6;
inline constexpr int kCheckPeriodCount = 8;
inline constexpr int gCheckPeriodDays[kCheckPeriodCount] = {-1, 1, 7, 14, 30, 61, 183, 365};
// The next check date, "dd-mm-yyyy"; options-file key "CheckingDate".
inline std::string gCheckingDate = "01-01-2001";

// True when the periodicity is not 0 and today is on or after gCheckingDate.
bool NewVersionCheckDue();

}  // namespace zefa
