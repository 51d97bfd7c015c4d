#pragma once
// Text and number routines shared by every file format and editor. All texts are
// code page 932 byte strings; double-byte characters are found by a fixed lead-byte test.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace k208 {

// Raised by SafeStrToFloat for a magnitude beyond the double range. Readers and the
// dialog decide what it means for them; it is the one conversion error that escapes.
class FloatOverflowError : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// 0x80–0x9F and 0xE0–0xFD start a double-byte character (with the byte after it).
inline bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFD);
}

// 0 for an empty or malformed text; decimal or "$", "x", "X", "0x", "0X" hexadecimal.
int32_t SafeStrToInt(std::string_view text);
// 0.0 for an empty or malformed text; throws FloatOverflowError beyond the double range.
double SafeStrToFloat(std::string_view text);
// Drops half-width blanks, control bytes and the full-width space, everywhere.
std::string StripBlanks(std::string_view text);
// The ASCII digits outside double-byte characters, in order.
std::string DigitsOf(std::string_view text);
// Comma-text split into the caller's slots; returns the number of fields found, which
// may exceed slots.size(). Slots beyond the fields found keep what the caller put there.
// -1 only when memory runs out.
int SplitFields(std::string_view text, std::span<std::string> slots);

std::string FormatInteger(int32_t value);
// General form, 15 significant digits, period as separator.
std::string FormatReal(double value);

}  // namespace k208
