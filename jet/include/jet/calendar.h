// Jet's date serials: a date/time is a double counting days since 1899-12-30
// (the fraction is the time of day). These convert a whole day number to and
// from a proleptic Gregorian calendar date; how a caller splits off the time
// (towards zero or towards minus infinity) is its own business.
#pragma once

#include <cstdint>

namespace jet {

struct CalendarDate {
  int64_t year;
  int64_t month;  // 1..12
  int64_t day;    // 1..31
};

// Day 0 is 1899-12-30, day -1 is 1899-12-29, and so on.
inline CalendarDate DateOfDay(int64_t serial) {
  // 1899-12-30 is 25569 days before 1970-01-01, which is 719468 days after
  // 0000-03-01; counting from March puts the leap day at the end of a year.
  int64_t z = serial - 25569 + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  return {y, m, d};
}

// The day number of a calendar date (month 1..12, day 1..31, not checked).
inline int64_t DayOfDate(int64_t year, int64_t month, int64_t day) {
  auto from_epoch = [](int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
  };
  return from_epoch(year, month, day) - from_epoch(1899, 12, 30);
}

}  // namespace jet
