/*
 * Checks the conversion of local date and time into a serial number of days, whose zero is
 * midnight of 30 December 1899. A table of known dates pins the conversion first, and on Windows
 * the system's own variant time must agree with it. The current time is then caught between two
 * clock readings turned into serials by the same function, so those tests rely on the table having
 * passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/Clock.h"

#ifdef _WIN32
#include <windows.h>

#include <oleauto.h>
#endif

namespace k208 {
namespace {

constexpr double kMillisecond = 1.0 / 86'400'000.0;

struct DateCase {
  int y, mo, d, h, mi, s, ms;
  double serial;
};

// The whole part counts days and the fraction is the time of day: noon on 1 January 2000 is 36526
// + 0.5. Before the epoch the fraction is taken away from the negative day, so 6:00 on day -1 is
// -1 - 0.25 = -1.25.
const DateCase kDates[] = {
    {1899, 12, 30, 0, 0, 0, 0, 0.0},
    {2000, 1, 1, 12, 0, 0, 0, 36526.5},
    {1900, 3, 1, 0, 0, 0, 0, 61.0},
    {1899, 12, 29, 6, 0, 0, 0, -1.25},  // before the epoch: the time still counts forward
    {2024, 2, 29, 18, 0, 0, 0, 45351.75},
    {2000, 1, 1, 0, 0, 0, 500, 36526.0 + 500 * kMillisecond},
    {2026, 12, 31, 23, 59, 59, 999, 46387.0 + 86'399'999 * kMillisecond},
};

TEST(DateSerial, KnownLocalTimes) {
  for (const DateCase& c : kDates) {
    // 1e-9 of a day is about 0.09 ms, so a result off by one millisecond still fails.
    EXPECT_NEAR(DateSerialFromLocal(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), c.serial, 1e-9)
        << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s << '.'
        << c.ms;
  }
}

#ifdef _WIN32

double FromSystemTime(const SYSTEMTIME& t) {
  return DateSerialFromLocal(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                             t.wMilliseconds);
}

TEST(DateSerial, AgreesWithTheSystemsVariantTime) {
  for (const DateCase& c : kDates) {
    if (c.ms != 0) continue;  // SystemTimeToVariantTime drops milliseconds
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(c.y);
    t.wMonth = static_cast<WORD>(c.mo);
    t.wDay = static_cast<WORD>(c.d);
    t.wHour = static_cast<WORD>(c.h);
    t.wMinute = static_cast<WORD>(c.mi);
    t.wSecond = static_cast<WORD>(c.s);
    double variant = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&t, &variant));
    EXPECT_NEAR(FromSystemTime(t), variant, 1e-9) << c.y << '-' << c.mo << '-' << c.d;
  }
}

// Between two readings of GetLocalTime, to the millisecond: a clock that lost the
// milliseconds would fall before the first reading.
TEST(NowDateSerial, LiesBetweenTwoReadingsOfTheLocalTime) {
  SYSTEMTIME before;
  SYSTEMTIME after;
  GetLocalTime(&before);
  const double now = NowDateSerial();
  GetLocalTime(&after);
  EXPECT_GE(now, FromSystemTime(before) - kMillisecond / 2);
  EXPECT_LT(now, FromSystemTime(after) + kMillisecond);
}

#else

TEST(NowDateSerial, LiesBetweenTwoReadingsOfTheLocalTime) {
  auto serialOf = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return DateSerialFromLocal(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour, local.tm_min, local.tm_sec, 0);
  };
  const std::time_t before = std::time(nullptr);
  const double now = NowDateSerial();
  const std::time_t after = std::time(nullptr);
  // time() drops the fraction of a second, so the upper bound adds a whole one: if it reads
  // 12:00:05, the serial may lie anywhere below 12:00:06.
  EXPECT_GE(now, serialOf(before));
  EXPECT_LT(now, serialOf(after) + 1000 * kMillisecond);
}

#endif

}  // namespace
}  // namespace k208
