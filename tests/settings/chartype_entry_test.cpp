/*
 * Checks the text form of a character type, eight comma-separated fields, from raw text to fields,
 * to a CharType and back, and its update from a table of sizes. Expected texts are written in
 * UTF-8 and turned into Shift-JIS by Sjis before they meet the code under test, since that code
 * works on bytes. The cases pin down how incomplete or odd entries behave: which fields get a
 * default, which texts are kept though they mean nothing, and when an entry must come back
 * untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "settings/CharTypeEntry.h"
#include "tests/support/Sjis.h"

namespace k208 {
namespace {

using test::Sjis;

// Field 6 is given without its quotes, because reading takes them off: "\"A, B\"" is expected as
// A, B.
CharTypeFields SjisFields(const std::array<const char*, 8>& utf8) {
  CharTypeFields fields;
  for (size_t i = 0; i < fields.size(); ++i) fields[i] = Sjis(utf8[i]);
  return fields;
}

// A field past the end of the entry takes its default, but one that is there and empty stays
// empty. In " [5] , W=x ,," the two last commas give fields 3 and 4 as "", and the defaults begin
// only at field 5 with "(1)". The type number comes from field 1 alone, so "[ 1]" gives 0: the
// blank has moved the digit into field 2.
TEST(ReadCharTypeEntry, FieldsAndTypeNumber) {
  struct Case {
    const char* entry;
    std::array<const char*, 8> fields;
    int32_t type;
  };
  const Case cases[] = {
      {"[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太",
       {"[0]", "W=3.5", "H=3.5", "D=0.5", "(2)", "ＭＳ 明朝", "-", "太"},
       0},
      {"[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-",
       {"[3]", "W=2", "H=2", "D=0", "(1)", "ＭＳ ゴシック", "斜", "-"},
       3},
      {"[03],W=1", {"[03]", "W=1", "H=2", "D=0", "(1)", "ＭＳ ゴシック", "-", "-"}, 3},
      // a blank splits field 1
      {"[ 1],W=2", {"[", "1]", "W=2", "D=0", "(1)", "ＭＳ ゴシック", "-", "-"}, 0},
      // an unquoted face name with a blank takes two fields and pushes the last out
      {"[2],W=2,H=2,D=0,(1),ＭＳ ゴシック,-,-",
       {"[2]", "W=2", "H=2", "D=0", "(1)", "ＭＳ", "ゴシック", "-"},
       2},
      {"[0],W=1,H=1,D=0,(1),\"A, B\",-,-",
       {"[0]", "W=1", "H=1", "D=0", "(1)", "A, B", "-", "-"},
       0},
      {" [5] , W=x ,,", {"[5]", "W=x", "", "", "(1)", "ＭＳ ゴシック", "-", "-"}, 5},
  };
  for (const Case& c : cases) {
    const CharTypeEntry read = ReadCharTypeEntry(Sjis(c.entry));
    EXPECT_EQ(read.Fields, SjisFields(c.fields)) << c.entry;
    EXPECT_EQ(read.TypeNumber, c.type) << c.entry;
  }
}

// Field 1 has no default and stays as it was given. Its number is made of ASCII digits only, so
// the minus in "[-1]" is passed over and gives 1, while the full-width digit in "[１]" gives 0. A
// number too large for an int32_t, as 99999999999 is, gives 0 as well.
TEST(ReadCharTypeEntry, LoneFieldOneGivesTheTypeNumberFromItsDigits) {
  struct Case {
    const char* entry;
    const char* field1;
    int32_t type;
  };
  const Case cases[] = {
      {"", "", 0},
      {"  \t", "", 0},
      {"[12]", "[12]", 12},
      {"文字種10", "文字種10", 10},
      {"(無指定)", "(無指定)", 0},
      {"[-1]", "[-1]", 1},
      {"[１]", "[１]", 0},
      {"[99999999999]", "[99999999999]", 0},
  };
  for (const Case& c : cases) {
    const CharTypeEntry read = ReadCharTypeEntry(Sjis(c.entry));
    EXPECT_EQ(read.Fields,
              SjisFields({c.field1, "W=2", "H=2", "D=0", "(1)", "ＭＳ ゴシック", "-", "-"}))
        << c.entry;
    EXPECT_EQ(read.TypeNumber, c.type) << c.entry;
  }
}

// The quotes around the face name have to be supplied by the caller, as nothing is added here. An
// unquoted "a,b" in field 6 yields text with eight commas instead of seven, which would read back
// with its fields shifted.
TEST(ComposeCharTypeEntry, JoinsWithCommasEscapingNothing) {
  EXPECT_EQ(ComposeCharTypeEntry(
                SjisFields({"[0]", "W=3.5", "H=3.5", "D=0.5", "(2)", "\"ＭＳ 明朝\"", "-", "太"})),
            Sjis("[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太"));
  EXPECT_EQ(ComposeCharTypeEntry({"", "", "", "", "", "a,b", "", ""}), ",,,,,a,b,,");
}

// A CharType from UTF-8 texts.
CharType Made(int32_t type, const char* width, const char* height, const char* spacing,
              const char* colour, const char* font, bool italic = false, bool bold = false) {
  CharType made;
  made.Type = type;
  made.Width = Sjis(width);
  made.Height = Sjis(height);
  made.Spacing = Sjis(spacing);
  made.Colour = Sjis(colour);
  made.Font = Sjis(font);
  made.Italic = italic;
  made.Bold = bold;
  return made;
}

// nullopt leaves the member as Made left it, meaning the field held a known mark or "-". An empty
// string is different: the field was there, was empty, and must be written back empty and not as
// "-".
CharType WithUnparsed(CharType type, std::optional<std::string> italic,
                      std::optional<std::string> bold) {
  if (italic) type.UnparsedItalic = Sjis(*italic);
  if (bold) type.UnparsedBold = Sjis(*bold);
  return type;
}

TEST(ParseCharType, WhatEachFieldMeans) {
  struct Case {
    const char* entry;
    CharType type;
  };
  const Case cases[] = {
      {"[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太",
       Made(0, "3.5", "3.5", "0.5", "2", "ＭＳ 明朝", false, true)},
      {"[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-",
       Made(3, "2", "2", "0", "1", "ＭＳ ゴシック", true, false)},
      // Missing fields take their defaults; the two-byte prefixes are not examined.
      {"[12],X=1.5", Made(12, "1.5", "2", "0", "1", "ＭＳ ゴシック")},
      {"(無指定)", Made(0, "2", "2", "0", "1", "ＭＳ ゴシック")},
      // Fields of two bytes or less give empty texts; a colour without parentheses loses
      // its first and last byte all the same.
      {"[0],W=,H,D=0,(),\"\",-,-", Made(0, "", "", "0", "", "")},
      {"[0],W=1,H=1,D=0,SXF5,F,-,-", Made(0, "1", "1", "0", "XF", "F")},
      // Neither mark nor "-": kept, and off.
      {"[1],W=2,H=2,D=0,(1),F,斜体,",
       WithUnparsed(Made(1, "2", "2", "0", "1", "F"), "斜体", "")},
  };
  for (const Case& c : cases) EXPECT_TRUE(ParseCharType(Sjis(c.entry)) == c.type) << c.entry;
}

// The two forms the dialog registers, byte for byte; and what is read composes back.
TEST(ComposeCharType, TheDialogsFormsAndWhatWasRead) {
  EXPECT_EQ(ComposeCharType(Made(0, "3.5", "3.5", "0.5", "2", "ＭＳ 明朝", false, true)),
            Sjis("[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太"));
  EXPECT_EQ(ComposeCharType(Made(3, "2", "2", "0", "1", "ＭＳ ゴシック", true, false)),
            Sjis("[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-"));
  // A mark set wins over the text that did not parse.
  EXPECT_EQ(test::Utf8(ComposeCharType(
                WithUnparsed(Made(1, "2", "2", "0", "1", "F", true, false), "斜体", "x"))),
            "[1],W=2,H=2,D=0,(1),\"F\",斜,x");
  struct Case {
    const char* entry;
    const char* composed;
  };
  const Case cases[] = {
      {"[0],W=3.50,H=1e2,D=1a,(sxf256),\"A, B\",斜,太",
       "[0],W=3.50,H=1e2,D=1a,(sxf256),\"A, B\",斜,太"},
      {"[07],W=1", "[7],W=1,H=2,D=0,(1),\"ＭＳ ゴシック\",-,-"},
      {"[2],W=2,H=2,D=0,(1),ＭＳ ゴシック,-,-", "[2],W=2,H=2,D=0,(1),\"ＭＳ\",ゴシック,-"},
      {"[1],W=2,H=2,D=0,(1),F,斜体,,extra", "[1],W=2,H=2,D=0,(1),\"F\",斜体,"},
      {"", "[0],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",-,-"},
  };
  // Composing may normalise an entry once, as "[07]" becomes "[7]" and a bare F gains quotes, but
  // a second pass must change nothing. Otherwise an entry would drift each time it is read and
  // saved.
  for (const Case& c : cases) {
    const std::string composed = ComposeCharType(ParseCharType(Sjis(c.entry)));
    EXPECT_EQ(test::Utf8(composed), c.composed) << c.entry;
    EXPECT_EQ(ComposeCharType(ParseCharType(composed)), composed) << c.entry;
  }
}

class RefreshCharTypeEntryTest : public ::testing::Test {
 protected:
  // Row i belongs to type i, in the order width, height, spacing, colour. Row 7 exercises the
  // number format: 0.00001 is written 1E-5, a third is cut to 15 digits and 1e15 becomes 1E15,
  // whereas 0.0001 in row 1 stays in plain notation. Row 5 is left out on purpose of the case that
  // expects zeros.
  RefreshCharTypeEntryTest() {
    sizes_[1] = {2.5, 10, 0.0001, 9};
    sizes_[2] = {1.5, 2.5, 0, 7};
    sizes_[3] = {5, 5, 0.5, 3};
    sizes_[7] = {0.00001, 1.0 / 3.0, 1e15, 256};
    sizes_[10] = {4, 4, 0.25, 10};
  }

  std::string Refresh(const char* utf8) const {
    return test::Utf8(RefreshCharTypeEntry(Sjis(utf8), sizes_));
  }

  // The braces zero the rows the constructor does not fill, which the "[5]" case depends on.
  CharTypeSizeTable sizes_{};
};

// Type, sizes and colour come from the table, while the face name and the two marks come from the
// entry. The result has exactly eight fields: missing ones are filled with defaults and
// ",extra,more" is dropped.
TEST_F(RefreshCharTypeEntryTest, RebuildsTypesOneToTenWithTheirRow) {
  struct Case {
    const char* entry;
    const char* expected;
  };
  const Case cases[] = {
      {"[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-",
       "[3],W=5,H=5,D=0.5,(3),\"ＭＳ ゴシック\",斜,-"},
      {"[03],W=1", "[3],W=5,H=5,D=0.5,(3),\"ＭＳ ゴシック\",-,-"},
      {"[1],W=2,H=2,D=0,(1),\"A, B\",斜,太", "[1],W=2.5,H=10,D=0.0001,(9),\"A, B\",斜,太"},
      {"[7],W=2,H=2,D=0,(1),\"F\",-,-", "[7],W=1E-5,H=0.333333333333333,D=1E15,(256),\"F\",-,-"},
      {"[10],W=2,H=2,D=0,(1),\"F\",-,-", "[10],W=4,H=4,D=0.25,(10),\"F\",-,-"},
      // a row the CAD never reported shows zeros
      {"[5],W=2,H=2,D=0,(1),\"F\",-,-", "[5],W=0,H=0,D=0,(0),\"F\",-,-"},
      {"[3],W=2,H=2,D=0,(1),\"F\",-,-,extra,more", "[3],W=5,H=5,D=0.5,(3),\"F\",-,-"},
      {" [3] , W=2 ,H=2", "[3],W=5,H=5,D=0.5,(3),\"ＭＳ ゴシック\",-,-"},
      {"[2],W=2,H=2,D=0,(1),ＭＳ ゴシック,-,-", "[2],W=1.5,H=2.5,D=0,(7),\"ＭＳ\",ゴシック,-"},
      {"文字種2", "[2],W=1.5,H=2.5,D=0,(7),\"ＭＳ ゴシック\",-,-"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refresh(c.entry), c.expected) << c.entry;
}

// These have a type number outside 1 to 10, such as 0 for "[ 1]" or 11, so they must not even be
// normalised. The function is called directly here, not through Refresh, because a conversion to
// and from UTF-8 could alter the lone lead byte 0x81 in the last entry.
TEST_F(RefreshCharTypeEntryTest, LeavesOtherEntriesByteForByte) {
  const std::string entries[] = {
      Sjis("(無指定)"),
      "",
      "   ",
      Sjis("[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太"),
      Sjis("[11],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",-,-"),
      Sjis("[ 1],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",-,-"),
      Sjis("[１],W=2"),
      "[99999999999],W=2",
      std::string("\"unterminated\x81"),
  };
  for (const std::string& entry : entries) {
    EXPECT_EQ(RefreshCharTypeEntry(entry, sizes_), entry);
  }
}

}  // namespace
}  // namespace k208
