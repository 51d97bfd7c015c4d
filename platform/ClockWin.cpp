#include <windows.h>

#include <cstdint>

#include "platform/Clock.h"

namespace k208 {

// From the local file time: GetLocalTime with SystemTimeToVariantTime would drop the
// milliseconds.
double NowDateSerial() {
  FILETIME utc;
  FILETIME local;
  GetSystemTimeAsFileTime(&utc);
  if (!FileTimeToLocalFileTime(&utc, &local)) local = utc;
  const int64_t ticks = (static_cast<int64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
  constexpr int64_t kTicksPerDay = 864'000'000'000;  // 100 ns
  constexpr int64_t kDaysFrom1601To1899_12_30 = 109'205;
  const int64_t days = ticks / kTicksPerDay - kDaysFrom1601To1899_12_30;
  return static_cast<double>(days) +
         static_cast<double>(ticks % kTicksPerDay) / static_cast<double>(kTicksPerDay);
}

}  // namespace k208
