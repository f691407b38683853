/*
 * Converts dates to a running day count and back, so that comparing and shifting them becomes
 * integer arithmetic. AddDays goes through DayNumber and DateFromDayNumber, and the new-version
 * check parses its stored text and compares day counts. Both directions must share one leap-year
 * rule and offset, or a round trip would shift the date.
 */
#include "settings/calendar_date.h"

#include <algorithm>
#include <ctime>

#include "platform/system/number_conversion.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Equals 365 * 1900, which makes 1 January 1900 day 1.
constexpr int kDayNumberOffset = 693500;
constexpr double kYearsPerDay = 0.0027378507871321013;  // 1 / 365.25

int MonthLength(int month, int year) { return month == 2 && year % 4 == 0 ? 29 : kMonthDays[month - 1]; }

// The text's integer from the position on; 0 when the text is shorter.
int IntAt(std::string_view text, std::size_t position) {
  // substr throws for a position past the end, so a short text is caught first.
  return position < text.size() ? static_cast<int>(TextToLong(text.substr(position))) : 0;
}

}  // namespace

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, static_cast<std::uint8_t>(local.tm_mday),
          static_cast<std::uint8_t>(local.tm_mon + 1)};
}

int DayNumber(const CalendarDate& date) {
  int days = 0;
  // A month past December counts the whole year.
  for (int month = 1; month < date.month && month <= 12; ++month) days += MonthLength(month, date.year);
  // The quotient counts the leap days of earlier years; the current year's own comes from
  // MonthLength. For 1 January 2001: 730365 + 25 + 1 - 693500 = 36891.
  return days + 365 * date.year + (date.year - 1901) / 4 + date.day - kDayNumberOffset;
}

void DateFromDayNumber(CalendarDate& date, int dayNumber) {
  const int year = 1900 + static_cast<int>(dayNumber * kYearsPerDay);
  int remaining = dayNumber - (365 * year - kDayNumberOffset) - (year - 1901) / 4;
  int month = 1;
  // The strict comparison keeps a month's last day in that month. Day 36922 leaves 32 days in
  // 2001, which becomes 1 February.
  for (; month < 12 && MonthLength(month, year) < remaining; ++month) remaining -= MonthLength(month, year);
  date.year = year;
  date.month = static_cast<std::uint8_t>(month);
  date.day = static_cast<std::uint8_t>(remaining);
}

void ParseDate(CalendarDate& date, std::string_view text) {
  date.day = static_cast<std::uint8_t>(IntAt(text, 0));
  date.month = static_cast<std::uint8_t>(IntAt(text, 3));
  date.year = IntAt(text, 6);
}

std::string FormatDate(const CalendarDate& date) {
  return Format("%02d-%02d-%04d", date.day, date.month, date.year);
}

void AddDays(CalendarDate& date, int days, bool fromToday) {
  int base = DayNumber(date);
  if (fromToday) base = std::max(base, DayNumber(Today()) + 1);
  DateFromDayNumber(date, base + days);
}

std::string FormatDateWithMonthName(std::string_view text) {
  CalendarDate date;
  ParseDate(date, text);
  // A month outside 1..12 shows as three blanks, since %3s pads the empty name.
  const char* month = date.month >= 1 && date.month <= 12 ? kMonthNames[date.month - 1] : "";
  return Format("%02d-%3s-%04d", date.day, month, date.year);
}

bool NewVersionCheckDue() {
  if (gCheckPeriodicity == 0) return false;
  CalendarDate next;
  ParseDate(next, gCheckingDate);
  return DayNumber(Today()) >= DayNumber(next);
}

}  // namespace zefa
