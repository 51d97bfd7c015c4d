#include <gtest/gtest.h>

#include "platform/Utf8.h"
#include "tests/support/Sjis.h"

namespace k208 {
namespace {

using test::Sjis;

TEST(Utf8, JapaneseRoundTrips) {
  const char* texts[] = {"[Kelvo] k208：文字の作図", "表示　ソ能", "ｶﾀｶﾅ ①Ⅱ", "", "plain"};
  for (const char* utf8 : texts) {
    EXPECT_EQ(FromUtf8(utf8), Sjis(utf8)) << utf8;
    EXPECT_EQ(ToUtf8(Sjis(utf8)), utf8) << utf8;
  }
}

TEST(Utf8, WhatCodePage932CannotHoldBecomesAQuestionMark) {
  struct Case {
    const char* utf8;
    const char* cp932;
  };
  const Case cases[] = {
      {"a한b", "a?b"},                  // Hangul: not in code page 932
      {"x\xff" "y", "x?y"},             // no UTF-8
      {"表\xe8\xa1", "\x95\x5c?"},       // cut short at the end
      {"\xe8\xa1" "a", "?a"},           // cut short before an ASCII byte
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.utf8), c.cp932) << c.utf8;
}

TEST(Utf8, ABadByteDoesNotSwallowItsNeighbours) {
  const std::string out = ToUtf8("a\xff" "b\x95\x5c");
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out.front(), 'a');
  EXPECT_NE(out.find("b表"), std::string::npos) << out;
}

}  // namespace
}  // namespace k208
