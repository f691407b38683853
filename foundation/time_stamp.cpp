/*
 * Reads the local clock into separate fields and a running count of seconds, and splits the
 * distance between two such counts. ElapsedTime reads just the seconds of its inputs, so these
 * must be filled beforehand, as GetTimeStamp does.
 */
#include "foundation/time_stamp.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace zefa {

namespace {
constexpr long kSecondsPerDay = 86400;
}  // namespace

void GetTimeStamp(TimeStamp& stamp) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  stamp.year = local.tm_year + 1900;
  stamp.month = local.tm_mon + 1;
  stamp.day = local.tm_mday;
  stamp.hour = local.tm_hour;
  stamp.minute = local.tm_min;
  stamp.second = local.tm_sec;
  stamp.hundredths = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10);
  stamp.seconds = RunningSeconds(stamp);
}

double RunningSeconds(const TimeStamp& stamp) {
  // A month counts as 365 / 12 = 30.42 days whatever its name, so the count fits differences
  // rather than calendar dates.
  const double days = (stamp.year * 12.0 + stamp.month) * 365.0 / 12.0 + stamp.day;
  return ((days * 24 + stamp.hour) * 60 + stamp.minute) * 60 + stamp.second + stamp.hundredths * 0.01;
}

void ElapsedTime(const TimeStamp& a, const TimeStamp& b, TimeStamp& out) {
  const double d = std::fabs(a.seconds - b.seconds);
  out.seconds = d;
  const long s = static_cast<long>(d);
  out.hundredths = static_cast<int>((d - s) * 100 + 0.5);
  out.second = static_cast<int>(s % 60);
  out.minute = static_cast<int>(s / 60 % 60);
  out.hour = static_cast<int>(s / 3600 % 24);
  // 400 days give 4800 / 365 = 13 months, which is 1 year and 1 month; out.day is left as it was.
  const long months = s / kSecondsPerDay * 12 / 365;
  out.year = static_cast<int>(months / 12);
  out.month = static_cast<int>(months - 12 * out.year);
}

}  // namespace zefa
