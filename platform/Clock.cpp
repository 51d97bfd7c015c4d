/*
 * Turns a local date and time into a date serial: whole Gregorian days since the epoch, with the
 * time of day as a fraction.
 */
#include "platform/Clock.h"

#include <cstdint>

namespace k208 {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count with the year before, which puts the leap day last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Counted from 1 March, which is day 0.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

double DateSerialFromLocal(int year, int month, int day, int hour, int minute, int second,
                           int millisecond) {
  static const int64_t kEpoch = DaysFromCivil(1899, 12, 30);
  const int64_t days = DaysFromCivil(year, month, day) - kEpoch;
  const int64_t ms = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
  const double fraction = static_cast<double>(ms) / 86'400'000.0;
  return days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
}

}  // namespace k208
