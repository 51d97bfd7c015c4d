/*
 * Checks the text helpers for settings values: parsing numbers, stripping and splitting
 * double-byte text, and writing numbers back. Most tests run a table of inputs with their exact
 * results. The parsers answer malformed text with 0 and no error; a floating-point value that is
 * too large throws. Some FormatReal tests feed its output to SafeStrToFloat, so a change to either
 * has to keep the pair in step. StripBlanks and DigitsOf let 0x80 and 0xFD lead a character, while
 * SplitFields does not.
 */
#include "settings/MyFunc.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/Sjis.h"

namespace k208 {
namespace {

using test::Sjis;

TEST(IsLeadByte, FixedRangesWhateverTheCodePage) {
  // Both ranges by their ends: 0x80 to 0x9F and 0xE0 to 0xFD lead, while 0x7F, 0xA0, 0xDF and 0xFE
  // just outside stand alone.
  const std::array<unsigned char, 6> lead = {0x80, 0x81, 0x9F, 0xE0, 0xFC, 0xFD};
  const std::array<unsigned char, 7> single = {0x00, 0x40, 0x7F, 0xA0, 0xDF, 0xFE, 0xFF};
  for (unsigned char b : lead) EXPECT_TRUE(IsLeadByte(b)) << int(b);
  for (unsigned char b : single) EXPECT_FALSE(IsLeadByte(b)) << int(b);
}

// Leading spaces and one sign are allowed, but no tab and nothing after the digits. One wrong
// character makes the whole text 0, and so does a decimal value out of range: 2147483648 is
// neither clamped nor wrapped.
TEST(SafeStrToInt, AcceptsOnlyTheWholeGrammar) {
  struct Case {
    std::string text;
    int32_t expected;
  };
  // Hexadecimal digits are taken as a 32-bit pattern, so $80000000 is INT32_MIN and $FFFFFFFF is
  // -1. Leading zeros do not use up the eight digits. A sign before the prefix is accepted without
  // effect: -$10 gives 16.
  const Case cases[] = {
      {"", 0},
      {"  42", 42},
      {"42 ", 0},
      {"\t42", 0},
      {"+7", 7},
      {"-0", 0},
      {"  -5", -5},
      {"012", 12},
      {"1.5", 0},
      {"1e3", 0},
      {"12a", 0},
      {"+-1", 0},
      {"- 1", 0},
      {"+", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", INT32_MIN},
      {"-2147483649", 0},
      {"00000000000000000000042", 42},
      {"99999999999999999999", 0},
      {Sjis("１２"), 0},
      // hexadecimal
      {"0x1f", 31},
      {"0X1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"$ff", 255},
      {"$", 0},
      {"0x", 0},
      {"$G", 0},
      {"$-1", 0},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"$0000000000FFFFFFFF", -1},
      {"-$10", 16},
      {"+0x10", 16},
      {"$10 ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeStrToInt(c.text), c.expected) << "«" << c.text << "»";
}

TEST(SafeStrToFloat, AcceptsOnlyTheWholeGrammar) {
  struct Case {
    std::string text;
    double expected;
  };
  // A digit is needed on at least one side of the point and after an e: "." and "1e" give 0,
  // "5.e1" gives 50. The range is judged by the whole value, so "0.001e310" is 1e307 although
  // 1e310 alone would overflow.
  const Case cases[] = {
      {"", 0.0},
      {" 1.5", 1.5},
      {"1.5 ", 0.0},
      {"\t1.5", 0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-.5", -0.5},
      {"+2.5", 2.5},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {"1e+2", 100.0},
      {"5.e1", 50.0},
      {"+.5e+1", 5.0},
      {"1e", 0.0},
      {"1e+", 0.0},
      {"e5", 0.0},
      {".", 0.0},
      {".e1", 0.0},
      {"-", 0.0},
      {"+-1", 0.0},
      {"1,5", 0.0},
      {"1.2.3", 0.0},
      {"1e2.5", 0.0},
      {"0x10", 0.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {Sjis("１.5"), 0.0},
      {"0.1", 0.1},
      {"2.2250738585072014e-308", DBL_MIN},
      {"1.7976931348623157e308", DBL_MAX},
      {"0e999999", 0.0},
      {"0.001e310", 1e307},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeStrToFloat(c.text), c.expected) << "«" << c.text << "»";
}

TEST(SafeStrToFloat, BeyondTheDoubleRangeThrowsBelowItGivesZeroOrSubnormal) {
  const std::string many_zeros(400, '0');
  // 1000e306 is 1e309, too large although its exponent alone is not. 1.7976931348623159e308 lies
  // more than half a step above DBL_MAX and would round to infinity. The texts with many zeros
  // overflow without any exponent.
  const std::string overflow[] = {
      "1e400",
      "-1e400",
      "1e309",
      "1000e306",
      "1.7976931348623159e308",
      "1e99999999999999999999",
      "1" + many_zeros,
      "  -1" + many_zeros + ".5",
  };
  for (const std::string& text : overflow) {
    EXPECT_THROW(SafeStrToFloat(text), FloatOverflowError) << text.substr(0, 40);
  }

  // The smallest double above zero is about 4.94e-324. 2e-324 is less than half of it and rounds
  // to 0, and so does 0.0001e-320, which is 1e-324.
  const std::string underflow[] = {
      "1e-400",
      "-1e-400",
      "2e-324",
      "0.0001e-320",
      "1e-99999999999999999999",
      "0." + many_zeros + "1",
  };
  for (const std::string& text : underflow) {
    EXPECT_EQ(SafeStrToFloat(text), 0.0) << text.substr(0, 40);
  }

  const double subnormal = SafeStrToFloat("1e-310");
  EXPECT_GT(subnormal, 0.0);
  EXPECT_LT(subnormal, DBL_MIN);
  EXPECT_EQ(SafeStrToFloat("4.94065645841247E-324"), std::nextafter(0.0, 1.0));
}

TEST(StripBlanks, RemovesBlanksEverywhereButKeepsDoubleByteCharacters) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // The text is walked by characters: in "\x81\x20x" the space is the second half of a pair and
  // stays, while the double-byte space goes as a whole pair. A lead byte at the very end has no
  // partner and is kept.
  const Case cases[] = {
      {Sjis("Ａ　Ｂ C"), Sjis("ＡＢC")},
      {Sjis(" 　 　"), ""},
      {"", ""},
      {"a\tb\r\nc", "abc"},
      {std::string("a\0b", 3), "ab"},
      {"a\x7F", "a\x7F"},
      {Sjis("ｱｲ ｳ"), Sjis("ｱｲｳ")},
      // 0x81 0x20 is one character, not a blank; 0x80 and 0xFD lead as well
      {"\x81\x20x", "\x81\x20x"},
      {"\x80\x20\xFD\x20", "\x80\x20\xFD\x20"},
      // 0xFE is a single byte, so the space after it goes
      {"\xFE\x20", "\xFE"},
      {"a \x82", "a\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripBlanks(c.text), c.expected) << "«" << c.text << "»";
}

TEST(DigitsOf, KeepsAsciiDigitsOutsideDoubleByteCharacters) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // In the bytes 0x81 0x31 0x32 the first takes the second, so only the 2 is left. Sign and point
  // are dropped too: "-1.5" gives "15", a run of digits and not the value.
  const Case cases[] = {
      {"[ 1]", "1"},
      {Sjis("文字種10"), "10"},
      {Sjis("１２"), ""},
      {"-1.5", "15"},
      {"", ""},
      // the partner byte of a lead byte is never a digit of its own
      {"\x81\x31\x32", "2"},
      {"\xFD\x31", ""},
      {"\xA0\x31", "1"},
      {"9\x81", "9"},
  };
  for (const Case& c : cases) EXPECT_EQ(DigitsOf(c.text), c.expected) << "«" << c.text << "»";
}

struct SplitCase {
  std::string text;
  int count;
  std::vector<std::string> fields;  // the first min(count, 8)
};

void ExpectSplit(const SplitCase& c) {
  std::array<std::string, 8> slots;
  // The filler tells a slot set to an empty field from one that was not written.
  slots.fill("untouched");
  ASSERT_EQ(SplitFields(c.text, slots), c.count) << "«" << c.text << "»";
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string expected = i < c.fields.size() ? c.fields[i] : "untouched";
    EXPECT_EQ(slots[i], expected) << "«" << c.text << "» slot " << i;
  }
}

TEST(SplitFields, PlainFieldsEndAtCommasAndBlanks) {
  // Blanks around a comma belong to that one separator, so "a , , b" has a single empty field. A
  // comma as the last byte opens an empty field, but not with blanks after it: "a," gives 2 and
  // "a, " gives 1.
  const SplitCase cases[] = {
      {"", 0, {}},
      {"  \t ", 0, {}},
      {"a,b", 2, {"a", "b"}},
      {"a b", 2, {"a", "b"}},
      {"a\tb", 2, {"a", "b"}},
      {"a,,b", 3, {"a", "", "b"}},
      {"a,", 2, {"a", ""}},
      {"a, ", 1, {"a"}},
      {",a", 2, {"", "a"}},
      {",", 2, {"", ""}},
      {"  a  ,  b  ", 2, {"a", "b"}},
      {"a , , b", 3, {"a", "", "b"}},
      {"1,2,3,4,5,6,7,8,9", 9, {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {Sjis("ＭＳ ゴシック"), 2, {Sjis("ＭＳ"), Sjis("ゴシック")}},
      {Sjis("Ａ　Ｂ"), 1, {Sjis("Ａ　Ｂ")}},
      {Sjis("a，b"), 1, {Sjis("a，b")}},
      // a NUL ends a field like a blank and is passed over
      {std::string("a\0b", 3), 2, {"a", "b"}},
      {std::string("\0", 1), 0, {}},
  };
  for (const SplitCase& c : cases) ExpectSplit(c);
}

TEST(SplitFields, PlainFieldsStepByCodePage932Characters) {
  // A NUL is not taken as the second half of a pair: in "\x81\0b" it ends the field, and b is the
  // next one.
  const SplitCase cases[] = {
      // a lead byte takes the byte after it, even a comma or a blank
      {"\x81,b", 1, {"\x81,b"}},
      {"\xFC b", 1, {"\xFC b"}},
      // 0x80 and 0xFD do not lead in code page 932
      {"\x80,b", 2, {"\x80", "b"}},
      {"\xFD,b", 2, {"\xFD", "b"}},
      {"a\x81", 1, {"a\x81"}},
      {std::string("\x81\0b", 3), 2, {"\x81", "b"}},
  };
  for (const SplitCase& c : cases) ExpectSplit(c);
}

TEST(SplitFields, QuotedFields) {
  // A quote opens a quoted field only as its first byte, and a doubled quote inside stands for
  // one. The closing quote ends the field even without a comma. The cut at an unterminated end
  // goes by bytes, so the last case keeps the lone 0x83 of a two-byte character.
  const SplitCase cases[] = {
      {"\"a b\"", 1, {"a b"}},
      {"\"a,b\",c", 2, {"a,b", "c"}},
      {"\"\"", 1, {""}},
      {"\"a\"\"b\"", 1, {"a\"b"}},
      {"\"\"\"\"", 1, {"\""}},
      {"\"a\"b", 2, {"a", "b"}},
      {"\"a\" , \"b\"", 2, {"a", "b"}},
      {"\"a\",", 2, {"a", ""}},
      {"x\"a\"", 1, {"x\"a\""}},
      {Sjis("\"ＭＳ ゴシック\",-"), 2, {Sjis("ＭＳ ゴシック"), "-"}},
      // unterminated: runs to the end, loses its last byte and ends the scan
      {"\"abc", 1, {"ab"}},
      {"\"a,b c", 1, {"a,b "}},
      {"\"a", 1, {""}},
      {"\"", 1, {""}},
      {"a,\"b", 2, {"a", ""}},
      {"\"a\"\"b", 1, {"a\""}},
      {Sjis("\"ゴ"), 1, {"\x83"}},
  };
  for (const SplitCase& c : cases) ExpectSplit(c);
}

TEST(SplitFields, FillsOnlyTheSlotsGiven) {
  std::array<std::string, 2> slots = {"x", "y"};
  EXPECT_EQ(SplitFields("a,b,c", slots), 3);
  EXPECT_EQ(slots[0], "a");
  EXPECT_EQ(slots[1], "b");

  // Slots past the last field keep what they had, so values set before the call can serve as
  // defaults.
  std::array<std::string, 4> four = {"1", "2", "3", "4"};
  EXPECT_EQ(SplitFields("a", four), 1);
  EXPECT_EQ(four[0], "a");
  EXPECT_EQ(four[1], "2");
  EXPECT_EQ(four[3], "4");
}

TEST(FormatInteger, PlainDecimal) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(42), "42");
  EXPECT_EQ(FormatInteger(-7), "-7");
  EXPECT_EQ(FormatInteger(INT32_MAX), "2147483647");
  EXPECT_EQ(FormatInteger(INT32_MIN), "-2147483648");
}

TEST(FormatReal, GeneralFormWithFifteenDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  // Plain form holds from 0.0001 up to below 1e15; beyond that comes the exponent form, without
  // plus sign or padding. Rounding to fifteen digits comes before that choice: 999999999999999.9
  // rounds up to 1E15 and so leaves the plain range.
  const Case cases[] = {
      {100, "100"},
      {150.5, "150.5"},
      {0.25, "0.25"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {1e15, "1E15"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "0"},
      {10, "10"},
      {0.000123, "0.000123"},
      {0.00009999, "9.999E-5"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.9, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {0.1 + 0.2, "0.3"},
      {-1e-10, "-1E-10"},
      {1.5e300, "1.5E300"},
      {1e100, "1E100"},
      // rounding up would pass the largest double: the last digit goes toward zero
      {DBL_MAX, "1.79769313486231E308"},
      {-DBL_MAX, "-1.79769313486231E308"},
      {1.79769313486231e308, "1.79769313486231E308"},
      {1.7976931348623e308, "1.7976931348623E308"},
      {std::nextafter(0.0, 1.0), "4.94065645841247E-324"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatReal(c.value), c.expected) << c.value;
}

TEST(FormatReal, ReadsBackToFifteenSignificantDigits) {
  std::vector<double> values = {
      1.0 / 3.0, std::numbers::pi, -std::numbers::e, 123.456,      2.5e-5,  9.87654321e20,
      -7.25,     1e15 - 1,         0.0001,           1e-4 * 0.999, DBL_MIN, 1e-310};
  for (int exp = -300; exp <= 300; exp += 7) {
    values.push_back(1.2345678901234567 * std::pow(10.0, exp));
    values.push_back(-9.8765432109876543 * std::pow(10.0, exp));
  }
  for (double v : values) {
    const std::string text = FormatReal(v);
    const double back = SafeStrToFloat(text);
    // With fifteen digits the last one counts 1e-14 of the leading digit's place; rounding errs by
    // at most half of that, 5e-15 of the value.
    EXPECT_NEAR(back, v, std::fabs(v) * 5e-15) << text;
    EXPECT_EQ(FormatReal(back), text);
  }
}

TEST(FormatReal, TheLargestDoublesReadBackWithoutOverflow) {
  // An ImageWidth written as a text beyond the double range would send the next start
  // down the settings file's failure path and lose the file.
  double v = DBL_MAX;
  for (int i = 0; i < 64; ++i, v = std::nextafter(v, 0.0)) {
    for (double signed_v : {v, -v}) {
      const std::string text = FormatReal(signed_v);
      double back = 0.0;
      ASSERT_NO_THROW(back = SafeStrToFloat(text)) << text;
      // Cutting the last digit can cost up to a whole unit, 1e294 here, where rounding costs half;
      // DBL_MAX * 1e-14 is about 1.8e294.
      EXPECT_NEAR(back, signed_v, DBL_MAX * 1e-14) << text;
      EXPECT_EQ(FormatReal(back), text);
    }
  }
}

TEST(FormatReal, WritesThePeriodUnderACommaLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE", "German_Germany.1252", "German"};
  // Copied, since a later setlocale may overwrite the text behind the returned pointer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* found = nullptr;
  for (const char* name : names) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      found = name;
      break;
    }
  }
  // A failed setlocale leaves the locale as it was, so there is nothing to restore before the
  // skip.
  if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma";
  const std::string written = FormatReal(12.5);
  const double read = SafeStrToFloat("12.5");
  // The locale holds for the whole process, so it goes back before the results are checked.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(written, "12.5") << found;
  EXPECT_EQ(read, 12.5) << found;
}

}  // namespace
}  // namespace k208
