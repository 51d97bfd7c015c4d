/*
 * Splits the system clock's present time into local calendar fields and milliseconds for
 * DateSerialFromLocal.
 */
#include <chrono>
#include <ctime>

#include "platform/Clock.h"

namespace k208 {

double NowDateSerial() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  auto ms = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds)).count();
  if (ms < 0) ms = 0;  // to_time_t may round up
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0.
  return DateSerialFromLocal(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}

}  // namespace k208
