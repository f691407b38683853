#pragma once
// Clock time stamps and the time elapsed between two of them.

namespace zefa {

struct TimeStamp {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  // A running count of seconds in which a month counts 365/12 days.
  double seconds = 0;
};

// The local date and time now.
void GetTimeStamp(TimeStamp& stamp);
// The running count of seconds of the stamp's fields.
double RunningSeconds(const TimeStamp& stamp);
// |a - b| as out.seconds, split into years, months, hours, minutes, seconds
// and hundredths (months of 365/12 days, no days); out.day is left as it was.
void ElapsedTime(const TimeStamp& a, const TimeStamp& b, TimeStamp& out);

}  // namespace zefa
