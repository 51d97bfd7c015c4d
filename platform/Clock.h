#pragma once
// The local clock as a date serial: days since 1899-12-30 00:00, the fraction being the
// time of day, as LastSaveTime and the FeedbackFile's time stamp hold it.

namespace k208 {

// The serial of a local date and time. Before 1899-12-30 the day count is negative and
// the time of day still adds to the day's length, as OLE dates do: 1899-12-29 06:00 is
// −1.25.
double DateSerialFromLocal(int year, int month, int day, int hour, int minute, int second,
                           int millisecond);

// Now, in local time, to the millisecond or better.
double NowDateSerial();

}  // namespace k208
