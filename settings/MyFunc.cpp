#include "settings/MyFunc.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <new>
#include <system_error>

#include "settings/Characters.h"

namespace k208 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Code page 932's own lead bytes. The comma-text split steps through characters as the
// system does, which differs from IsLeadByte's fixed ranges at 0x80 and 0xFD.
bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A NUL counts as a blank too: the split must move past it, or it would yield an
// endless run of empty fields.
bool IsFieldBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

size_t SkipSpaces(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

// At most one "+" or "-".
size_t SkipSign(std::string_view text, size_t pos, bool& negative) {
  negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  return pos;
}

size_t SkipDigits(std::string_view text, size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Decimal exponent of the leading digit of a validated mantissa and exponent, saturated
// far beyond the double range. Only its sign matters: it tells an overflow from an
// underflow when the conversion reports either as out of range.
long long LeadingDecimalExponent(std::string_view mantissa, std::string_view exponent) {
  constexpr long long kSaturate = 1'000'000'000;
  bool seen_period = false;
  bool found = false;
  long long integer_digits = 0;
  long long fraction_zeros = 0;
  for (char c : mantissa) {
    if (c == '.') {
      seen_period = true;
    } else if (!found && c == '0') {
      if (seen_period) ++fraction_zeros;
    } else {
      found = true;
      if (seen_period) break;
      if (integer_digits < kSaturate) ++integer_digits;
    }
  }
  if (!found) return 0;
  const long long lead = integer_digits > 0 ? integer_digits - 1 : -(fraction_zeros + 1);

  long long exp = 0;
  bool negative = false;
  size_t pos = SkipSign(exponent, 0, negative);
  for (; pos < exponent.size(); ++pos) {
    if (exp < kSaturate) exp = exp * 10 + (exponent[pos] - '0');
  }
  return lead + (negative ? -exp : exp);
}

}  // namespace

int32_t SafeStrToInt(std::string_view text) {
  bool negative = false;
  size_t pos = SkipSign(text, SkipSpaces(text, 0), negative);
  std::string_view rest = text.substr(pos);
  if (rest.empty()) return 0;

  size_t prefix = 0;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
    prefix = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    prefix = 2;
  }

  if (prefix > 0) {
    std::string_view digits = rest.substr(prefix);
    if (digits.empty()) return 0;
    uint64_t value = 0;
    for (char c : digits) {
      int v = HexValue(c);
      if (v < 0) return 0;
      value = value * 16 + static_cast<uint64_t>(v);
      if (value > 0xFFFFFFFFu) return 0;
    }
    // The sign before a hexadecimal prefix is accepted and ignored.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }

  int64_t magnitude = 0;
  for (char c : rest) {
    if (!IsDigit(c)) return 0;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{2147483648}) return 0;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > int64_t{2147483647}) return 0;
  return static_cast<int32_t>(value);
}

double SafeStrToFloat(std::string_view text) {
  bool negative = false;
  size_t pos = SkipSign(text, SkipSpaces(text, 0), negative);
  const size_t mantissa_begin = pos;
  const size_t integer_end = SkipDigits(text, pos);
  size_t mantissa_end = integer_end;
  bool has_digit = integer_end > mantissa_begin;
  if (mantissa_end < text.size() && text[mantissa_end] == '.') {
    const size_t fraction_end = SkipDigits(text, mantissa_end + 1);
    has_digit = has_digit || fraction_end > mantissa_end + 1;
    mantissa_end = fraction_end;
  }
  if (!has_digit) return 0.0;

  size_t end = mantissa_end;
  std::string_view exponent;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    bool exp_negative = false;
    const size_t exp_pos = SkipSign(text, end + 1, exp_negative);
    const size_t exp_end = SkipDigits(text, exp_pos);
    if (exp_end == exp_pos) return 0.0;
    exponent = text.substr(end + 1, exp_end - end - 1);
    end = exp_end;
  }
  if (end != text.size()) return 0.0;

  // The grammar is checked; from_chars converts it correctly rounded and without the
  // locale. It takes no "+" sign, so the sign is applied here.
  const char* first = text.data() + mantissa_begin;
  const char* last = text.data() + end;
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    const std::string_view mantissa = text.substr(mantissa_begin, mantissa_end - mantissa_begin);
    if (LeadingDecimalExponent(mantissa, exponent) > 0) {
      throw FloatOverflowError("floating point overflow");
    }
    return 0.0;
  }
  if (ec != std::errc() || ptr != last) return 0.0;
  if (std::isinf(value)) throw FloatOverflowError("floating point overflow");
  return negative ? -value : value;
}

std::string StripBlanks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::string_view c : Characters(text)) {
    // A lead byte in the last place has no partner; it is kept as it stands.
    const bool blank = c.size() == 2 ? c == "\x81\x40" : static_cast<unsigned char>(c[0]) <= 0x20;
    if (!blank) result.append(c);
  }
  return result;
}

std::string DigitsOf(std::string_view text) {
  std::string result;
  // A lead byte in the last place is no digit either.
  for (std::string_view c : Characters(text))
    if (c.size() == 1 && IsDigit(c[0])) result.push_back(c[0]);
  return result;
}

int SplitFields(std::string_view text, std::span<std::string> slots) {
  try {
    size_t count = 0;
    auto add = [&](std::string field) {
      if (count < slots.size()) slots[count] = std::move(field);
      ++count;
    };
    auto skip_blanks = [&](size_t pos) {
      while (pos < text.size() && IsFieldBlank(text[pos])) ++pos;
      return pos;
    };

    size_t pos = skip_blanks(0);
    while (pos < text.size()) {
      if (text[pos] == '"') {
        std::string field;
        bool closed = false;
        ++pos;
        while (pos < text.size()) {
          if (text[pos] == '"') {
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
              field.push_back('"');
              pos += 2;
              continue;
            }
            ++pos;
            closed = true;
            break;
          }
          field.push_back(text[pos]);
          ++pos;
        }
        if (!closed) {
          // Runs to the end of the text less its last byte, and ends the scan.
          if (!field.empty()) field.pop_back();
          add(std::move(field));
          break;
        }
        add(std::move(field));
      } else {
        const size_t begin = pos;
        while (pos < text.size() && !IsFieldBlank(text[pos]) && text[pos] != ',') {
          const bool pair = IsCp932LeadByte(static_cast<unsigned char>(text[pos])) &&
                            pos + 1 < text.size() && text[pos + 1] != '\0';
          pos += pair ? 2 : 1;
        }
        add(std::string(text.substr(begin, pos - begin)));
      }
      pos = skip_blanks(pos);
      if (pos < text.size() && text[pos] == ',') {
        if (pos + 1 == text.size()) add(std::string());
        pos = skip_blanks(pos + 1);
      }
    }
    return static_cast<int>(count);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

std::string FormatInteger(int32_t value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatReal(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";  // also -0.0

  // d.dddddddddddddde±x: 15 significant digits, correctly rounded.
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, 14);
  const std::string_view scientific(buffer, result.ptr - buffer);
  const size_t e_pos = scientific.find('e');

  std::string digits;
  for (char c : scientific.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  int exp10 = 0;
  std::string_view exp_text = scientific.substr(e_pos + 1);
  if (!exp_text.empty() && exp_text[0] == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp10);

  // Near the largest double, rounding up can give a text beyond the double range, which
  // reads back as an overflow (DBL_MAX would become 1.79769313486232E308). Such a value
  // is rounded toward zero in its last digit instead, so every finite value reads back.
  if (double back; exp10 >= DBL_MAX_10_EXP &&
                   std::from_chars(buffer, result.ptr, back).ec == std::errc::result_out_of_range) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '0') digits[--i] = '9';
    if (i > 0) --digits[i - 1];
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int e = exp10 + 1;  // value = 0.d1d2… × 10^e

  std::string out = value < 0 ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-e), '0');
      out += digits;
    } else if (n <= e) {
      out += digits;
      out.append(static_cast<size_t>(e - n), '0');
    } else {
      out.append(digits, 0, static_cast<size_t>(e));
      out += '.';
      out.append(digits, static_cast<size_t>(e));
    }
  } else {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += FormatInteger(exp10);
  }
  return out;
}

}  // namespace k208
